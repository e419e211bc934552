// The project menu's open and delete steps and the start-up chooser's answers, on real files in a
// temporary installation.

#include "core/platform/Paths.h"
#include "core/session/ProjectCommands.h"
#include "core/session/Shutdown.h"
#include "SessionTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace zepa::test {
namespace {

// Tests of the project menu's delete and open steps, the start-up chooser, and the rewriting of a
// source's processor lines, on real files in a temporary installation. The fixture builds a
// project "P" with every file the delete touches, plus a source and another project that must
// survive. Answers and file names are queued on the ui stub in the order the commands ask for
// them. Results are checked on disk, in the ui's message and file-dialog records, and in the
// session's console lines. The constant is the warning the delete shows first.
constexpr const char* kDeleteWarning =
    "Project -> Delete: you will be prompted to select project to delete.\r"
    "Then the files *.LST, *.ERR, *.XRF, *.COD, *.HEX, *.~ZP and *.~ZL\r"
    "will be deleted and files *.ZPP and *.ZLE will be renamed to *.~ZP and *.~ZL.\r\r"
    "Are you sure?";

class ProjectCommandsTest : public SessionTest {
protected:
    // A project "P" in the work directory with every file the delete knows, and two it must leave.
    void MakeFullProject(bool withLayoutFile = true)
    {
        for (const char* extension : {".ERR", ".LST", ".XRF", ".COD", ".HEX", ".~ZP", ".~ZL"})
            WriteFile(work + "P" + extension, std::string("old ") + extension);
        WriteFile(work + "P.ZPP", ProjectFileText(4, 19));
        if (withLayoutFile)
            WriteFile(work + "P.ZLE", std::string("editor\0layout\r\n", 15));
        WriteFile(work + "P.ASM", "source");
        WriteFile(work + "Other.ZPP", ProjectFileText());
    }

    // Answers for the whole delete: the warning, the file chosen, the last question.
    void AnswerDelete(const std::string& chosen)
    {
        ui.QueueAnswer(MsgAnswer::Yes);
        ui.QueueFileName(chosen);
        ui.QueueAnswer(MsgAnswer::Yes);
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(work + name); }

    bool ConsoleHas(const std::string& line) const
    {
        const auto& lines = session->Console().Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(ProjectCommandsTest, DeleteRemovesBuildFilesAndKeepsBackups)
{
    MakeFullProject();
    const std::string project = ReadFile(work + "P.ZPP");
    const std::string layout = ReadFile(work + "P.ZLE");
    AnswerDelete(work + "P.ZPP");

    DeleteProject(*session);

    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].text, kDeleteWarning);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.Messages()[1].text, "Are you sure?");
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs()[0].directory, session->Dirs().project);
    EXPECT_EQ(ui.FileDialogs()[0].filter, "ZEPA Project files (*.ZPP)");

    for (const char* gone : {"P.ERR", "P.LST", "P.XRF", "P.COD", "P.HEX", "P.ZPP", "P.ZLE"})
        EXPECT_FALSE(Exists(gone)) << gone;
    // The new backups hold the project and layout files as they were, replacing the old backup
    // contents.
    EXPECT_EQ(ReadFile(work + "P.~ZP"), project);
    EXPECT_EQ(ReadFile(work + "P.~ZL"), layout);
    EXPECT_TRUE(Exists("P.ASM"));
    EXPECT_TRUE(Exists("Other.ZPP"));

    const auto& lines = session->Console().Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Going to delete project:");
    EXPECT_EQ(lines[lines.size() - 2], "  " + work + "P");
    EXPECT_EQ(lines.back(), "Project deleted.");
}

TEST_F(ProjectCommandsTest, DeleteWithoutLayoutFileDeletesAllButReportsFailure)
{
    MakeFullProject(/*withLayoutFile*/ false);
    const std::string project = ReadFile(work + "P.ZPP");
    AnswerDelete(work + "P.ZPP");

    // Without a layout file every other file goes and the old .~ZL is removed, yet the delete
    // reports failure in an error and on the console, with no success line.
    DeleteProject(*session);

    for (const char* gone : {"P.ERR", "P.LST", "P.XRF", "P.COD", "P.HEX", "P.ZPP", "P.~ZL"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_EQ(ReadFile(work + "P.~ZP"), project);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"ERROR: Project -> Delete FAILED!"});
    EXPECT_EQ(session->Console().Lines().back(), "ERROR: Project -> Delete FAILED!");
    EXPECT_FALSE(ConsoleHas("Project deleted."));
}

