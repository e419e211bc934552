/*
 * Tests the display options: the defaults of the three windows, which of them may change their
 * text color, and the font sample text. It also covers writing to and reading back from the
 * display options file, falling back to the default value by value, and the error shown when the
 * file cannot be written. The file helpers and TempDir come from the test platform.
 */
#include "core/settings/DisplayOptions.h"

#include "core/platform/IniFile.h"
#include "core/platform/ScriptedUi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(DisplayOptions, Defaults)
{
    const DisplayOptions options = DefaultDisplayOptions();
    // The fourth field holds the style flags, as the bold and italic values show further down; the
    // last two are the text and background colors.
    EXPECT_EQ(options[DisplayWindow::SourceCode], (WindowTextStyle{"FixedSys", 9, 238, 0, 0x000000, 0xF0CAA6}));
    EXPECT_EQ(options[DisplayWindow::ProgramMemory], (WindowTextStyle{"FixedSys", 9, 238, 0, 0x000000, 0xC0DCC0}));
    EXPECT_EQ(options[DisplayWindow::Console], (WindowTextStyle{"Courier New", 8, 238, 0, 0x00FF00, 0x404000}));
    // Only the console's text color can be edited.
    EXPECT_FALSE(TextColorEditable(DisplayWindow::SourceCode));
    EXPECT_FALSE(TextColorEditable(DisplayWindow::ProgramMemory));
    EXPECT_TRUE(TextColorEditable(DisplayWindow::Console));
    EXPECT_EQ(FontSampleText(options[DisplayWindow::Console]), "Courier New, 8 pt");
}

TEST(DisplayOptions, WrittenOptionsReadBackAndTheRestOfTheFileStays)
{
    TempDir dir;
    const std::string path = DisplayOptionsPath(dir.Path());
    EXPECT_EQ(path, dir.Path() + "ZEPADISP.INI");
    // Existing text in the file, so the test can show that writing keeps it at the front.
    WriteFile(path, "; kept\r\n[Other]\r\nKey=Value\r\n");

    DisplayOptions options = DefaultDisplayOptions();
    options[DisplayWindow::SourceCode] = {"DejaVu Sans Mono", 12, 0, kFontBold | kFontItalic, 0x123456, 0x00FFFF};
    options[DisplayWindow::Console].textColor = 0xFFFFFF;
    ScriptedUi ui;
    ASSERT_TRUE(WriteDisplayOptions(options, path, ui));
    EXPECT_TRUE(ui.Messages().empty());
    // Every field, the style flags included, reads back unchanged.
    EXPECT_EQ(ReadDisplayOptions(path), options);

    const std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind("; kept\r\n[Other]\r\nKey=Value\r\n", 0), 0u);
    // Colors are written as 0x and eight hex digits, so 0x00FFFF is stored as 0x0000FFFF.
    EXPECT_NE(text.find("SrceFontName=DejaVu Sans Mono\r\n"), std::string::npos);
    EXPECT_NE(text.find("SrceBgColor=0x0000FFFF\r\n"), std::string::npos);
    EXPECT_NE(text.find("ConsColor=0x00FFFFFF\r\n"), std::string::npos);
}

TEST(DisplayOptions, MissingOrUnusableValuesTakeTheDefaults)
{
    TempDir dir;
    const std::string path = dir.File("ZEPADISP.INI");
    EXPECT_EQ(ReadDisplayOptions(path), DefaultDisplayOptions());

    // Each unusable value falls back to its own default, without affecting the rest: an empty
    // name, size 0, a non-number, a color above 24 bits, style 16, character set 300 and a
    // negative color. Only the program memory font name and the console size are taken.
    WriteFile(path,
              "[Display]\r\nSrceFontName=\r\nSrceFontSize=0\r\nProgFontSize=abc\r\nProgBgColor=0x01000000\r\n"
              "ConsFontStyle=16\r\nConsFontCharSet=300\r\nConsColor=-1\r\nProgFontName=Mono\r\nConsFontSize=14\r\n");
    const DisplayOptions read = ReadDisplayOptions(path);
    DisplayOptions expected = DefaultDisplayOptions();
    expected[DisplayWindow::ProgramMemory].fontName = "Mono";
    expected[DisplayWindow::Console].pointSize = 14;
    EXPECT_EQ(read, expected);
}

TEST(DisplayOptions, AFileThatCannotBeWrittenIsReported)
{
    TempDir dir;
    // The parent directory does not exist and is not created, so the write returns false and shows
    // exactly one error.
    const std::string path = dir.Path() + "missing/ZEPADISP.INI";
    ScriptedUi ui;
    EXPECT_FALSE(WriteDisplayOptions(DefaultDisplayOptions(), path, ui));
    ASSERT_EQ(ui.MessageTexts(MsgKind::Error).size(), 1u);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error)[0], "ERROR: Cannot save Display Option file:\r" + path +
                                                      "\r\rCheck, if the application directory allows for disk write access.");
}

}  // namespace
}  // namespace zepa
