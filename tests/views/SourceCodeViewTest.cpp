/*
 * Tests SourceCodeView: one tab per source file plus a "?" tab, and Fill showing the file of the
 * cursor address with the PC line in red. It also checks centring, the gutter, the warning for
 * addresses without source and the guards on broken line maps. Two stateless helpers are covered
 * as well: CentredTopLine and the SourceText line builders. The fixture copies the debug data for
 * each test and calls DefineTabs before any Fill, because Fill indexes the tabs; the view also
 * keeps the last PC line from one Fill to the next.
 */
#include "AssembledProgram.h"

#include "core/device/DeviceDisAsm.h"
#include "core/views/SourceCodeView.h"
#include "core/views/SourceText.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

constexpr int kListHeight = 160;  // ten lines of 16 pixels

class SourceCodeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { program_ = new test::AssembledProgram(); }
    static void TearDownTestSuite()
    {
        delete program_;
        program_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(program_->ok) << program_->error;
        // A per-test copy: tests that corrupt the line maps must not change the shared program the
        // others read.
        info_ = *program_->info;
        // Passing true adds the "?" tab that addresses without source are shown on.
        view_.DefineTabs(info_, true);
    }

    SourceFill Fill(int pc, int cursor, SourceViewOptions options = {})
    {
        return view_.Fill(info_, *program_->image, program_->processor, options, pc, cursor, kListHeight, console_);
    }

    static test::AssembledProgram* program_;
    DebugInfo info_;
    SourceCodeView view_;
    // Collects the internal error messages Fill reports.
    ConsoleLog console_;
};

test::AssembledProgram* SourceCodeViewTest::program_ = nullptr;

TEST_F(SourceCodeViewTest, TabsPerFileAndTheQuestionMark)
{
    // Two source files plus the "?" tab, which UndefinedTab gives as index 2.
    ASSERT_EQ(view_.Tabs().size(), 3u);
    EXPECT_EQ(view_.Tabs()[0].caption, "prog.asm");
    EXPECT_EQ(view_.Tabs()[1].caption, "sub.inc");
    EXPECT_EQ(view_.Tabs()[2].caption, "?");
    EXPECT_EQ(view_.UndefinedTab(), 2);
    // A file tab's caption carries the program's directory; the "?" tab has only the bare title.
    EXPECT_EQ(view_.Caption(info_, 0), "Source Code: " + program_->dir + "prog.asm");
    EXPECT_EQ(view_.Caption(info_, 2), "Source Code");

    // Without the "?" tab UndefinedTab reports -1.
    view_.DefineTabs(info_, false);
    EXPECT_EQ(view_.Tabs().size(), 2u);
    EXPECT_EQ(view_.UndefinedTab(), -1);
}

TEST_F(SourceCodeViewTest, FillShowsTheCursorFileWithThePcLineInRed)
{
    const SourceFill fill = Fill(8, 8);
    ASSERT_TRUE(fill.replaceLines);
    ASSERT_EQ(fill.lines.size(), 14u);
    EXPECT_EQ(fill.lines[0], "<c:$000000>" + test::Record("; view test program"));
    EXPECT_EQ(fill.lines[10], "<c:$0000CC>" + test::Record("        call    sub"));
    EXPECT_EQ(fill.lines[11], "<c:$000000>" + test::Record("        goto    main"));
    EXPECT_EQ(fill.selectLine, 10);
    EXPECT_EQ(fill.tab, 0);
    // Ten 16-pixel rows put the PC line about half a page down: top = 11 - 10/2 - 1 = 5.
    EXPECT_EQ(fill.topLine, 11 - 5 - 1);
    EXPECT_TRUE(fill.setCaption);
    // PcLine holds the file number and the 1-based line.
    EXPECT_EQ(view_.PcLine(), (SourcePosition{0, 11}));

    // The cursor in the include file: that file, selected on its line; no red line there.
    const SourceFill sub = Fill(8, 11);
    // The include file has four lines; cursor address 11 is on its fourth line, index 3.
    ASSERT_EQ(sub.lines.size(), 4u);
    EXPECT_EQ(sub.tab, 1);
    EXPECT_EQ(sub.selectLine, 3);
    // The PC is in prog.asm, so every line of the include file starts with the black tag.
    for (const std::string& line : sub.lines)
        EXPECT_EQ(line.rfind("<c:$000000>", 0), 0u) << line;
}

TEST_F(SourceCodeViewTest, PcWithoutSourceKeepsTheLastRedLine)
{
    Fill(7, 7);
    const SourceFill fill = Fill(2, 7);  // address 2 has no source line
    EXPECT_EQ(view_.PcLine(), (SourcePosition{0, 10}));
    EXPECT_EQ(fill.lines[9].substr(0, 11), "<c:$0000CC>");
}

TEST_F(SourceCodeViewTest, GutterMarksCodeAndBreaks)
{
    SourceViewOptions options;
    options.showGutter = true;
    // With the gutter each line starts with two columns: blanks on a line without code, a marker
    // in the $CC0000 tag on a code line, and "B" on a line with a code break.
    const SourceFill fill = Fill(0, 0, options);
    ASSERT_EQ(fill.lines.size(), 14u);
    EXPECT_EQ(fill.lines[0], "  <c:$000000>" + test::Record("; view test program"));
    EXPECT_EQ(fill.lines[3], "<c:$CC0000>\xA9 <c:$0000CC>" + test::Record("start:  goto    main"));
    EXPECT_EQ(fill.lines[9], "<c:$0000CC>B <c:$000000>" + test::Record("        incf    0x0C,f"));
}