TEST_F(ProjectCommandsTest, FileThatCannotBeDeletedIsReportedAndTheRestGoesOn)
{
    MakeFullProject();
    // A folder where a file was expected cannot be deleted as a file, whoever runs the test.
    std::filesystem::remove(work + "P.LST");
    WriteFile(work + "P.LST/inside", "x");

    // One undeletable file gives one error, but the result is still true and the remaining files
    // are handled.
    EXPECT_TRUE(DeleteProjectFiles(work, "P", ui, session->Console()));

    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"ERROR: Cannot delete file: " + work + "P.LST"});
    for (const char* gone : {"P.ERR", "P.XRF", "P.COD", "P.HEX", "P.ZPP", "P.ZLE"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_TRUE(Exists("P.~ZP"));
    EXPECT_EQ(session->Console().Lines().back(), "Project deleted.");
}

TEST_F(ProjectCommandsTest, ProjectFileWhoseBackupFailsIsKept)
{
    MakeFullProject();
    std::filesystem::remove(work + "P.~ZP");
    WriteFile(work + "P.~ZP/inside", "x");  // the old backup cannot go, so no new one can be written

    // The project file is kept unchanged, and the result is false with a second, overall error.
    // The layout file is still renamed, since P.ZLE is gone and P.~ZL exists.
    EXPECT_FALSE(DeleteProjectFiles(work, "P", ui, session->Console()));

    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              (std::vector<std::string>{"ERROR: Cannot delete file: " + work + "P.~ZP",
                                        "ERROR: Project -> Delete FAILED!"}));
    EXPECT_EQ(ReadFile(work + "P.ZPP"), ProjectFileText(4, 19));
    EXPECT_FALSE(Exists("P.ZLE"));
    EXPECT_TRUE(Exists("P.~ZL"));
}

TEST_F(ProjectCommandsTest, DeleteStopsAtEveryRefusal)
{
    struct Case {
        const char* what;
        MsgAnswer warning;
        bool chooseFile;
        MsgAnswer lastQuestion;
        std::size_t messages;
    };
    // A declined warning or a cancelled chooser shows only the warning; declining the final
    // question shows two messages. Every path ends with the same console line and keeps the files.
    for (const Case& c : {Case{"warning declined", MsgAnswer::No, false, MsgAnswer::No, 1},
                          Case{"chooser cancelled", MsgAnswer::Yes, false, MsgAnswer::No, 1},
                          Case{"last question declined", MsgAnswer::Yes, true, MsgAnswer::No, 2}}) {
        MakeFullProject();
        ui.ClearRecords();
        session->Console().Clear();
        ui.QueueAnswer(c.warning);
        if (c.warning == MsgAnswer::Yes)
            ui.QueueFileName(c.chooseFile ? std::optional<std::string>(work + "P.ZPP") : std::nullopt);
        if (c.chooseFile)
            ui.QueueAnswer(c.lastQuestion);

        DeleteProject(*session);

        EXPECT_EQ(ui.Messages().size(), c.messages) << c.what;
        EXPECT_EQ(session->Console().Lines().back(), "No project selected to delete.") << c.what;
        for (const char* kept : {"P.ERR", "P.LST", "P.COD", "P.ZPP", "P.ZLE"})
            EXPECT_TRUE(Exists(kept)) << c.what << " " << kept;
        // No queued answer may remain, so no path asks more questions than the case expects.
        EXPECT_EQ(ui.UnusedAnswers(), 0u) << c.what;
    }
}

TEST_F(ProjectCommandsTest, OpenSavesTheOpenProjectAndTakesTheChosenOne)
{
    MakeProject(work, "Old");
    MakeProject(root + "other/", "New");
    session->Dirs().project = work;
    session->Dirs().projectName = "Old";
    ASSERT_EQ(ReadProjectFile(session->Project(), work + "Old"), ProjectFileResult::Read);
    session->SetProjectOpen(true);
    shell.collected[LayoutWindow::Main].Left = 77;
    ui.QueueFileName(root + "other/New.ZPP");

    // Opening saves the open project with the collected layout and moves the session to the chosen
    // file's folder and name. The chooser starts in the current project directory.
    EXPECT_TRUE(ChooseProjectToOpen(*session, shell));

    EXPECT_EQ(session->Dirs().project, root + "other/");
    EXPECT_EQ(session->Dirs().projectName, "New");
    EXPECT_EQ(session->Console().Lines().back(), "File -> Open Project");
    ProjectSettings saved;
    ASSERT_EQ(ReadProjectFile(saved, work + "Old"), ProjectFileResult::Read);
    EXPECT_EQ(saved.Layout[LayoutWindow::Main].Left, 77);
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs()[0].directory, work);
}

