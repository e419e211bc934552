// Symbol table, markers and local variables of the debug file.
#include "core/image/CodReader.h"

#include "core/image/SylListing.h"

#include <string_view>

namespace zepa {

namespace {

// Names starting with this prefix never become data symbols; the test is case-sensitive and runs
// on the name before trimming.
constexpr std::string_view kDataSymbolHidden = "__";

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// Takes the short symbol table when it is usable; without it, falls back to the long-name table.
// The first unreadable block returns BlockUnreadable, and the symbols taken before it stay.
CodResult CodReader::ReadSymbols()
{
    if (!symbols_.Usable())
        return ReadLongSymbols();
    for (uint32_t block = symbols_.first; block <= symbols_.last; ++block) {
        if (!blocks_.Read(block))
            return CodResult::BlockUnreadable;
        // Every record slot of every block in the range is handed to TakeSymbol, at kSymbolRecord
        // bytes apart.
        for (std::size_t r = 0; r < Cod::kSymbolsPerBlock; ++r) {
            const std::size_t at = r * Cod::kSymbolRecord;
            TakeSymbol(blocks_.PascalString(at, Cod::kSymbolNameField), blocks_.Byte(at + Cod::kSymbolType),
                       blocks_.Word(at + Cod::kSymbolValue));
        }
    }
    return CodResult::Read;
}

// Tools that write only the table of long names are read from it, with the names whole: labels that
// differ only after the 12th character must stay apart.
CodResult CodReader::ReadLongSymbols()
{
    // A file with neither table simply has no symbols, which is not an error.
    if (!longSymbols_.Usable())
        return CodResult::Read;
    for (uint32_t block = longSymbols_.first; block <= longSymbols_.last; ++block) {
        if (!blocks_.Read(block))
            return CodResult::BlockUnreadable;
        std::size_t at = 0;
        // An entry is a length byte, that many name bytes, then kLongSymbolTail bytes: a type word
        // at the tail and a big-endian 4-byte value at tail + 2 to tail + 5.
        while (at < Cod::kBlockSize) {
            const std::size_t length = blocks_.Byte(at);
            // A zero length, or an entry that would run past the block's end, ends that block; the
            // next block starts again at offset 0.
            if (length == 0 || at + 1 + length + Cod::kLongSymbolTail > Cod::kBlockSize)
                break;
            std::string name;
            for (std::size_t i = 0; i < length; ++i)
                name += static_cast<char>(blocks_.Byte(at + 1 + i));
            const std::size_t tail = at + 1 + length;
            const int type = blocks_.Word(tail);
            // Example: the bytes 00 00 01 2A give 0x0000012A.
            const uint32_t value = static_cast<uint32_t>(blocks_.Byte(tail + 2)) << 24 |
                                   static_cast<uint32_t>(blocks_.Byte(tail + 3)) << 16 |
                                   static_cast<uint32_t>(blocks_.Byte(tail + 4)) << 8 | blocks_.Byte(tail + 5);
            TakeSymbol(name, type, value);
            at = tail + Cod::kLongSymbolTail;
        }
    }
    return CodResult::Read;
}

// Address symbols inside program memory become break/trace markers or labels. Constant, short and
// unknown symbols become data symbols. Any other symbol is dropped.
void CodReader::TakeSymbol(const std::string& name, int type, uint32_t value)
{
    DebugInfo& info = target_.info;
    // Addresses above programTop_ skip the label branch entirely.
    if (type == Cod::kTypeAddress && value <= static_cast<uint32_t>(programTop_)) {
        const std::string upper = UpperCase(name);
        uint8_t marker = 0;
        // Markers are matched by prefix, case-insensitively, and win over labels: "TraceOn_2" only
        // sets a marker and gets no label.
        if (StartsWith(upper, "BREAKHERE"))
            marker = BreakHere;
        else if (StartsWith(upper, "BREAKOFF"))
            marker = BreakOff;
        else if (StartsWith(upper, "TRACEOFF"))
            marker = TraceOff;
        else if (StartsWith(upper, "BREAKON"))
            marker = BreakOn;
        else if (StartsWith(upper, "TRACEON"))
            marker = TraceOn;
        if (marker != 0) {
            // Bits are ORed, so several markers at one address combine.
            markers_[value] |= marker;
            return;
        }
        std::string label = TrimRight(name);
        if (label.empty())
            return;
        // Once kMaxCodeLabels is reached, codeLabels stops growing, but addressLabels is still
        // updated.
        if (info.codeLabels.size() < static_cast<std::size_t>(kMaxCodeLabels))
            info.codeLabels.push_back(DataSymbol{label, static_cast<uint16_t>(value)});
        // A later label at the same address replaces the earlier one here, while codeLabels keeps
        // both.
        info.addressLabels[value] = std::move(label);
        return;
    }
    if ((type == Cod::kTypeConstant || type == Cod::kTypeShort || type == Cod::kTypeUnknown) &&
        info.dataSymbols.size() < static_cast<std::size_t>(kMaxDataSymbols) && !StartsWith(name, kDataSymbolHidden)) {
        info.dataSymbols.push_back(DataSymbol{TrimRight(name), static_cast<uint16_t>(value)});
    }
}

// Walks the local-variable table in order. A record named kScopeName sets the scope range given to
// every variable that follows it, until the next scope record.
CodResult CodReader::ReadLocalVariables()
{
    DebugInfo& info = target_.info;
    if (!locals_.Usable())
        return CodResult::Read;
    uint16_t scopeFirst = 0;
    uint16_t scopeLast = 0;
    for (uint32_t block = locals_.first; block <= locals_.last; ++block) {
        if (!blocks_.Read(block))
            return CodResult::BlockUnreadable;
        for (std::size_t r = 0; r < Cod::kSymbolsPerBlock; ++r) {
            const std::size_t at = r * Cod::kSymbolRecord;
            const std::string name = blocks_.PascalString(at, Cod::kSymbolNameField);
            if (name == Cod::kScopeName) {
                // The stored values are halved into word addresses: 0x80 becomes 0x40.
                scopeFirst = static_cast<uint16_t>(blocks_.Long(at + Cod::kScopeFirst) / 2);
                scopeLast = static_cast<uint16_t>(blocks_.Long(at + Cod::kScopeLast) / 2);
                continue;
            }
            // Empty slots are skipped. Past kMaxLocalVariables, variables are skipped too, but
            // scope records are still read.
            if (name.empty() || info.localVariables.size() >= static_cast<std::size_t>(kMaxLocalVariables))
                continue;
            info.localVariables.push_back(LocalVariable{name, blocks_.Byte(at + Cod::kSymbolType),
                                                        blocks_.Word(at + Cod::kSymbolValue), scopeFirst, scopeLast});
        }
    }
    // The .SYL listing is written next to the project only when at least one variable was read.
    if (!info.localVariables.empty()) {
        const std::string project = context_.projectDirectory + context_.projectName;
        WriteSylListing(project + ".SYL", project, info.localVariables);
    }
    return CodResult::Read;
}

}  // namespace zepa
