// The assembler option string as the build options dialog reads and writes it, the control file of
// the language tool, and the suites' default settings.

#include "BuildTestSupport.h"

#include "core/settings/BuildOptions.h"
#include "core/settings/EnvironmentOptions.h"
#include "core/settings/LanguageTool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zepa::test {
namespace {

TEST(BuildOptionsTest, ProjectDefaultShowsDefaultGroupsAndItsFourSwitches)
{
    // The default string sets all four groups to Default and turns on exactly the X, P and Q
    // switches, with case sensitivity off.
    const BuildOptions options = ParseBuildOptions(" /X+ /C- /P /Q");
    EXPECT_EQ(options, DefaultBuildOptions());
    EXPECT_EQ(options.radix, AsmRadix::Default);
    EXPECT_EQ(options.warningLevel, AsmWarningLevel::Default);
    EXPECT_EQ(options.hexFormat, AsmHexFormat::Default);
    EXPECT_EQ(options.macroExpansion, AsmMacroExpansion::Default);
    EXPECT_TRUE(options.crossReference);
    EXPECT_FALSE(options.caseSensitive);
    EXPECT_TRUE(options.projectProcessor);
    EXPECT_TRUE(options.quietMode);
    EXPECT_EQ(FormatBuildOptions(DefaultBuildOptions()), " /X+ /C- /P /Q");
    // Formatting a parsed string gives back the same string, so the project's default option
    // string must already be in its written form.
    EXPECT_EQ(FormatBuildOptions(ParseBuildOptions(ProjectSettings{}.BuildOptMpAsm)), ProjectSettings{}.BuildOptMpAsm);
}

TEST(BuildOptionsTest, TabSizeSwitches)
{
    struct Case {
        int size;
        const char* written;
    };
    // A size of 8 writes no /T switch. Every other size is written with two digits, so 5 becomes
    // /T05.
    const Case cases[] = {{8, " /X+ /C- /P /Q"},
                          {5, " /X+ /C- /P /Q /T05"},
                          {1, " /X+ /C- /P /Q /T01"},
                          {9, " /X+ /C- /P /Q /T09"},
                          {12, " /X+ /C- /P /Q /T12"},
                          {24, " /X+ /C- /P /Q /T24"}};
    for (const Case& c : cases) {
        BuildOptions options;
        options.tabSize = c.size;
        EXPECT_EQ(FormatBuildOptions(options), c.written) << c.size;
        EXPECT_EQ(ParseBuildOptions(c.written).tabSize, c.size) << c.written;
    }
    // Hand-edited sizes the dialog cannot show fall back to the default.
    for (const char* odd : {" /T", " /T5", " /T35", " /T00", " /T29", " /TAB"})
        EXPECT_EQ(ParseBuildOptions(odd).tabSize, kTabSizeDefault) << odd;
}

TEST(BuildOptionsTest, EveryChoiceSurvivesWritingAndReading)
{
    BuildOptions options;
    options.radix = AsmRadix::Octal;
    options.warningLevel = AsmWarningLevel::ErrorsOnly;
    options.hexFormat = AsmHexFormat::Inhx8s;
    options.macroExpansion = AsmMacroExpansion::Off;
    options.crossReference = false;
    options.caseSensitive = true;
    options.projectProcessor = false;
    options.quietMode = false;
    options.tabSize = 16;
    options.extraOptions = "/DDEBUG=1 /dLower";
    const std::string written = FormatBuildOptions(options);
    // The written order is radix, warning level, hex format, macros, X, C, then T. /P and /Q are
    // left out when they are off. The extra text follows the $$EXTRA$$ marker unchanged.
    EXPECT_EQ(written, " /ROCT /W2 /AINHX8S /M- /X- /C+ /T16 $$EXTRA$$/DDEBUG=1 /dLower");
    EXPECT_EQ(ParseBuildOptions(written), options);

    // Default writes no /R switch, as the default string shows, and it still reads back as
    // Default.
    for (AsmRadix radix : {AsmRadix::Default, AsmRadix::Hexadecimal, AsmRadix::Decimal, AsmRadix::Octal}) {
        options.radix = radix;
        EXPECT_EQ(ParseBuildOptions(FormatBuildOptions(options)).radix, radix);
    }
    for (AsmHexFormat format : {AsmHexFormat::Default, AsmHexFormat::Inhx8m, AsmHexFormat::Inhx32}) {
        options.hexFormat = format;
        EXPECT_EQ(ParseBuildOptions(FormatBuildOptions(options)).hexFormat, format);
    }
}

TEST(BuildOptionsTest, ParsingIsUpperCaseLastListEntryFirstAndStopsAtExtraOptions)
{
    // Several switches of a group: the last entry of the group's list wins.
    EXPECT_EQ(ParseBuildOptions(" /rhex /roct /rdec").radix, AsmRadix::Octal);
    // /W2 means ErrorsOnly, as in the round-trip test, and it wins over the later /W0.
    EXPECT_EQ(ParseBuildOptions(" /W2 /W0").warningLevel, AsmWarningLevel::ErrorsOnly);
    EXPECT_EQ(ParseBuildOptions(" /M+ /M-").macroExpansion, AsmMacroExpansion::Off);
    // An extra option text holding switches changes no control; its case is kept.
    const BuildOptions extra = ParseBuildOptions(" /X+ /C- /Q $$EXTRA$$/W2 /X- /P /c+ /T12");
    // Everything after $$EXTRA$$ is left out of the controls. /W2, /X-, /c+ and /T12 there change
    // nothing, and /P there does not turn projectProcessor on, because it only appears after the
    // marker.
    EXPECT_EQ(extra.warningLevel, AsmWarningLevel::Default);
    EXPECT_TRUE(extra.crossReference);
    EXPECT_FALSE(extra.projectProcessor);
    EXPECT_FALSE(extra.caseSensitive);
    EXPECT_EQ(extra.tabSize, kTabSizeDefault);
    // The extra text is kept without the marker, and the lower-case "/c+" keeps its case.
    EXPECT_EQ(extra.extraOptions, "/W2 /X- /P /c+ /T12");
    // Missing "/X-" means cross reference on; "/C+" is needed for case sensitivity.
    const BuildOptions bare = ParseBuildOptions("");
    EXPECT_TRUE(bare.crossReference);
    EXPECT_FALSE(bare.caseSensitive);
    // /P and /Q count only when present, so an empty string turns both off, whereas cross
    // reference stays on.
    EXPECT_FALSE(bare.projectProcessor);
    EXPECT_FALSE(bare.quietMode);
}

TEST(ControlFileTest, MemoLinesKeepInnerEmptyLinesAndEndAtTheLastText)
{
    ProjectSettings settings;
    StoreControlFileLines(settings, {"first", "second", "third", "", "", "sixth", "", ""});
    // BldLngLineNum is the index of the last non-empty line. "sixth" is at index 5, and the empty
    // lines before it are kept.
    EXPECT_EQ(settings.BldLngLineNum, 5);
    StoreControlFileLines(settings, {"", ""});
    // Lines that are all empty leave no last line, which is stored as -1.
    EXPECT_EQ(settings.BldLngLineNum, -1);
    std::vector<std::string> many(80, "x");
    StoreControlFileLines(settings, many);
    // With 80 non-empty lines the index is capped at kBldLngLinesMax - 1.
    EXPECT_EQ(settings.BldLngLineNum, kBldLngLinesMax - 1);
}

TEST(ControlFileTest, WrittenWithCrLfUpToTheLastLine)
{
    TempDir dir;
    ProjectSettings settings;
    settings.BldLngCtrlFile = "ctl/build.ctl";  // relative: next to the project
    StoreControlFileLines(settings, {"@echo off", "", "", "picl -16F84A main.c", "", ""});
    // The relative name is resolved against the project directory. The writer does not create the
    // missing "ctl" directory and reports failure.
    ASSERT_FALSE(WriteControlFile(settings, dir.Path()));  // the sub-directory does not exist
    settings.BldLngCtrlFile = "build.ctl";
    ASSERT_TRUE(WriteControlFile(settings, dir.Path()));
    EXPECT_EQ(ReadFile(dir.Path() + "build.ctl"), "@echo off\r\n\r\n\r\npicl -16F84A main.c\r\n");
}

TEST(ControlFileTest, NoLinesWritesNothingAndTooManyAreLimited)
{
    TempDir dir;
    ProjectSettings settings;
    settings.BldLngCtrlFile = dir.Path() + "none.ctl";
    settings.BldLngLineNum = -1;
    // An index of -1 means there is nothing to write: the call returns false and no file is
    // created.
    EXPECT_FALSE(WriteControlFile(settings, dir.Path()));
    EXPECT_FALSE(Exists(dir.Path() + "none.ctl"));

    settings.BldLngCtrlFile = dir.Path() + "all.ctl";
    for (int i = 0; i < kBldLngLinesMax; ++i)
        settings.BldLngLines[i] = "L" + std::to_string(i);
    settings.BldLngLineNum = 70;  // a hand-edited project file
    ASSERT_TRUE(WriteControlFile(settings, dir.Path()));  // an absolute name inside the project
    // The writer caps the hand-edited index itself, so 70 becomes 63.
    EXPECT_EQ(settings.BldLngLineNum, 63);
    const std::string text = ReadFile(settings.BldLngCtrlFile);
    // "L63\r\n" is 5 characters, so finding it at size - 5 proves the file ends with it, and the
    // 64 newlines mean lines L0 to L63 were written.
    EXPECT_EQ(text.rfind("L63\r\n"), text.size() - 5);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 64);
}

