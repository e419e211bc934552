// The project menu's open and delete steps and the start-up chooser's answers, on real files in a
// temporary installation.

#include "core/platform/Paths.h"
#include "core/session/ProjectCommands.h"
#include "SessionTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace zepa::test {
namespace {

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

    EXPECT_EQ(ApplyStartChoice(*session, 4), StartChoice::Quit);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Information), std::vector<std::string>{"See you later..."});
}

}  // namespace
}  // namespace zepa::test
