/*
 * Exercises LoadProject. The project file is named by Dirs().project and Dirs().projectName.
 * LoadProject reads it, applies it to the session and to a FakeShell that records the caption, the
 * equipment label, hide calls, chooser calls and every layout applied. It writes the load report
 * to the console and changes the working directory. A file that cannot be read leads to the
 * reduced chooser, whose answer becomes the LoadOutcome. A ProjectLoadStages object can be set to
 * record the extra stages that run after the settings are applied.
 */
#include "core/platform/Paths.h"
#include "core/session/LoadProject.h"
#include "core/session/ProjectLoadStages.h"
#include "core/session/SessionTexts.h"
#include "core/session/Shutdown.h"
#include "SessionTestSupport.h"

namespace zepa::test {
namespace {

class LoadProjectTest : public SessionTest {
protected:
    // Only the directory and the name are set. Whether the file exists is left for Load to
    // discover.
    void Select(const std::string& directory, const std::string& name)
    {
        session->Dirs().project = directory;
        session->Dirs().projectName = name;
    }
    LoadOutcome Load() { return LoadProject(*session, shell); }
};

TEST_F(LoadProjectTest, LoadsTheProjectAndReportsIt)
{
    const std::string dir = root + "pic/";
    MakeProject(dir, "Blink", ProjectFileText(/*equipment*/ 6, /*procType*/ 17));
    Select(dir, "Blink");
    // The earlier console line, the running state and the NoProject status are set before loading,
    // to show which of them the load keeps and which it resets.
    session->Console().Add("earlier line");
    session->Run().running = true;
    session->Flags().status = StartupStatus::NoProject;

    EXPECT_EQ(Load(), LoadOutcome::Loaded);

    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(shell.hideCalls, 1);
    EXPECT_EQ(shell.caption, "ZEPA: " + dir + "Blink");
    // Equipment value 6 in the file is read as VxUsb, and the shell shows it as "VXUSB".
    EXPECT_EQ(shell.equipmentLabel, "VXUSB");
    EXPECT_EQ(session->Project().Equipment, EquipmentKind::VxUsb);
    EXPECT_EQ(session->Processor().index, 17);
    EXPECT_FALSE(session->Run().running);
    EXPECT_EQ(session->Flags().status, StartupStatus::Normal);
    EXPECT_EQ(session->Dirs().work, dir);
    // Both the session's work directory and the process's current directory move to the project's
    // directory.
    EXPECT_EQ(CurrentDirectory(), dir);
    EXPECT_TRUE(session->ProjectOpen());

    // The report is appended after what the console already held, in this order: selected,
    // equipment, device, loaded.
    const std::deque<std::string> expected = {
        "earlier line",
        "Project selected   : " + dir + "Blink",
        "Equipment          : VXUSB (VX Beta USB Interface)",
        "Device type        : " + ProcessorDisplayName(17),
        "Project loaded     : " + dir + "Blink",
    };
    EXPECT_EQ(session->Console().Lines(), expected);
}

TEST_F(LoadProjectTest, AppliesTheProjectLayout)
{
    MakeProject(work, "P", ProjectFileText() + "[ProjectLayout]\r\nMainLeft=40\r\nConsState=-1\r\n");
    Select(work, "P");
    ASSERT_EQ(Load(), LoadOutcome::Loaded);
    ASSERT_EQ(shell.applied.size(), 1u);
    EXPECT_EQ(shell.applied[0][LayoutWindow::Main].Left, 40);
    // ConsState=-1 in the file is read as kWindowClosed.
    EXPECT_EQ(shell.applied[0][LayoutWindow::Cons].State, kWindowClosed);
    EXPECT_EQ(shell.applied[0], session->Project().Layout);
}

TEST_F(LoadProjectTest, ExampleFallbackAppliesTheBuiltInArrangementForTheScreen)
{
    for (int width : {800, 1024, 1600}) {
        // Each width gets its own Session and FakeShell, so the count of applied layouts starts
        // from zero each time.
        Session narrow(ui, clock, app, work, width);
        FakeShell fresh;
        MakeProject(work, "Example");
        narrow.Dirs().project = work;
        narrow.Dirs().projectName = "Example";
        narrow.Flags().useExampleLayout = true;
        narrow.Options().DefaultLayout = WindowLayout{};
        ASSERT_EQ(LoadProject(narrow, fresh), LoadOutcome::Loaded);
        // With useExampleLayout set and an empty default layout, two layouts are applied. The
        // second is the built-in one for the screen width, and it is also stored as the new
        // default.
        ASSERT_EQ(fresh.applied.size(), 2u) << width;
        EXPECT_EQ(fresh.applied[1], BuiltInLayout(width)) << width;
        EXPECT_EQ(narrow.Options().DefaultLayout, BuiltInLayout(width)) << width;
    }
    EXPECT_NE(BuiltInLayout(800), BuiltInLayout(1024));
}

TEST_F(LoadProjectTest, EmptyNameBecomesNoName)
{
    MakeProject(work, "NoName");
    Select(work, "");
    // An empty name is replaced by "NoName" before the file is looked up.
    EXPECT_EQ(Load(), LoadOutcome::Loaded);
    EXPECT_EQ(session->Dirs().projectName, "NoName");
    EXPECT_EQ(shell.caption, "ZEPA: " + work + "NoName");
}

// A file without its section, a deleted project and a missing directory all end in the same question.
TEST_F(LoadProjectTest, UnreadableProjectLeadsToTheReducedChooser)
{
    MakeProject(work, "Foreign", "[Something else]\r\nKey=1\r\n");
    const std::pair<std::string, std::string> projects[] = {
        {work, "Foreign"}, {work, "Deleted"}, {root + "no/such/dir/", "Gone"}};
    for (const auto& [dir, name] : projects) {
        // The records, the shell counters and the console are cleared, so each project is judged
        // on its own load.
        ui.ClearRecords();
        shell.chooserCalls = 0;
        shell.applied.clear();
        session->Console().Clear();
        Select(dir, name);

        EXPECT_EQ(Load(), LoadOutcome::Terminate) << name;
        ASSERT_EQ(ui.Messages().size(), 1u) << name;
        EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error);
        // The message names the file with ".ZPP" appended to the directory and the name.
        EXPECT_EQ(ui.Messages()[0].text, "Problem while loading project file:\r" + dir + name +
                                             ".ZPP\r\rNow you will be asked to resolve this unpleasant situation...");
        EXPECT_EQ(shell.chooserCalls, 1);
        EXPECT_TRUE(shell.applied.empty());
        EXPECT_FALSE(session->ProjectOpen());
        // Nothing is written to the console when the file cannot be read.
        EXPECT_TRUE(session->Console().Lines().empty());
    }
}

TEST_F(LoadProjectTest, ReducedChooserAnswers)
{
    MakeProject(work, "Foreign", "[Other]\r\n");
    // Each chooser answer maps to one outcome. No choice at all ends the session like Quit.
    const std::pair<ReducedChoice, LoadOutcome> cases[] = {
        {ReducedChoice::OpenProject, LoadOutcome::OpenProjectRequested},
        {ReducedChoice::NewProject, LoadOutcome::NewProjectRequested},
        {ReducedChoice::Quit, LoadOutcome::Terminate},
        {ReducedChoice::None, LoadOutcome::Terminate},
    };
    for (const auto& [choice, outcome] : cases) {
        Select(work, "Foreign");
        shell.choice = choice;
        EXPECT_EQ(Load(), outcome);
    }
}

TEST_F(LoadProjectTest, AFailedLoadForgetsThePreviousProject)
{
    MakeProject(work, "Good", ProjectFileText(4, 17));
    MakeProject(work, "Bad", "[Other]\r\n");
    Select(work, "Good");
    ASSERT_EQ(Load(), LoadOutcome::Loaded);
    Select(work, "Bad");
    ASSERT_EQ(Load(), LoadOutcome::Terminate);
    EXPECT_FALSE(session->ProjectOpen());
    // After the failed load the project holds the defaults, Demo and processor 2, rather than
    // keeping Good's equipment and processor.
    EXPECT_EQ(session->Project().Equipment, EquipmentKind::Demo);
    EXPECT_EQ(session->Project().ProcType, 2);
}

// Records the order in which the stages are called. With failEquipment set, the equipment stage
// marks the start-up as failed through the status, as a failing stage would.
class RecordingStages final : public ProjectLoadStages {
public:
    void LoadDebugInfo(Session& session) override
    {
        calls.push_back("debug");
        session.Console().Add("debug info");
    }
    void StartEquipment(Session& session) override
    {
        calls.push_back("equipment");
        if (failEquipment)
            session.Flags().status = StartupStatus::EquipmentFailed;
    }
    void Release(Session&) override { calls.push_back("release"); }

