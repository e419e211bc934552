#include "core/disassembler/DisAsmListing.h"

namespace zepa {

namespace {
constexpr uint16_t kUnprogrammedWord = 0xFFFF;
}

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
        listing.lines.push_back(word == kUnprogrammedWord ? std::string(kUnprogrammedLine)
                                                          : RenderSource(word, p.core, listing.state));
    }
    if (p.labels)
        ApplyLabels(listing.lines, listing.state);
    return listing;
}

}  // namespace zepa