TEST(LanguageToolTest, SetDefaultsBySuite)
{
    const auto names = LanguageToolSuiteNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "- - -  user settings  - - -");
    EXPECT_EQ(names[3], "Object Assembler (MPASM + MPLINK)");

    // The directory argument is joined without a separator, as in "/p/" + "Blink_build.BAT". Suite
    // 0 sets no executable at all.
    const LanguageToolPreset user = LanguageToolDefaults(0, "16F84A", "/p/", "Blink");
    EXPECT_EQ(user.outcome, LanguageToolPreset::Outcome::EnterManually);
    EXPECT_EQ(user.message, "Please, enter parameters manually!");
    EXPECT_FALSE(user.executable);

    const LanguageToolPreset lite = LanguageToolDefaults(1, "16F84A", "/p/", "Blink");
    // The command line is built from the processor and the project name: -16F84A, Blink.XRF,
    // Blink.ERR and Blink.C.
    EXPECT_EQ(lite.commandLine, "-16F84A -ASMLIST -CRBlink.XRF -EBlink.ERR -G Blink.C");
    EXPECT_FALSE(lite.useControlFile);
    EXPECT_NE(lite.executable, LanguageToolDefaults(2, "16F84A", "/p/", "Blink").executable);

    const LanguageToolPreset object = LanguageToolDefaults(3, "16F628A", "/p/", "Blink");
    // For suite 3 the control file is itself the executable, a BAT in the given directory, and the
    // command line is empty.
    EXPECT_EQ(object.executable, "/p/Blink_build.BAT");
    EXPECT_EQ(object.controlFile, "/p/Blink_build.BAT");
    EXPECT_EQ(object.commandLine, "");
    EXPECT_EQ(object.useControlFile, true);
    ASSERT_TRUE(object.controlLines);
    ASSERT_EQ(object.controlLines->size(), 9u);
    EXPECT_EQ((*object.controlLines)[0], "@echo off");
    EXPECT_EQ((*object.controlLines)[4], "");
    EXPECT_EQ((*object.controlLines)[5], "MPASMWIN /o /p16F628A /q Blink.ASM");
    EXPECT_EQ((*object.controlLines)[7], "MPLINK 16F628A.LKR Blink.O OtherFile.O /oBlink.OUT");

    // The gputils suite runs its script with the shell; every line survives the CR LF of the control file.
    EXPECT_EQ(names[4], "GNU PIC Utilities (gpasm + gplink)");
    const LanguageToolPreset gnu = LanguageToolDefaults(4, "16F628A", "/p/", "Blink");
    // Here the shell is the executable and takes the script name relative to the directory, while
    // the control file path is absolute.
    EXPECT_EQ(gnu.executable, "/bin/sh");
    EXPECT_EQ(gnu.commandLine, "Blink_build.sh");
    EXPECT_EQ(gnu.controlFile, "/p/Blink_build.sh");
    EXPECT_EQ(gnu.useControlFile, true);
    ASSERT_TRUE(gnu.controlLines);
    for (const std::string& line : *gnu.controlLines)
        EXPECT_EQ(line.back(), '#') << line;
    EXPECT_NE(std::find((*gnu.controlLines).begin(), (*gnu.controlLines).end(), "gpasm -c -p p16f628a Blink.ASM #"),
              (*gnu.controlLines).end());

    const LanguageToolPreset none = LanguageToolDefaults(-1, "16F84A", "/p/", "Blink");
    // A negative suite index is reported as an invalid selection.
    EXPECT_EQ(none.outcome, LanguageToolPreset::Outcome::InvalidSelection);
    EXPECT_EQ(none.message, "Invalid selection!");
}

TEST(EnvironmentOptionsTest, OkClearsEveryFlagAndSetsTheCheckedOnes)
{
    ProjectSettings settings;
    std::array<bool, kEnvironmentFlags> checked{};
    checked[3] = true;  // the gutter, off by default
    // Every listed flag is cleared and then set from the box at the same index, so a flag that is
    // on by default ends up off when its box is unchecked.
    ApplyEnvironmentFlags(settings, checked);
    for (int i = 0; i < kEnvironmentFlags; ++i)
        EXPECT_EQ(settings.*(EnvironmentFlags()[i].flag), i == 3) << EnvironmentFlags()[i].key;
    EXPECT_TRUE(settings.ShowSrcCodeGutter);
    EXPECT_STREQ(EnvironmentFlags()[8].key, "ExecStartUpCode");
    // Entry 8, ExecStartUpCode, is marked as applying to COD projects only.
    EXPECT_TRUE(EnvironmentFlags()[8].codProjectsOnly);
}

}  // namespace
}  // namespace zepa::test