    std::vector<std::string> calls;
    bool failEquipment = false;
};

TEST_F(LoadProjectTest, StagesRunAfterTheSettingsAndFailuresAreSummed)
{
    RecordingStages stages;
    session->SetLoadStages(&stages);
    MakeProject(work, "P");
    Select(work, "P");
    ASSERT_EQ(Load(), LoadOutcome::Loaded);
    // The debug stage runs before the equipment stage, and Release is not called during a
    // successful load.
    EXPECT_EQ(stages.calls, (std::vector<std::string>{"debug", "equipment"}));
    EXPECT_TRUE(ui.Messages().empty());
    // Index 3 follows the three report lines written before the stages run, so the stages run
    // after the settings are reported.
    EXPECT_EQ(session->Console().Lines()[3], "debug info");

    stages.failEquipment = true;
    // The console is cleared so the second load's lines can be checked from the end.
    session->Console().Clear();
    ASSERT_EQ(Load(), LoadOutcome::Loaded);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.Messages()[0].text, texts::kStartupProblems);
    const auto& lines = session->Console().Lines();
    // The problem notice goes into the console just before the final "Project loaded" line, and it
    // is also shown once as a Warning.
    EXPECT_EQ(lines[lines.size() - 2], texts::kStartupProblems);
    EXPECT_EQ(lines.back(), "Project loaded     : " + work + "P");
}