TEST_F(ProjectCommandsTest, OpenCancelledChangesNothing)
{
    const std::string broken = "[Not a project]\r\n";
    WriteFile(work + "Old.ZPP", broken);
    session->Dirs().project = work;
    session->Dirs().projectName = "Old";
    ui.QueueFileName(std::nullopt);

    // A cancel leaves the name as it was and logs the project file that stays in use.
    EXPECT_FALSE(ChooseProjectToOpen(*session, shell));
    const std::deque<std::string> expected = {"File -> Open Project", "No project opened, continuing work with:",
                                              work + "Old.ZPP"};
    EXPECT_EQ(session->Console().Lines(), expected);
    EXPECT_EQ(session->Dirs().projectName, "Old");

    // A project whose file could not be read is not written over when another one is chosen.
    MakeProject(work, "New");
    ui.QueueFileName(work + "New.ZPP");
    EXPECT_TRUE(ChooseProjectToOpen(*session, shell));
    EXPECT_EQ(ReadFile(work + "Old.ZPP"), broken);
}

TEST_F(ProjectCommandsTest, StartChooserAnswers)
{
    session->Dirs().project = app + "Projects/Examples/";
    session->Dirs().projectName = "Example";
    session->Flags().useExampleLayout = true;
    session->SetProjectOpen(true);

    // BeginStartChoice clears the example-layout flag, the project name and the open mark.
    BeginStartChoice(*session);
    EXPECT_FALSE(session->Flags().useExampleLayout);
    EXPECT_TRUE(session->Dirs().projectName.empty());
    EXPECT_FALSE(session->ProjectOpen());  // nothing is saved on exit

    struct Case {
        int answer;
        StartChoice choice;
        std::string directory;
        std::string name;
    };
    // Answer 1 returns to the example project. Answers 2 and 3 move to Projects/ with no name.
    // Answers 0 and 7 count as closed and also restore the example project, although the name is
    // cleared before each call.
    for (const Case& c : {Case{1, StartChoice::UseExample, app + "Projects/Examples/", "Example"},
                          Case{2, StartChoice::OpenProject, app + "Projects/", ""},
                          Case{3, StartChoice::NewProject, app + "Projects/", ""},
                          Case{0, StartChoice::Closed, app + "Projects/Examples/", "Example"},
                          Case{7, StartChoice::Closed, app + "Projects/Examples/", "Example"}}) {
        session->Dirs().project = app + "Projects/Examples/";
        session->Dirs().projectName.clear();
        EXPECT_EQ(ApplyStartChoice(*session, c.answer), c.choice) << c.answer;
        EXPECT_EQ(session->Dirs().project, c.directory) << c.answer;
        EXPECT_EQ(session->Dirs().projectName, c.name) << c.answer;
        // The example answer, or none, makes it the project again, saved on exit.
        EXPECT_EQ(session->ProjectOpen(), c.choice == StartChoice::UseExample || c.choice == StartChoice::Closed)
            << c.answer;
    }
    EXPECT_TRUE(ui.Messages().empty());

    // Only answer 4 quits, with a farewell notice.
    EXPECT_EQ(ApplyStartChoice(*session, 4), StartChoice::Quit);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Information), std::vector<std::string>{"See you later..."});
}


// Deleting the project that is open closes it: leaving the program afterwards must not write its project
// file back, and neither Reopen nor the next start offers it.
TEST_F(ProjectCommandsTest, DeletingTheOpenProjectClosesIt)
{
    // Both runs cover the layout file being present and missing; deleting the open project returns
    // true either way. Its history entry is dropped, later entries move up, and the last slot is
    // emptied. Shutdown afterwards does not write P.ZPP back.
    for (const bool withLayoutFile : {true, false}) {
        MakeFullProject(withLayoutFile);
        session->Dirs().project = work;
        session->Dirs().projectName = "P";
        session->SetProjectOpen(true);
        session->Options().ProjectHistory = {};
        session->Options().ProjectHistory[0] = work + "Other";
        session->Options().ProjectHistory[1] = work + "P";
        session->Options().ProjectHistory[2] = root + "far/Away";
        AnswerDelete(work + "P.ZPP");

        EXPECT_TRUE(DeleteProject(*session)) << withLayoutFile;
        EXPECT_FALSE(session->ProjectOpen());
        EXPECT_EQ(session->Options().ProjectHistory[0], work + "Other");
        EXPECT_EQ(session->Options().ProjectHistory[1], root + "far/Away");
        EXPECT_EQ(session->Options().ProjectHistory[2], "");

        Shutdown(*session, shell);
        EXPECT_FALSE(Exists("P.ZPP")) << withLayoutFile;
    }
}

