#include "core/disassembler/DisAsmListing.h"

#include <cstdio>

namespace zepa {

namespace {

constexpr uint16_t kUnprogrammedWord = 0xFFFF;

// A word of raw data as the assembler takes it back.
std::string DataWordLine(uint16_t word)
{
    char text[32];
    std::snprintf(text, sizeof text, "        DW      0x%04X", word);
    return text;
}

}  // namespace

uint16_t ErasedWord(CoreWidth core) { return core == CoreWidth::Bits14 ? 0x3FFF : 0x0FFF; }

bool IsBlankWord(uint16_t word, CoreWidth core) { return word == kUnprogrammedWord || word == ErasedWord(core); }

uint16_t ImageWord(const std::vector<uint8_t>& image, std::size_t address)
{
    const std::size_t at = 2 * address;
    if (at + 1 >= image.size())
        return kUnprogrammedWord;
    return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}

DisAsmListing Disassemble(const DisAsmProcessor& p, const std::vector<uint8_t>& image)
{
    DisAsmListing listing;
    listing.state.labels = p.labels;
    ApplyRegisterNames(p, listing.state);
    listing.lines.reserve(p.programTop + 1u);
    for (std::size_t a = 0; a <= p.programTop; ++a) {
        const uint16_t word = ImageWord(image, a);
        if (IsBlankWord(word, p.core)) {
            // An erased word reads as an instruction (addlw 0xFF, xorlw 0xFF), but it is what a chip's empty
            // memory holds: a gap like an unprogrammed word. Even inside code this loses nothing, since a
            // programmer leaves an unprogrammed word erased (and gpasm would encode addlw 0xFF as 0x3EFF).
            listing.lines.emplace_back(kUnprogrammedLine);
            continue;
        }
        // A word that is no instruction (or has bits beyond the core) is kept as data, so that the file
        // still assembles to the same program.
        std::string line = word > ErasedWord(p.core) ? std::string(kIllegalSourceText)
                                                     : RenderSource(word, p.core, listing.state);
        if (line == kIllegalSourceText)
            line = DataWordLine(word);
        listing.lines.push_back(std::move(line));
    }
    if (p.labels)
        ApplyLabels(listing.lines, listing.state);
    return listing;
}

}  // namespace zepa
