#pragma once
// The colour markup of view lines: "<c:$BBGGRR>" (or "<C:$...>") switches the text colour until the next
// tag or the end of the line. The six digits are a Windows colour value, blue first and red last.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa {

struct TagColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    // The value as written in a tag: 0x00BBGGRR.
    static TagColor FromBgr(uint32_t bgr);
    uint32_t Bgr() const;
    bool operator==(const TagColor&) const = default;
};

struct ColorRun {
    std::string text;
    std::optional<TagColor> color;  // empty: the list's font colour (text before the first tag)
    bool operator==(const ColorRun&) const = default;
};

// Splits a line into runs of one colour each. A "<" that does not start a complete, valid colour tag is
// ordinary text. Runs are never empty; a line without text gives no runs.
std::vector<ColorRun> ParseColorTags(std::string_view line);

// The line with its tags removed, as it reads on screen.
std::string StripColorTags(std::string_view line);

// The tag text for a colour, e.g. "<c:$0000FF>" for red.
std::string ColorTag(uint32_t bgr);

// Replaces tabs by blanks up to the next multiple of tabWidth columns, counting across runs.
std::vector<ColorRun> ExpandTabs(const std::vector<ColorRun>& runs, std::size_t tabWidth = 8);

}  // namespace zepa
