// The build and environment options dialogs' forms: what they show for a project, what OK stores (and
// how that reads back from the project file), the default buttons and the language tool page's rules.

#include "core/settings/BuildOptionsForm.h"

#include "core/device/DeviceParams.h"
#include "core/platform/Clock.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/EnvironmentOptions.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

using test::TempDir;

// A project with every language tool field set and an option string with extra text after
// $$EXTRA$$. One stored line lies past the count given by BldLngLineNum.
ProjectSettings ToolProject()
{
    ProjectSettings project;
    project.BuildOptMpAsm = " /RDEC /W1 /AINHX32 /M+ /X- /C+ /Q /T12 $$EXTRA$$/DLevel=2";
    project.BldLngToolUse = true;
    project.BldLngToolSuite = 2;
    project.BldLngExecutable = "/opt/picc/bin/picc";
    project.BldLngCmdLine = "-16F84A -G Main.C";
    project.BldLngCtrlFileUse = true;
    project.BldLngCtrlFile = "build.ctl";
    project.BldLngLines[0] = "first";
    project.BldLngLines[2] = "third";
    project.BldLngLines[5] = "beyond the last line";  // left over from an earlier, longer memo
    project.BldLngLineNum = 2;
    return project;
}

TEST(BuildOptionsForm, ShowsTheProjectAndStoresItBackUnchanged)
{
    const ProjectSettings project = ToolProject();
    const BuildOptionsForm form = BuildOptionsForm::Load(project);
    // Load parses the option string: /RDEC gives Decimal, /W1 WarningsAndErrors, /AINHX32 Inhx32,
    // /T12 a tab size of 12, and the text after $$EXTRA$$ becomes extraOptions.
    EXPECT_EQ(form.assembler.radix, AsmRadix::Decimal);
    EXPECT_EQ(form.assembler.warningLevel, AsmWarningLevel::WarningsAndErrors);
    EXPECT_EQ(form.assembler.hexFormat, AsmHexFormat::Inhx32);
    EXPECT_EQ(form.assembler.tabSize, 12);
    EXPECT_FALSE(form.assembler.projectProcessor);
    EXPECT_EQ(form.assembler.extraOptions, "/DLevel=2");
    EXPECT_EQ(form.listing, ListingFiles{});
    EXPECT_EQ(form.tool.suite, 2);
    EXPECT_EQ(form.tool.executable, "/opt/picc/bin/picc");
    EXPECT_EQ(form.tool.controlLines, (std::vector<std::string>{"first", "", "third"}));

    // Storing the unchanged form rebuilds the same option string and line index.
    ProjectSettings stored = project;
    form.Store(stored);
    EXPECT_EQ(stored.BuildOptMpAsm, project.BuildOptMpAsm);
    EXPECT_EQ(stored.BldLngLineNum, 2);
    // Lines after the last one are cleared, so a later, longer memo cannot bring them back.
    EXPECT_EQ(stored.BldLngLines[5], "");
    // Puts the stale line back, so the comparison shows that nothing else changed.
    stored.BldLngLines[5] = project.BldLngLines[5];
    EXPECT_EQ(stored, project);
}

TEST(BuildOptionsForm, OkStoresTheEditedControls)
{
    ProjectSettings project;
    BuildOptionsForm form = BuildOptionsForm::Load(project);
    form.assembler.hexFormat = AsmHexFormat::Inhx32;
    form.assembler.tabSize = 5;
    form.assembler.extraOptions = "/W2";  // no warning level for the group
    form.listing.objectFile = true;       // shown only
    form.tool.use = true;
    form.tool.suite = -1;
    form.tool.executable = "/bin/sh";
    form.tool.commandLine = "build.ctl";
    form.tool.useControlFile = true;
    form.tool.controlFile = "build.ctl";
    form.tool.controlLines = {"a", "b", "c", "", "", "f", "", ""};
    form.Store(project);

    // Store writes only the changed or always-present tokens: /AINHX32, the defaults /X+ /C- /P
    // /Q, the tab size in two digits (5 gives /T05), then $$EXTRA$$ and the extra text.
    EXPECT_EQ(project.BuildOptMpAsm, " /AINHX32 /X+ /C- /P /Q /T05 $$EXTRA$$/W2");
    EXPECT_TRUE(project.BldLngToolUse);
    EXPECT_EQ(project.BldLngToolSuite, -1);
    EXPECT_EQ(project.BldLngCmdLine, "build.ctl");
    // The index of the last non-empty line: "f" at 5. The two trailing blanks are not counted.
    EXPECT_EQ(project.BldLngLineNum, 5);
    // /W2 inside the extra text is not parsed back as a warning level.
    EXPECT_EQ(BuildOptionsForm::Load(project).assembler.warningLevel, AsmWarningLevel::Default);

    // The stored form reads back from the project file.
    TempDir dir;
    ScriptedUi ui;
    FakeClock clock(0);
    // Written with a fixed clock and an empty debug record, then read back through the project
    // file.
    ASSERT_TRUE(WriteProjectFile(project, dir.File("P"), project.Layout, DebugFileRecord{}, clock, ui));
    ProjectSettings read;
    ASSERT_EQ(ReadProjectFile(read, dir.File("P")), ProjectFileResult::Read);
    const BuildOptionsForm reread = BuildOptionsForm::Load(read);
    EXPECT_EQ(reread.assembler, form.assembler);
    // Only the lines up to the stored index come back, so the trailing blanks are gone.
    EXPECT_EQ(reread.tool.controlLines, (std::vector<std::string>{"a", "b", "c", "", "", "f"}));
    EXPECT_EQ(reread.tool.executable, "/bin/sh");
    EXPECT_TRUE(reread.tool.useControlFile);
}

