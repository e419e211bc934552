/*
 * Builds the disassembler's ASM file as a list of text lines and writes them out with CR LF
 * endings. ComposeAsmFile appends its sections in a fixed order: the header with the configuration
 * word and ID locations, equ lines, code, EEPROM data, then END. Each section reads the same byte
 * image, where word n sits at bytes 2n and 2n+1, together with the DisAsmListing produced by the
 * disassembly pass. ImageWarnings is called apart from this; it counts the image content that no
 * section of the file can hold.
 */
#include "core/disassembler/AsmFileWriter.h"

#include "core/disassembler/DisAsmTexts.h"
#include "core/base/NumberFormat.h"

#include <array>
#include <fstream>

namespace zepa {

namespace {

namespace T = DisAsmTexts;

// This is the width of the name column of an equ line.
constexpr std::size_t kEquNameWidth = 16;
// This is the byte address of EEPROM byte 0. Byte a sits at 0x4200 + 2a, the low byte of word
// 0x2100 + a.
constexpr std::size_t kEepromBase = 0x4200;
constexpr uint8_t kBlankByte = 0xFF;
constexpr uint16_t kUnprogrammedWord = 0xFFFF;
constexpr std::size_t kIdLocationCount = 4;
// On 14-bit cores the four ID words start at word 0x2000.
constexpr std::size_t kIdLocations14 = 0x2000;
constexpr std::size_t kEepromBytes = 0x100;  // the image's EEPROM window, 0x4200..0x43FF in steps of 2

std::string EquLine(std::string name, const std::string& value)
{
    // A short name is padded with spaces and a longer one is cut, so a 20-character name keeps
    // only its first 16 characters.
    name.resize(kEquNameWidth, ' ');  // padded or cut to the column
    return name + T::kEquKeyword + "0x" + value;
}

// The four ID words: one __IDLOCS line when each holds a nibble, as the assembler writes them; any other
// content word by word, so that nothing the HEX file holds is lost.
void AddIdLocations(const AsmFileInput& in, std::vector<std::string>& out)
{
    const std::size_t first = IdLocationsAddress(in.processor);
    std::array<uint16_t, kIdLocationCount> words{};
    bool any = false;
    bool nibbles = true;
    for (std::size_t i = 0; i < kIdLocationCount; ++i) {
        words[i] = ImageWord(in.image, first + i);
        any = any || words[i] != kUnprogrammedWord;
        nibbles = nibbles && words[i] <= 0xF;
    }
    // When all four words are still 0xFFFF, nothing is written, not even an org line.
    if (!any)
        return;
    if (nibbles) {
        // Each word is at most 0xF here, so shifting by 4 packs them without overlap. For example,
        // words 1, 2, 3, 4 give 0x1234.
        uint32_t value = 0;
        for (uint16_t w : words)
            value = value << 4 | w;
        out.push_back(T::kIdLocs + HexWord(value));
        return;
    }
    // The flag starts true so the first programmed word gets an org line. For example, words
    // 0xFFFF, 0x12, 0x34, 0xFFFF give org first+1, DW 0x12, DW 0x34.
    bool gap = true;
    for (std::size_t i = 0; i < kIdLocationCount; ++i) {
        if (words[i] == kUnprogrammedWord) {
            gap = true;
            continue;
        }
        if (gap)
            out.push_back(T::kOrg + HexWord(static_cast<uint32_t>(first + i)));
        gap = false;
        out.push_back(T::kDw + HexWord(words[i]));
    }
}

void AddHeader(const AsmFileInput& in, std::vector<std::string>& out)
{
    const std::string& name = in.processor.canonicalName;
    out.insert(out.end(), {T::kRule, T::kDisassembledFile + in.outFileName, T::kInputFile + in.inFileName,
                           T::kProcessor + name, T::kRule, "", T::kList + name});
    // The configuration word is printed high byte first, taken from the two byte addresses the
    // processor names.
    out.push_back(T::kConfig + HexByte(in.image[in.processor.configHighByte]) +
                  HexByte(in.image[in.processor.configLowByte]));
    AddIdLocations(in, out);
    out.insert(out.end(), {"", T::kSectionRule, T::kDestinationComment, T::kEquW, T::kEquF, ""});
}

void AddRegisterNames(const AsmFileInput& in, std::vector<std::string>& out)
{
    out.insert(out.end(), {T::kSectionRule, T::kRegisterComment, T::kBankNote, T::kBankNoteExample});
    const SourceRenderState& state = in.listing.state;
    // The bound is inclusive, so a mask of 0x1F visits registers 0 to 0x1F. Only registers the
    // listing marked as used get an equ line.
    for (std::size_t r = 0; r <= in.processor.registerMask; ++r)
        if (state.registerUsed[r])
            out.push_back(EquLine(state.registerNames[r], HexByte(static_cast<uint32_t>(r))));

    // A jump into unprogrammed memory has no line to carry its label; an equ keeps the file assembling.
    bool first = true;
    const auto& lines = in.listing.lines;
    for (std::size_t a = 0; a < state.labelWanted.size(); ++a) {
        // A label gets an equ line here only if its address has no code line to carry it: either
        // the word is unprogrammed or the address lies past the end of the listing.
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
    // The paging note appears only for processors whose labels are switched off.
    if (!in.processor.labels)
        out.push_back(T::kPagingNote);
    out.insert(out.end(), {"", T::kOrgZero});
    // The flag starts false because "org 0" is already written above.
    bool gap = false;
    const auto& lines = in.listing.lines;
    // The loop stops at the end of the listing or at kLabelAddressCount, whichever comes first.
    for (std::size_t a = 0; a < lines.size() && a < static_cast<std::size_t>(kLabelAddressCount); ++a) {
        if (lines[a] == kUnprogrammedLine) {
            gap = true;
            continue;
        }
        // Each run of unprogrammed lines becomes one blank line plus an org at the next programmed
        // address.
        if (gap)
            out.insert(out.end(), {"", T::kOrg + HexWord(static_cast<uint32_t>(a))});
        gap = false;
        out.push_back(lines[a]);
    }
}

void AddEeprom(const AsmFileInput& in, std::vector<std::string>& out)
{
    // A processor without an EEPROM top has no EEPROM, so the section is skipped.
    if (!in.processor.eepromTop)
        return;
    const auto byteAt = [&in](std::size_t a) { return in.image[kEepromBase + 2 * a]; };
    // Only the highest programmed byte is tracked, so trailing blank bytes are dropped while
    // blanks inside the data are kept. For example, bytes 0x12, 0xFF, 0x34 and then all 0xFF give
    // three DE lines, the middle one 0xFF.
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

// For example, a 12-bit part with programTop 0x1FF keeps its ID words at 0x200 to 0x203.
std::size_t IdLocationsAddress(const DisAsmProcessor& p)
{
    // 12-bit parts keep them right after the last program word.
    return p.core == CoreWidth::Bits14 ? kIdLocations14 : static_cast<std::size_t>(p.programTop) + 1;
}

std::vector<std::string> ImageWarnings(const DisAsmProcessor& p, const std::vector<uint8_t>& image)
{
    std::vector<std::string> warnings;
    // Program words past the top, short of the configuration word (12-bit) or the ID locations (14-bit).
    const std::size_t ids = IdLocationsAddress(p);
    // On 12-bit parts the scan ends at the configuration word. Its byte address 0x1FFE gives word
    // 0xFFF.
    const std::size_t end = p.core == CoreWidth::Bits14 ? kIdLocations14 : p.configLowByte / 2u;
    std::size_t first = 0;
    std::size_t count = 0;
    for (std::size_t a = static_cast<std::size_t>(p.programTop) + 1; a < end; ++a) {
        // The four ID words fall inside the scanned range on 12-bit parts. They are skipped
        // because the header already writes them.
        if (a >= ids && a < ids + kIdLocationCount)
            continue;
        if (ImageWord(image, a) == kUnprogrammedWord)
            continue;
        // The count includes every stray word, but only the address of the first one is reported.
        if (count++ == 0)
            first = a;
    }
    if (count > 0)
        warnings.push_back(T::kWarningPastTop + Hex12(static_cast<uint32_t>(p.programTop)) + T::kWarningWordsAt +
                           std::to_string(count) + T::kWarningFirstAt + HexWord(static_cast<uint32_t>(first)) + ".");

    // Without EEPROM every non-blank byte counts. With EEPROM only bytes past the top count, so
    // with top 0x3F a byte at index 0x40 is counted.
    const std::size_t eepromTop = p.eepromTop ? *p.eepromTop : 0;
    std::size_t eepromCount = 0;
    for (std::size_t a = 0; a < kEepromBytes; ++a)
        if (image[kEepromBase + 2 * a] != kBlankByte && (!p.eepromTop || a > eepromTop))
            ++eepromCount;
    if (eepromCount > 0)
        warnings.push_back(p.eepromTop ? T::kWarningEepromPastTop + std::to_string(eepromCount) + T::kWarningBytes
                                       : T::kWarning + p.canonicalName + T::kWarningNoEeprom + std::to_string(eepromCount) +
                                             T::kWarningBytes);
    return warnings;
}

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
    // Binary mode writes "\r\n" unchanged on every platform, and trunc replaces an existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    for (const std::string& line : lines)
        file << line << "\r\n";
    // The stream state after the flush shows whether any write failed.
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace zepa