// A processor number outside the table (a hand-edited or damaged file) is read as PIC16F84A, and the user
// is told; 0 (not yet known, taken from the debug file) stays.
TEST_F(LoadProjectTest, ProcessorOutsideTheTableReadsAsTheDefaultWithAMessage)
{
    struct Case {
        int procType;
        int expected;
        bool told;
    };
    // Processor 200 and processor 60 are outside the table and are read as 2 with a warning. 0 is
    // kept without one, and 17 is valid. Each pass overwrites the same "Odd" project file.
    for (const Case c : {Case{200, 2, true}, Case{60, 2, true}, Case{0, 0, false}, Case{17, 17, false}}) {
        ui.ClearRecords();
        MakeProject(work, "Odd", ProjectFileText(0, c.procType));
        Select(work, "Odd");
        EXPECT_EQ(Load(), LoadOutcome::Loaded) << c.procType;
        EXPECT_EQ(session->Project().ProcType, c.expected) << c.procType;
        EXPECT_EQ(session->Processor().index, c.expected) << c.procType;
        if (c.told) {
            ASSERT_EQ(ui.Messages().size(), 1u) << c.procType;
            EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Warning);
            EXPECT_EQ(ui.Messages()[0].text, texts::UnknownProjectProcessor(c.procType));
        } else {
            EXPECT_TRUE(ui.Messages().empty()) << c.procType;
        }
    }
}

// A project file named "Low.zpp" is read, and saving writes that same file instead of a second "Low.ZPP".
TEST_F(LoadProjectTest, LowerCaseProjectFileIsReadAndSavedInPlace)
{
    WriteFile(work + "Low.zpp", ProjectFileText(6, 17));
    Select(work, "Low");
    EXPECT_EQ(Load(), LoadOutcome::Loaded);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(session->Project().Equipment, EquipmentKind::VxUsb);
    EXPECT_EQ(session->Processor().index, 17);
    // Shutdown saves the open project, and it must write to the lower-case file that was read.
    Shutdown(*session, shell);
    EXPECT_FALSE(std::filesystem::exists(work + "Low.ZPP"));
    // Signature= appears in Low.zpp after saving, so the save went to that existing file and no
    // "Low.ZPP" was added.
    EXPECT_NE(ReadFile(work + "Low.zpp").find("Signature="), std::string::npos);
}

}  // namespace
}  // namespace zepa::test