TEST(BuildOptionsForm, EmptyMemoAndOverlongProjects)
{
    ProjectSettings project;
    BuildOptionsForm form = BuildOptionsForm::Load(project);
    EXPECT_TRUE(form.tool.controlLines.empty());
    form.tool.controlLines = {"", "  "};
    form.Store(project);
    // "  " is not empty, so index 1 is kept.
    EXPECT_EQ(project.BldLngLineNum, 1);  // blanks are text
    form.tool.controlLines = {"", ""};
    form.Store(project);
    // With every line empty, the index is -1.
    EXPECT_EQ(project.BldLngLineNum, -1);

    project.BldLngLineNum = 99;  // never read so from a file, but the memo still holds no more than 64
    // Load caps the lines at kBldLngLinesMax however large the index is.
    EXPECT_EQ(BuildOptionsForm::Load(project).tool.controlLines.size(), std::size_t(kBldLngLinesMax));

    // Longer lists are cut to the maximum; shorter ones pass through unchanged.
    EXPECT_EQ(LimitControlLines(std::vector<std::string>(65, "x")).size(), std::size_t(kBldLngLinesMax));
    EXPECT_EQ(LimitControlLines({"a", "b"}), (std::vector<std::string>{"a", "b"}));
}

TEST(BuildOptionsForm, DefaultButtonAsksFirst)
{
    ScriptedUi ui;
    BuildOptionsForm form = BuildOptionsForm::Load(ToolProject());
    // A non-default listing, so the reset to ListingFiles{} is visible after Yes.
    form.listing = {false, false, true};
    const BuildOptionsForm before = form;

    // No leaves the whole form as it was, after exactly one confirmation.
    ui.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(form.SetAssemblerDefaults(ui));
    EXPECT_EQ(form, before);
    ASSERT_EQ(ui.Messages().size(), std::size_t(1));
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.Messages()[0].text, "Are you sure?");

    ui.QueueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(form.SetAssemblerDefaults(ui));
    // Yes resets the assembler page to the option string of an empty assembler setup, a tab size
    // of 8 and no listing files.
    EXPECT_EQ(form.OptionString(), " /X+ /C- /P /Q");
    EXPECT_EQ(form.assembler.tabSize, 8);
    EXPECT_EQ(form.listing, ListingFiles{});
    EXPECT_EQ(form.tool, before.tool);  // the language tool page is not touched
}

TEST(BuildOptionsForm, F4ShowsTheOptionString)
{
    ScriptedUi ui;
    BuildOptionsForm form;
    // In a default form only the macro expansion differs, so /M- comes first and the defaults
    // follow.
    form.assembler.macroExpansion = AsmMacroExpansion::Off;
    form.ShowOptionString(ui);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Information), (std::vector<std::string>{" /M- /X+ /C- /P /Q"}));
}

