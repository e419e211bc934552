/*
 * Formats local variables as fixed-width text lines under a three-line heading and a blank line,
 * then writes that text to a file. WriteSylListing builds the whole text with SylListingText
 * before writing it, so the file never holds a partial list on a formatting path.
 */
#include "core/image/SylListing.h"

#include "core/image/ImageTexts.h"
#include "core/image/SymbolTypes.h"
#include "core/base/NumberFormat.h"

#include <fstream>

namespace zepa {

namespace {
constexpr const char* kLineEnd = "\r\n";
}

std::string SylListingText(const std::string& project, const std::vector<LocalVariable>& variables)
{
    std::string text;
    text += std::string(ImageText::kSylTitle) + kLineEnd;
    text += std::string(ImageText::kSylRule) + kLineEnd;
    text += ImageText::kSylProject + project + kLineEnd;
    text += kLineEnd;
    for (const LocalVariable& v : variables) {
        // Names are cut to kSymbolNameMax characters and padded with blanks to that width, so the
        // "Type:" column lines up on every row.
        std::string name = v.name.substr(0, kSymbolNameMax);
        name.resize(kSymbolNameMax, ' ');
        text += "Beg: " + HexWord(v.scopeFirst) + "  End: " + HexWord(v.scopeLast) + "  Val: " + HexWord(v.value) +
                "  Name: " + name + "  Type: " + std::string(SymbolTypeName(v.type)) + kLineEnd;
    }
    return text;
}

bool WriteSylListing(const std::string& path, const std::string& project, const std::vector<LocalVariable>& variables)
{
    // Binary mode keeps the "\r\n" line ends exactly as built; trunc replaces any earlier listing.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << SylListingText(project, variables);
    // The flush result carries any write error, so false also covers a write that failed after the
    // open succeeded.
    return static_cast<bool>(file.flush());
}

}  // namespace zepa