TEST_F(SourceCodeViewTest, AddressWithoutSourceShowsTheWarningOnTheQuestionMarkTab)
{
    Fill(0, 0);
    // Address 2 is unused: the "?" tab shows the warning and the disassembly, and there is no
    // cursor line.
    const SourceFill fill = Fill(0, 2);
    ASSERT_TRUE(fill.replaceLines);
    ASSERT_EQ(fill.lines.size(), 2u);
    EXPECT_EQ(fill.lines[0],
              "<c:$CC0000>Warning: No source line available for this location. See disassembler below:");
    EXPECT_EQ(fill.lines[1], "<c:$000000>" + RenderDisplay(program_->image->words[2], program_->processor));
    EXPECT_EQ(fill.tab, 2);
    EXPECT_FALSE(view_.CursorLine().has_value());

    // With showUndefined off the shown lines are kept and only the selection is cleared.
    SourceViewOptions quiet;
    quiet.showUndefined = false;
    const SourceFill kept = Fill(0, 2, quiet);
    EXPECT_FALSE(kept.replaceLines);
    EXPECT_TRUE(kept.clearSelection);
}

TEST_F(SourceCodeViewTest, NoCentringLeavesTheScrolling)
{
    SourceViewOptions options;
    options.centre = false;
    // Without centring topLine is -1, which leaves the current scrolling as it is.
    EXPECT_EQ(Fill(9, 9, options).topLine, -1);
}

TEST_F(SourceCodeViewTest, BrokenLineMapsKeepTheShownContent)
{
    // A file without lines (its text could not be read) never replaces what is shown.
    info_.lineStart[1] = info_.lineStart[2];
    // Equal starts give file 1 no lines; cursor address 10 lies in it, so nothing is replaced and
    // nothing is reported.
    EXPECT_FALSE(Fill(0, 10).replaceLines);
    EXPECT_TRUE(console_.Lines().empty());

    // A file number beyond the file table is reported, not shown.
    info_.lineMap[5] = DebugInfo::MapEntry(9, 0);
    EXPECT_FALSE(Fill(0, 5).replaceLines);
    ASSERT_EQ(console_.Lines().size(), 1u);
    EXPECT_EQ(console_.Lines().back(), "INTERNAL ERROR in module MAINSCREEN: FileNo too large.");
}

TEST_F(SourceCodeViewTest, CursorOfASelection)
{
    // A tab and 0-based row map straight to a file and row; the "?" tab and a negative row give
    // kNoLine.
    EXPECT_EQ(view_.CursorOf(0, 10), DebugInfo::MapEntry(0, 10));
    EXPECT_EQ(view_.CursorOf(1, 2), DebugInfo::MapEntry(1, 2));
    EXPECT_EQ(view_.CursorOf(2, 0), kNoLine);  // "?" tab
    EXPECT_EQ(view_.CursorOf(0, -1), kNoLine);
}

TEST(SourceCodeView, CentredTopLine)
{
    struct Case {
        int line, height, top;
    };
    // From these cases the top line is line - (height / 16) / 2 - 1, never below 0: 50 at 330
    // pixels gives 20 rows and 50 - 10 - 1 = 39.
    for (const Case c : {Case{1, 160, 0}, Case{6, 160, 0}, Case{7, 160, 1}, Case{50, 320, 39}, Case{50, 330, 39},
                         Case{50, 0, 49}}) {
        EXPECT_EQ(SourceCodeView::CentredTopLine(c.line, c.height), c.top) << c.line << " " << c.height;
    }
}

TEST(SourceText, LineTextAndPoolLimit)
{
    DebugInfo info;
    // File 0 starts at pool index 0 and file 1 at 2, so file 0 has two lines; text is padded or
    // cut to 80 columns with the last one blank.
    info.sourceLines = {"abc", std::string(90, 'y')};
    info.lineStart = {0, 2, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(SourceLineText(info, 0, 0), test::Record("abc") + " ");
    EXPECT_EQ(SourceLineText(info, 0, 1), std::string(79, 'y') + " ");
    EXPECT_EQ(SourceLineText(info, 0, 5), std::string(80, ' '));  // a line the file does not have
    info.lineStart[1] = 65499;
    EXPECT_EQ(SourceLineText(info, 1, 0), std::string(80, ' '));
    EXPECT_EQ(SourceLineText(info, 1, 1), "ERROR: Line number too high!");
}

TEST_F(SourceCodeViewTest, AddressLineText)
{
    const ProgramImage& image = *program_->image;
    // An address's text is its source line cut to 78 columns; an unused word or one without a
    // source reference shows its disassembly after 8 blanks, with a note.
    EXPECT_EQ(AddressLineText(info_, image, program_->processor, 7), test::Record("        incf    0x0C,f").substr(0, 78));
    EXPECT_EQ(AddressLineText(info_, image, program_->processor, 2),
              "        " + RenderDisplay(image.words[2], program_->processor) + " (unused location)");
    info_.lineMap[5] = kNoLine;
    EXPECT_EQ(AddressLineText(info_, image, program_->processor, 5),
              "        " + RenderDisplay(image.words[5], program_->processor) + " (no src code ref)");
}

}  // namespace
}  // namespace zepa
