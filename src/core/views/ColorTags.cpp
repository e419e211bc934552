/*
 * Splits a line into runs of text, each carrying the colour of the valid "<c:$BBGGRR>" tag that
 * opened it, and keeps invalid tags as literal text. StripColorTags joins the runs back into plain
 * text, ColorTag builds a tag from a colour, and ExpandTabs replaces tabs with spaces while
 * counting columns across run boundaries.
 */
#include "core/views/ColorTags.h"

#include "core/base/NumberFormat.h"

namespace zepa {

namespace {

constexpr std::size_t kTagLength = 11;  // <c:$BBGGRR>
constexpr std::size_t kDigitsAt = 4;
constexpr std::size_t kDigitCount = 6;

// The colour of a valid tag starting at pos, if there is one.
std::optional<TagColor> TagAt(std::string_view line, std::size_t pos)
{
    // Callers only pass a position inside the line, so the subtraction cannot wrap.
    if (line.size() - pos < kTagLength)
        return std::nullopt;
    std::string_view tag = line.substr(pos, kTagLength);
    // The letter may be either case; every other character must match exactly.
    if (tag[0] != '<' || (tag[1] != 'c' && tag[1] != 'C') || tag[2] != ':' || tag[3] != '$' ||
        tag[kTagLength - 1] != '>')
        return std::nullopt;
    // A negative result from ParseHex rejects the tag, leaving the '<' as text.
    const int64_t value = ParseHex(tag.substr(kDigitsAt, kDigitCount), 0xFFFFFF);
    if (value < 0)
        return std::nullopt;
    return TagColor::FromBgr(static_cast<uint32_t>(value));
}

}  // namespace

TagColor TagColor::FromBgr(uint32_t bgr)
{
    // The lowest byte is red, so "<c:$0000FF>" gives red 255.
    return TagColor{static_cast<uint8_t>(bgr & 0xFF), static_cast<uint8_t>((bgr >> 8) & 0xFF),
                    static_cast<uint8_t>((bgr >> 16) & 0xFF)};
}

uint32_t TagColor::Bgr() const
{
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

std::vector<ColorRun> ParseColorTags(std::string_view line)
{
    std::vector<ColorRun> runs;
    ColorRun current;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t lt = line.find('<', pos);
        if (lt == std::string_view::npos) {
            current.text.append(line.substr(pos));
            break;
        }
        current.text.append(line.substr(pos, lt - pos));
        // A valid tag closes the current run and starts a new one with its colour.
        if (auto color = TagAt(line, lt)) {
            // Empty runs are dropped, so "<c:$0000FF><c:$00FF00>ok" yields a single green run
            // "ok".
            if (!current.text.empty())
                runs.push_back(std::move(current));
            current = ColorRun{{}, color};
            pos = lt + kTagLength;
        } else {
            // Not a tag: the '<' stays as text and scanning resumes just after it, so "a<b" is
            // kept whole.
            current.text += '<';
            pos = lt + 1;
        }
    }
    if (!current.text.empty())
        runs.push_back(std::move(current));
    return runs;
}

std::string StripColorTags(std::string_view line)
{
    std::string text;
    for (const ColorRun& run : ParseColorTags(line))
        text += run.text;
    return text;
}

std::string ColorTag(uint32_t bgr)
{
    // The digits go blue, green, red, the order TagAt reads them in.
    return "<c:$" + HexByte(bgr >> 16) + HexByte(bgr >> 8) + HexByte(bgr) + ">";
}

std::vector<ColorRun> ExpandTabs(const std::vector<ColorRun>& runs, std::size_t tabWidth)
{
    // A width of 0 is treated as 1, so each tab becomes one space.
    if (tabWidth == 0)
        tabWidth = 1;
    std::vector<ColorRun> out;
    out.reserve(runs.size());
    std::size_t column = 0;
    for (const ColorRun& run : runs) {
        ColorRun expanded{{}, run.color};
        for (char c : run.text) {
            if (c == '\t') {
                // The column carries over from run to run; with width 8, a tab at column 3 adds 5
                // blanks.
                const std::size_t blanks = tabWidth - column % tabWidth;
                expanded.text.append(blanks, ' ');
                column += blanks;
            } else {
                expanded.text += c;
                ++column;
            }
        }
        out.push_back(std::move(expanded));
    }
    return out;
}

}  // namespace zepa
