// The error-file verdict a build acts on, and the texts of the build results pages.

#include "ImageTestSupport.h"

#include "core/image/BuildResults.h"
#include "core/image/ErrorFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace zepa::test {
namespace {

// One row of the parameterised table: a label that becomes the test name, the file text (nullopt
// writes nothing, while "" writes a zero-byte file) and the expected class, held as an int so that
// combined flags such as Warnings | Messages fit.
struct ErrorFileCase {
    const char* label;
    std::optional<std::string> content;  // no file when empty
    int expected;
};

// The rows trace the rules: a tag counts only at the very start of a line, in any case ("error[",
// "WARNING["); Errors replaces any warning and message bits; Warnings and Messages combine; a tag
// that is indented, appears mid-line or uses parentheses counts for nothing, so the last row is
// Clean.
const ErrorFileCase kErrorFileCases[] = {
    {"Missing", std::nullopt, ErrorFileClass::Missing},
    {"Empty", "", ErrorFileClass::Clean},
    {"LowerCaseErrorCounts", "error[113]   C:\\P\\X.ASM 12 : Symbol not previously defined (x)\r\n",
     ErrorFileClass::Errors},
    {"WarningsOnly", "Warning[205] X.ASM 3 : Found directive in column 1. (list)\nWARNING[224] X.ASM 9 : x\n",
     ErrorFileClass::Warnings},
    {"MessagesOnly", "Message[302] X.ASM 7 : Register in operand not in bank 0.\n", ErrorFileClass::Messages},
    {"WarningsAndMessages", "message[302] a\nwarning[205] b\n", ErrorFileClass::Warnings | ErrorFileClass::Messages},
    {"ErrorWinsOverWarnings", "Warning[205] a\nError[108] b\nMessage[302] c\n", ErrorFileClass::Errors},
    {"OnlyTheLineStartCounts", " Error[108] indented\nsee ERROR[ later\nWARNING(205)\n", ErrorFileClass::Clean},
};

class ErrorFiles : public ::testing::TestWithParam<ErrorFileCase> {};

TEST_P(ErrorFiles, AreClassified)
{
    TempDir dir;
    const std::string path = dir.Path() + "prog.ERR";
    // Only the Missing row skips the write; the Empty row still creates a file, which makes it
    // Clean rather than Missing.
    if (GetParam().content)
        WriteFile(path, *GetParam().content);
    FakeClock clock;
    EXPECT_EQ(ClassifyErrorFile(path, clock), GetParam().expected);
    // The fake clock records the 500 ms instead of waiting, and the test expects it for every row,
    // the Missing one included.
    EXPECT_EQ(clock.TotalSlept(), 500u);  // the assembler gets time to finish writing
}

INSTANTIATE_TEST_SUITE_P(Build, ErrorFiles, ::testing::ValuesIn(kErrorFileCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ErrorFileSize, IsTheSizeOrMinusOne)
{
    TempDir dir;
    EXPECT_EQ(ErrorFileSize(dir.Path() + "none.ERR"), -1);
    EXPECT_EQ(ErrorFileSize(dir.Write("empty.ERR", "")), 0);
    EXPECT_EQ(ErrorFileSize(dir.Write("some.ERR", "line 4: bad\n")), 12);
    // -1 stands both for an absent path and for a path that exists but is a directory.
    EXPECT_EQ(ErrorFileSize(dir.Path()), -1);  // a directory is no error file
}

// With no files present, each of the four pages names its own missing extension, the
// local-variables page adds a second line, and the pages keep fixed background colours in a fixed
// order.
TEST(BuildResults, MissingFilesAreNamedOnTheirPages)
{
    TempDir dir;
    const auto pages = LoadBuildResults(dir.Path(), "prog");
    EXPECT_EQ(pages[0].caption, "&Listing");
    EXPECT_EQ(pages[1].caption, "&Errors");
    EXPECT_EQ(pages[2].caption, "&Crossreference");
    EXPECT_EQ(pages[3].caption, "Local &Variables");
    EXPECT_EQ(pages[0].text, "Listing file (*.LST) not found.");
    EXPECT_EQ(pages[1].text, "Error file (*.ERR) not found.");
    EXPECT_EQ(pages[2].text, "Crossreference file (*.XRF) not found.");
    EXPECT_EQ(pages[3].text,
              "Local symbol file (*.SYL) not found.\r\nLocal variables are probably not defined in this project.");
    for (const auto& page : pages)
        EXPECT_FALSE(page.found);
    EXPECT_EQ(pages[0].background, 0xE0E0D0u);
    EXPECT_EQ(pages[1].background, 0xE0D0E0u);
    EXPECT_EQ(pages[2].background, 0xD0E0E0u);
    EXPECT_EQ(pages[3].background, 0xF0D0C0u);
}

// The error file is found under its lower-case extension, and the page path keeps that case. An
// empty error file counts as found but shows "No errors.", while the other files are shown byte
// for byte with their CR LF endings.
TEST(BuildResults, FilesAreShownAsTheyAreAndAnEmptyErrorFileSaysNoErrors)
{
    TempDir dir;
    dir.Write("prog.LST", "listing\r\ntext\r\n");
    dir.Write("prog.err", "");  // assemblers on this system write lower-case extensions
    dir.Write("prog.SYL", "LOCAL VARIABLE LISTING\r\n");
    const auto pages = LoadBuildResults(dir.Path(), "prog");
    EXPECT_EQ(pages[0].text, "listing\r\ntext\r\n");
    EXPECT_EQ(pages[0].path, dir.Path() + "prog.LST");
    EXPECT_TRUE(pages[1].found);
    EXPECT_EQ(pages[1].path, dir.Path() + "prog.err");
    EXPECT_EQ(pages[1].text, "No errors.");
    EXPECT_EQ(pages[2].text, "Crossreference file (*.XRF) not found.");
    EXPECT_EQ(pages[3].text, "LOCAL VARIABLE LISTING\r\n");
}

// Digits 1 to 4 and each page's initial letter, upper or lower case, select a page. The caret row
// is 10 for Listing, 5 for Errors and 1 for the other two, and any other key, such as '0', '5' or
// 'K', gives an empty result.
TEST(BuildResults, PageKeysSelectAPageAndACaretRow)
{
    struct Row {
        char key;
        BuildResultsPage page;
        int caretRow;
    };
    const Row rows[] = {
        {'1', BuildResultsPage::Listing, 10},        {'L', BuildResultsPage::Listing, 10},
        {'l', BuildResultsPage::Listing, 10},        {'2', BuildResultsPage::Errors, 5},
        {'e', BuildResultsPage::Errors, 5},          {'3', BuildResultsPage::Crossreference, 1},
        {'C', BuildResultsPage::Crossreference, 1},  {'4', BuildResultsPage::LocalVariables, 1},
        {'V', BuildResultsPage::LocalVariables, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BuildResultsKeyPage(row.key), (BuildResultsPageKey{row.page, row.caretRow})) << row.key;
    for (char other : {'0', '5', 'X', ' ', 'K'})
        EXPECT_FALSE(BuildResultsKeyPage(other)) << other;
}

// The page order is Listing, Errors, Crossreference, LocalVariables, wrapping at both ends:
// forward from LocalVariables gives Listing, and backward from Listing gives LocalVariables.
TEST(BuildResults, NeighbourPagesGoRound)
{
    using P = BuildResultsPage;
    EXPECT_EQ(NeighbourBuildResultsPage(P::Listing, true), P::Errors);
    EXPECT_EQ(NeighbourBuildResultsPage(P::LocalVariables, true), P::Listing);
    EXPECT_EQ(NeighbourBuildResultsPage(P::Listing, false), P::LocalVariables);
    EXPECT_EQ(NeighbourBuildResultsPage(P::Crossreference, false), P::Errors);
}

}  // namespace
}  // namespace zepa::test
