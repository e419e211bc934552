/*
 * Tests the colour-tag parser, stripper, writer and tab expander: a tag "<c:$BBGGRR>" in either
 * letter case starts a coloured run, anything not matching that exact form stays text, no empty
 * runs are produced, and tab stops are counted across run boundaries.
 */
#include "core/views/ColorTags.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

// TagColor fields are red, green, blue, while tag digits come blue first.
const TagColor kRed{0xFF, 0, 0};
const TagColor kBlue{0, 0, 0xFF};
const TagColor kBlack{};

ColorRun Plain(const char* text) { return ColorRun{text, std::nullopt}; }
ColorRun In(const TagColor& c, const char* text) { return ColorRun{text, c}; }

TEST(ColorTags, DigitsAreBlueGreenRed)
{
    // "$0000FF" puts FF in the red place; "$8000FF" reads as red FF, green 00, blue 80.
    EXPECT_EQ(ParseColorTags("<c:$0000FF>x"), std::vector<ColorRun>{In(kRed, "x")});
    EXPECT_EQ(ParseColorTags("<c:$FF0000>x"), std::vector<ColorRun>{In(kBlue, "x")});
    EXPECT_EQ(ParseColorTags("<c:$8000FF>x")[0].color, (TagColor{0xFF, 0x00, 0x80}));
    EXPECT_EQ(ParseColorTags("<c:$009900>x")[0].color, (TagColor{0x00, 0x99, 0x00}));
}

TEST(ColorTags, UpperAndLowerTagLetterMeanTheSame)
{
    // Both the tag letter and the hex digits are case-insensitive.
    EXPECT_EQ(ParseColorTags("<C:$FF0000>abc"), ParseColorTags("<c:$FF0000>abc"));
    EXPECT_EQ(ParseColorTags("<C:$ff0000>abc"), ParseColorTags("<c:$FF0000>abc"));
}

TEST(ColorTags, LinesSplitIntoRuns)
{
    struct Case {
        const char* line;
        std::vector<ColorRun> runs;
    };
    // Each case pairs a line with the runs it must split into; text before the first tag is an
    // uncoloured run.
    const Case cases[] = {
        {"", {}},
        {"plain text", {Plain("plain text")}},
        {"lead <c:$000000>black", {Plain("lead "), In(kBlack, "black")}},
        {"<c:$666666>0010 <c:$0000FF>=> <c:$000000>movlw",
         {In(TagColor{0x66, 0x66, 0x66}, "0010 "), In(kRed, "=> "), In(kBlack, "movlw")}},
        // A tag with nothing after it, or two tags in a row, leaves no empty run.
        {"<c:$0000FF><c:$FF0000>x<c:$000000>", {In(kBlue, "x")}},
        {"<c:$0000FF>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColorTags(c.line), c.runs) << c.line;
}

TEST(ColorTags, MalformedTagsAreText)
{
    const char* lines[] = {
        "if a<b",
        "<c:$00FF>x",       // too few digits
        "<c:$00FF00x",      // no closing bracket
        "<c:$0G0000>x",     // not hex
        "<b:$000000>x",     // not a colour tag
        "<c:#000000>x",
        "<c$000000>x",
        "<c:$0000000>x",    // seven digits
        "<c:$",             // cut short at the end of the line
        "<",
    };
    // Each malformed line must come back whole as one uncoloured run.
    for (const char* line : lines)
        EXPECT_EQ(ParseColorTags(line), std::vector<ColorRun>{Plain(line)}) << line;

    // A stray "<" before a real tag stays text and the tag still works.
    EXPECT_EQ(ParseColorTags("a<<c:$0000FF>b"), (std::vector<ColorRun>{Plain("a<"), In(kRed, "b")}));
}

TEST(ColorTags, StripAndWrite)
{
    EXPECT_EQ(StripColorTags("<c:$666666>0010 <c:$000000>movlw   0x3F"), "0010 movlw   0x3F");
    EXPECT_EQ(StripColorTags("x<y"), "x<y");
    EXPECT_EQ(ColorTag(0x8000FF), "<c:$8000FF>");
    EXPECT_EQ(ColorTag(0x000000), "<c:$000000>");
    // A colour written with ColorTag and parsed back keeps its BGR value 0x123456.
    EXPECT_EQ(ParseColorTags(ColorTag(0x123456) + "t")[0].color->Bgr(), 0x123456u);
    EXPECT_EQ(TagColor::FromBgr(0x0000FF), kRed);
}

TEST(ColorTags, TabStopsEveryEightColumnsAcrossRuns)
{
    // Columns carry over from run to run: "ab" plus a tab reaches column 8, so the second run
    // starts there.
    const auto runs = ExpandTabs(ParseColorTags("ab\t<c:$0000FF>x\ty\t\tz"));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "ab      ");
    // From column 8, "x" and a tab reach 16, "y" and a tab reach 24, and a second tab reaches 32,
    // hence 7, 7 and 8 spaces.
    EXPECT_EQ(runs[1].text, "x       y               z");
    EXPECT_EQ(runs[1].color, kRed);
    EXPECT_EQ(ExpandTabs({Plain("\t")})[0].text, std::string(8, ' '));
    // A tab at column 7 adds just one space.
    EXPECT_EQ(ExpandTabs({Plain("1234567\t8")})[0].text, "1234567 8");
}

}  // namespace
}  // namespace zepa
