#include "core/disassembler/AsmFileWriter.h"

#include "core/disassembler/DisAsmTexts.h"
#include "core/base/NumberFormat.h"

#include <fstream>

namespace zepa {

namespace {

namespace T = DisAsmTexts;

constexpr std::size_t kEquNameWidth = 16;
constexpr std::size_t kEepromBase = 0x4200;
constexpr uint8_t kBlankByte = 0xFF;

std::string EquLine(std::string name, const std::string& value)
{
    name.resize(kEquNameWidth, ' ');  // padded or cut to the column
    return name + T::kEquKeyword + "0x" + value;
}

void AddHeader(const AsmFileInput& in, std::vector<std::string>& out)
{
    const std::string& name = in.processor.canonicalName;
    out.insert(out.end(), {T::kRule, T::kDisassembledFile + in.outFileName, T::kInputFile + in.inFileName,
                           T::kProcessor + name, T::kRule, "", T::kList + name});
    out.push_back(T::kConfig + HexByte(in.image[in.processor.configHighByte]) +
                  HexByte(in.image[in.processor.configLowByte]));
    out.insert(out.end(), {"", T::kSectionRule, T::kDestinationComment, T::kEquW, T::kEquF, ""});
}

void AddRegisterNames(const AsmFileInput& in, std::vector<std::string>& out)
{
    out.insert(out.end(), {T::kSectionRule, T::kRegisterComment, T::kBankNote, T::kBankNoteExample});
    const SourceRenderState& state = in.listing.state;
    for (std::size_t r = 0; r <= in.processor.registerMask; ++r)
        if (state.registerUsed[r])
            out.push_back(EquLine(state.registerNames[r], HexByte(static_cast<uint32_t>(r))));

    // A jump into unprogrammed memory has no line to carry its label; an equ keeps the file assembling.
    bool first = true;
    const auto& lines = in.listing.lines;
    for (std::size_t a = 0; a < state.labelWanted.size(); ++a) {
        if (!state.labelWanted[a] || (a < lines.size() && lines[a] != kUnprogrammedLine))
            continue;
        if (first)
            out.insert(out.end(), {"", T::kTargetsComment});
        first = false;
        const std::string address = Hex12(static_cast<uint32_t>(a));
        out.push_back(EquLine("L_" + address + "h", address));
    }
    out.push_back("");
}

void AddCode(const AsmFileInput& in, std::vector<std::string>& out)
{
    out.insert(out.end(), {T::kSectionRule, T::kCodeComment});
    if (!in.processor.labels)
        out.push_back(T::kPagingNote);
    out.insert(out.end(), {"", T::kOrgZero});
    bool gap = false;
    const auto& lines = in.listing.lines;
    for (std::size_t a = 0; a < lines.size() && a < static_cast<std::size_t>(kLabelAddressCount); ++a) {
        if (lines[a] == kUnprogrammedLine) {
            gap = true;
            continue;
        }
        if (gap)
            out.insert(out.end(), {"", T::kOrg + HexWord(static_cast<uint32_t>(a))});
        gap = false;
        out.push_back(lines[a]);
    }
}

void AddEeprom(const AsmFileInput& in, std::vector<std::string>& out)
{
    if (!in.processor.eepromTop)
        return;
    const auto byteAt = [&in](std::size_t a) { return in.image[kEepromBase + 2 * a]; };
    int highest = -1;
    for (std::size_t a = 0; a <= *in.processor.eepromTop; ++a)
        if (byteAt(a) != kBlankByte)
            highest = static_cast<int>(a);
    if (highest < 0)
        return;
    out.insert(out.end(), {"", T::kSectionRule, T::kEepromComment, "", T::kEepromOrg});
    for (std::size_t a = 0; a <= static_cast<std::size_t>(highest); ++a)
        out.push_back(T::kDe + HexByte(byteAt(a)));
}

}  // namespace

std::vector<std::string> ComposeAsmFile(const AsmFileInput& in)
{
    std::vector<std::string> out;
    AddHeader(in, out);
    AddRegisterNames(in, out);
    AddCode(in, out);
    AddEeprom(in, out);
    out.insert(out.end(), {"", T::kEnd});
    return out;
}

bool WriteCrLfLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    for (const std::string& line : lines)
        file << line << "\r\n";
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace zepa
