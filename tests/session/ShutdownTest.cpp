/*
 * Tests Shutdown after a start-up run the way the program runs it: global options loaded, a
 * project file written, selected and loaded through FakeShell. Start saves the options file and
 * the project file as they are after loading. Each test then compares the files after Shutdown
 * with those copies to tell what was written and what was left alone. The cases cover saving
 * settings and history, quitting without saving, a project that could not be read, an empty
 * project name, an unwritable directory and read-only files.
 */
#include "core/platform/IniFile.h"
#include "core/session/LoadProject.h"
#include "core/session/Shutdown.h"
#include "core/session/StartUp.h"
#include "SessionTestSupport.h"

#include <sys/stat.h>

namespace zepa::test {
namespace {

class ShutdownTest : public SessionTest {
protected:
    // Start-up as the program runs it, on a project in the work directory.
    void Start(const std::string& name, const std::string& text = ProjectFileText(2, 17))
    {
        // Global options come first because start-up reads and, when missing, writes the options
        // file before a project is chosen.
        LoadGlobalOptionsAtStart(*session);
        MakeProject(work, name, text);
        ASSERT_EQ(SelectStartProject(*session, {name}), StartupResult::Continue);
        ASSERT_EQ(LoadProject(*session, shell), LoadOutcome::Loaded);
        // The copies are taken after loading, so writes made during start-up are not counted as
        // shutdown's.
        iniBefore = ReadFile(app + "ZEPA.INI");
        projectBefore = ReadFile(work + name + ".ZPP");
    }

    std::string iniBefore, projectBefore;
};

TEST_F(ShutdownTest, SavesTheProjectAndTheHistory)
{
    Start("Blink", ProjectFileText(2, 17) + "[UserNotes]\r\nNote=keep me\r\n");
    // Shutdown stores the layout the shell collects; starting from the project's own layout
    // changes only the console window.
    shell.collected = session->Project().Layout;
    shell.collected[LayoutWindow::Cons].Left = 77;
    shell.collected[LayoutWindow::Cons].State = kWindowClosed;
    session->Project().Frequency = 4000000;

    // The project must be saved with the changed frequency, the collected layout and the original
    // equipment and processor.
    Shutdown(*session, shell);
    EXPECT_TRUE(ui.Messages().empty());

    ProjectSettings reread;
    ASSERT_EQ(ReadProjectFile(reread, work + "Blink"), ProjectFileResult::Read);
    EXPECT_EQ(reread.Frequency, 4000000);
    EXPECT_EQ(reread.Equipment, EquipmentKind::VxAlpha);
    EXPECT_EQ(reread.ProcType, 17);
    EXPECT_EQ(reread.Layout[LayoutWindow::Cons].Left, 77);
    EXPECT_EQ(reread.Layout[LayoutWindow::Cons].State, kWindowClosed);
    // Text in a section the project reader does not use is carried over when the file is
    // rewritten.
    EXPECT_NE(ReadFile(work + "Blink.ZPP").find("keep me"), std::string::npos);

    IniFile ini;
    ASSERT_EQ(ini.Load(app + "ZEPA.INI"), IniLoadResult::Ok);
    // The history stores the project path without its .ZPP extension.
    EXPECT_EQ(ini.ReadString("Project History", "Project0", ""), work + "Blink");
}

TEST_F(ShutdownTest, HistoryKeepsOlderEntries)
{
    LoadGlobalOptionsAtStart(*session);
    // History written before start-up, so the test can show that saving puts the new project at
    // Project0 and keeps slot 3.
    session->Options().ProjectHistory[3] = "/old/Three";
    ASSERT_TRUE(WriteGlobalOptions(session->Options(), app + "ZEPA.INI", ui));
    Start("Blink");
    Shutdown(*session, shell);
    IniFile ini;
    ASSERT_EQ(ini.Load(app + "ZEPA.INI"), IniLoadResult::Ok);
    EXPECT_EQ(ini.ReadString("Project History", "Project0", ""), work + "Blink");
    EXPECT_EQ(ini.ReadString("Project History", "Project3", ""), "/old/Three");
}

TEST_F(ShutdownTest, QuitWithoutSavingWritesNothing)
{
    Start("Blink");
    session->Project().Frequency = 4000000;
    session->Flags().quitWithoutSaving = true;
    Shutdown(*session, shell);
    EXPECT_EQ(ReadFile(work + "Blink.ZPP"), projectBefore);
    EXPECT_EQ(ReadFile(app + "ZEPA.INI"), iniBefore);
}

TEST_F(ShutdownTest, AProjectThatCouldNotBeReadIsNotOverwritten)
{
    LoadGlobalOptionsAtStart(*session);
    const std::string foreign = "[Not a project]\r\nKey=value\r\n";
    MakeProject(work, "Foreign", foreign);
    session->Dirs().project = work;
    session->Dirs().projectName = "Foreign";
    // The file has no project section, so loading falls to the reduced chooser, whose preset
    // answer ends the load with OpenProjectRequested.
    shell.choice = ReducedChoice::OpenProject;
    ASSERT_EQ(LoadProject(*session, shell), LoadOutcome::OpenProjectRequested);
    const std::string iniBeforeShutdown = ReadFile(app + "ZEPA.INI");

    // Neither file may change, because the project was never read.
    Shutdown(*session, shell);
    EXPECT_EQ(ReadFile(work + "Foreign.ZPP"), foreign);
    EXPECT_EQ(ReadFile(app + "ZEPA.INI"), iniBeforeShutdown);
}

TEST_F(ShutdownTest, NoProjectNameMeansNothingToSave)
{
    Start("Blink");
    session->Dirs().projectName.clear();  // the start-up chooser was closed without an answer
    Shutdown(*session, shell);
    EXPECT_EQ(ReadFile(app + "ZEPA.INI"), iniBefore);
    EXPECT_EQ(ReadFile(work + "Blink.ZPP"), projectBefore);
}

TEST_F(ShutdownTest, UnwritableProjectIsReported)
{
    Start("Blink");
    // Replace the project directory by a plain file: nothing can be written below it.
    const std::string blocked = root + "blocked/";
    // A plain file named blocked makes "blocked/" unusable as a directory, so the project file
    // cannot be created below it.
    WriteFile(root + "blocked", "");
    session->Dirs().project = blocked;
    Shutdown(*session, shell);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error);
    // Exactly one error, naming the project path without extension.
    EXPECT_EQ(ui.Messages()[0].text, ProjectFileWriteErrorText(blocked + "Blink"));
}

// A project shared read-only (mode 0444) stays as its owner left it, and so does a read-only ZEPA.INI:
// saving over them would ignore their permission.
TEST_F(ShutdownTest, ReadOnlyProjectAndOptionsFileAreReportedAndKept)
{
    Start("Blink");
    // Both files are made read-only for everyone; Shutdown must report each and overwrite neither.
    ASSERT_EQ(::chmod((work + "Blink.ZPP").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((app + "ZEPA.INI").c_str(), 0444), 0);
    session->Project().Frequency = 4000000;
    Shutdown(*session, shell);

    EXPECT_EQ(ReadFile(work + "Blink.ZPP"), projectBefore);
    EXPECT_EQ(ReadFile(app + "ZEPA.INI"), iniBefore);
    // Two errors, the project first and then the options file.
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              (std::vector<std::string>{ProjectFileWriteErrorText(work + "Blink"),
                                        GlobalOptionsWriteErrorText(app + "ZEPA.INI")}));
}

}  // namespace
}  // namespace zepa::test