TEST_F(ProjectCommandsTest, DeletingAnotherProjectKeepsTheOpenOne)
{
    MakeFullProject();
    session->Dirs().project = work;
    session->Dirs().projectName = "Other";
    session->SetProjectOpen(true);
    AnswerDelete(work + "P.ZPP");
    // Deleting a project that is not the open one returns false, and the open project stays open.
    EXPECT_FALSE(DeleteProject(*session));
    EXPECT_TRUE(session->ProjectOpen());
    EXPECT_FALSE(Exists("P.ZPP"));
}

TEST(SourceProcessorTest, ListAndIncludeOfTheOldProcessorChangeInTheirOwnSpelling)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // Only LIST lines with P= and includes of the processor's .inc file change, each keeping its
    // own case and any PIC prefix. Comments, other includes, other processors and text after code
    // stay as they were.
    const Case cases[] = {
        {"\tLIST P=16F84A\r\n", "\tLIST P=16F628\r\n"},
        {"  list p=16f84a, r=dec ; dec\n", "  list p=16f628, r=dec ; dec\n"},
        {"\tLIST\tR=DEC, P = PIC16F84A\r\n", "\tLIST\tR=DEC, P = PIC16F628\r\n"},
        {"#include <p16f84a.inc>\r\n", "#include <p16f628.inc>\r\n"},
        {"  #INCLUDE \"P16F84A.INC\"\n", "  #INCLUDE \"P16F628.INC\"\n"},
        {"; LIST P=16F84A only in a comment\n", "; LIST P=16F84A only in a comment\n"},
        {"#include <macros.inc>\n", "#include <macros.inc>\n"},
        {"  LIST P=12F675\n", "  LIST P=12F675\n"},
        {"start:  goto start ; P=16F84A\n", "start:  goto start ; P=16F84A\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceSourceProcessor(c.before, "16F84A", "16F628"), c.after) << c.before;
    // Several lines change in one text, and a last line without a line ending is kept as it is.
    EXPECT_EQ(ReplaceSourceProcessor("\tLIST P=16F84A\r\n#include <p16f84a.inc>\r\n\tgoto\tmain", "16F84A", "16F628"),
              "\tLIST P=16F628\r\n#include <p16f628.inc>\r\n\tgoto\tmain");
}

// After Project -> Edit changed the processor, the user is asked before the source is changed.
TEST_F(ProjectCommandsTest, ProcessorChangeOffersToUpdateTheSource)
{
    const std::string source = "\tLIST P=16F84A\r\n\t#include <p16f84a.inc>\r\n\tEND\r\n";
    const int f84a = FindProcessor("16F84A");
    const int f628 = FindProcessor("16F628");
    // The project already holds the new processor and the argument is the old one. The return
    // value is the user's answer: No keeps the source and Yes rewrites it, and neither leaves
    // Blink.ASM.new behind.
    for (const bool yes : {false, true}) {
        WriteFile(work + "Blink.ASM", source);
        session->Dirs().project = work;
        session->Dirs().projectName = "Blink";
        session->Project().ProjectType = 0;
        session->Project().ProcType = static_cast<uint8_t>(f628);
        ui.ClearRecords();
        ui.QueueAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        EXPECT_EQ(OfferSourceProcessorUpdate(*session, f84a), yes);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Confirmation);
        EXPECT_EQ(ReadFile(work + "Blink.ASM"),
                  yes ? "\tLIST P=16F628\r\n\t#include <p16f628.inc>\r\n\tEND\r\n" : source);
        EXPECT_FALSE(Exists("Blink.ASM.new"));
    }
    // The same processor, or a source without either line, asks nothing.
    ui.ClearRecords();
    // When the processor is unchanged, or the source has neither line, nothing is asked and false
    // is returned.
    EXPECT_FALSE(OfferSourceProcessorUpdate(*session, f628));
    WriteFile(work + "Blink.ASM", "\tnop\r\n");
    EXPECT_FALSE(OfferSourceProcessorUpdate(*session, f84a));
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace zepa::test