TEST(BuildOptionsForm, SetDefaultsBySuite)
{
    // Any index above 0 is a found processor; 0 is used below for a processor not known yet.
    const int pic16f628 = FindProcessor("PIC16F628");
    ASSERT_GT(pic16f628, 0);
    ScriptedUi ui;
    BuildOptionsForm form = BuildOptionsForm::Load(ToolProject());
    const LanguageToolSettings before = form.tool;

    // The user settings and a missing selection change nothing and say why.
    form.tool.suite = 0;
    // Suite 0 means user settings and only informs; suite -1 is no selection and gives an error.
    // Neither changes the tool page.
    form.SetToolDefaults(ui, pic16f628, "/p/", "Blink");
    form.tool.suite = -1;
    form.SetToolDefaults(ui, pic16f628, "/p/", "Blink");
    form.tool.suite = before.suite;
    EXPECT_EQ(form.tool, before);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Information), (std::vector<std::string>{"Please, enter parameters manually!"}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), (std::vector<std::string>{"Invalid selection!"}));

    // A compiler fills executable and command line and leaves the control file as it was.
    form.tool.suite = 1;
    // The processor name goes in without its PIC prefix ("-16F628"), and the project name forms
    // the .XRF, .ERR and .C names.
    form.SetToolDefaults(ui, pic16f628, "/p/", "Blink");
    EXPECT_EQ(form.tool.commandLine, "-16F628 -ASMLIST -CRBlink.XRF -EBlink.ERR -G Blink.C");
    EXPECT_NE(form.tool.executable, before.executable);
    EXPECT_EQ(form.tool.controlFile, before.controlFile);
    EXPECT_EQ(form.tool.controlLines, before.controlLines);

    // The object assembler writes and runs a batch file.
    form.tool.suite = 3;
    // Switched off first, so the check below shows that this suite turns the control file on.
    form.tool.useControlFile = false;
    form.SetToolDefaults(ui, pic16f628, "/p/", "Blink");
    // Directory plus name plus "_build.BAT" serves as both executable and control file, with an
    // empty command line and nine control lines.
    EXPECT_EQ(form.tool.executable, "/p/Blink_build.BAT");
    EXPECT_EQ(form.tool.controlFile, "/p/Blink_build.BAT");
    EXPECT_EQ(form.tool.commandLine, "");
    EXPECT_TRUE(form.tool.useControlFile);
    ASSERT_EQ(form.tool.controlLines.size(), std::size_t(9));
    EXPECT_EQ(form.tool.controlLines[5], "MPASMWIN /o /p16F628 /q Blink.ASM");

    // A processor not known yet leaves the name out.
    form.tool.suite = 2;
    // Index 0 gives an empty processor name, leaving a bare "-" in the command line.
    form.SetToolDefaults(ui, 0, "/p/", "Blink");
    EXPECT_EQ(form.tool.commandLine, "- -ASMLIST -CRBlink.XRF -EBlink.ERR -G Blink.C");
}

TEST(BuildOptionsForm, LanguageToolPageEnablingAndFirstPage)
{
    // Inputs use and useControlFile, with the label and the two enable states expected for them.
    struct Case {
        bool use, useControlFile;
        const char* label;
        bool tool, controlFile;
    };
    const Case cases[] = {
        {false, false, "Project -> Build reloads COD file only", false, false},
        {false, true, "Project -> Build reloads COD file only", false, false},
        {true, false, "Project -> Build runs the Language Tool", true, false},
        {true, true, "Project -> Build runs the Language Tool", true, true},
    };
    // The label and the tool controls follow use alone; the control file controls need both use
    // and useControlFile.
    for (const Case& c : cases) {
        const LanguageToolEnabling enabling = LanguageToolControls(c.use, c.useControlFile);
        EXPECT_STREQ(enabling.label, c.label);
        EXPECT_EQ(enabling.toolControls, c.tool) << c.use << c.useControlFile;
        EXPECT_EQ(enabling.controlFileControls, c.controlFile) << c.use << c.useControlFile;
    }
    // Project type 0 opens on the assembler page, type 1 on the language tool page.
    EXPECT_EQ(FirstBuildOptionsPage(0), BuildOptionsPage::Assembler);
    EXPECT_EQ(FirstBuildOptionsPage(1), BuildOptionsPage::LanguageTool);
}

TEST(EnvironmentForm, BoxesShowTheFlagsAndStartUpCodeOnlyForCodProjects)
{
    ProjectSettings project;
    project.ScrnCntrSrc = false;
    project.ShowSrcCodeGutter = true;
    // Each value is read through the flag's member pointer, so the values match the project field
    // for field.
    const auto values = EnvironmentFlagValues(project);
    const auto& flags = EnvironmentFlags();
    for (int i = 0; i < kEnvironmentFlags; ++i) {
        EXPECT_EQ(values[i], project.*(flags[i].flag)) << flags[i].key;
        EXPECT_TRUE(EnvironmentFlagEnabled(flags[i], 1)) << flags[i].key;
        // With project type 0, ExecStartUpCode is the only flag that is disabled.
        EXPECT_EQ(EnvironmentFlagEnabled(flags[i], 0), std::string(flags[i].key) != "ExecStartUpCode") << flags[i].key;
    }
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[3]);

    // OK with what was shown changes nothing, the other flags included.
    ProjectSettings after = project;
    after.FlgRun = true;
    ApplyEnvironmentFlags(after, values);
    after.FlgRun = false;
    EXPECT_EQ(after, project);
}

}  // namespace
}  // namespace zepa
