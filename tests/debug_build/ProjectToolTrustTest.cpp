// A project made by someone else names its own language tool: loading it (and building it) runs that
// program only after the user confirmed exactly that program and command line for that project, and
// the confirmation lives in the user's trust file, not in the project.

#include "BuildTestSupport.h"

#include "core/debug/SessionBuilder.h"
#include "core/platform/IniFile.h"
#include "core/platform/Paths.h"
#include "core/session/LoadProject.h"
#include "core/session/ProjectDebugInfo.h"
#include "core/session/ProjectLoadStages.h"
#include "core/session/ProjectShell.h"
#include "core/session/Session.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

// Checks that a project's language tool runs only after the user confirms that exact program and
// command line, and that the answer is kept in the user's trust file. The fixture points a Session
// at a temporary project directory and at a separate configuration directory that holds trust.ini.
// BuildingStages route the debug-info stage of LoadProject into a real SessionBuilder backed by
// PosixProcess, so a confirmed tool really runs /bin/sh. QuietShell stubs every window call and
// answers the reduced chooser with Quit. Each tool touches a marker in a third directory, so
// whether it ran is read from the marker's existence, and the count of Confirmation messages shows
// how often the user was asked.
class QuietShell final : public ProjectShell {
public:
    void HideDebugWindows() override {}
    void SetMainCaption(const std::string&) override {}
    void ApplyLayout(const WindowLayout&) override {}
    WindowLayout CollectLayout() override { return {}; }
    void SetEquipmentLabel(const std::string&) override {}
    ReducedChoice ShowReducedChooser() override { return ReducedChoice::Quit; }
};

// zepa's load: the debug file, built when it cannot be used; no equipment.
class BuildingStages final : public ProjectLoadStages {
public:
    // Holds the builder by reference, so the builder must outlive these stages; in the fixture
    // builder_ is declared before stages_.
    explicit BuildingStages(SessionBuilder& builder) : builder_(builder) {}
    // Passing the builder lets a project without a usable debug file reach the build, and with it
    // the language tool, while it loads.
    void LoadDebugInfo(Session& session) override { LoadProjectDebugInfo(session, &builder_); }
    // Equipment start and release do nothing, so a load touches no hardware.
    void StartEquipment(Session&) override {}
    void Release(Session&) override {}

private:
    SessionBuilder& builder_;
};

// A COD project without its debug file, whose language tool is a shell told to create `marker`.
std::string SharedProject(const std::string& marker, const std::string& extra = "")
{
    // CRLF lines as in a project file. ProjectType=1 with BldLngToolUse=1 makes the builder use
    // the named executable, here /bin/sh with the command line -c "touch <marker>". The extra text
    // is appended after the command line, so a caller can add more [Software] keys.
    return "[ZEPA Project]\r\nProjectType=1\r\n[Hardware]\r\nEquipment=0x00000000\r\nProcType=0x00000002\r\n"
           "[Software]\r\nBldLngToolUse=1\r\nBldLngExecutable=/bin/sh\r\nBldLngCmdLine=-c \"touch " +
           marker + "\"\r\n" + extra;
}

class ProjectToolTrustTest : public ::testing::Test {
protected:
    ProjectToolTrustTest()
    {
        // Directory plus name makes the session load <project_>/Shared.ZPP.
        session_.Dirs().project = project_.Path();
        session_.Dirs().projectName = "Shared";
        session_.SetLoadStages(&stages_);
        // The trust file lives under config_, apart from project_, so the tests can show that the
        // project directory holds no confirmation.
        session_.Trust().SetStoreFile(config_.Path() + "zepa/trust.ini");
    }

    LoadOutcome Load() { return LoadProject(session_, shell_); }
    std::vector<std::string> Questions() const { return ui_.MessageTexts(MsgKind::Confirmation); }

    TempDir project_;
    TempDir config_;
    TempDir elsewhere_;
    // Members initialise in declaration order, so this relies on elsewhere_ being declared above
    // it. The marker sits outside both the project and the config directory.
    const std::string marker_ = elsewhere_.Path() + "ran";
    ScriptedUi ui_;
    FakeClock clock_;
    // Declared after ui_ and clock_ so both exist when the session is built; host_, builder_ and
    // stages_ follow because each uses the member before it.
    Session session_{ui_, clock_, ZEPA_APP_DIR, project_.Path(), 1280};
    RecordingHost host_{session_.Console()};
    PosixProcess process_;
    SessionBuilder builder_{process_, host_};
    BuildingStages stages_{builder_};
    QuietShell shell_;
};

// A No at load leaves the marker absent, writes no trust file and ends the build as NotConfirmed.
// The refusal is not stored, so a later explicit build asks once more.
TEST_F(ProjectToolTrustTest, DeclinedToolRunsNothingAtLoadAndIsNotAskedTwice)
{
    project_.Write("Shared.ZPP", SharedProject(marker_));
    ui_.QueueAnswer(MsgAnswer::No);

    EXPECT_EQ(Load(), LoadOutcome::Loaded);

    EXPECT_FALSE(Exists(marker_));
    ASSERT_EQ(Questions().size(), 1u);  // at load; the build that follows keeps the answer
    // The question quotes the executable and gives the command line as written, for example
    // "/bin/sh" -c "touch <elsewhere>/ran".
    EXPECT_NE(Questions()[0].find("\"/bin/sh\" -c \"touch " + marker_ + "\""), std::string::npos);
    EXPECT_EQ(builder_.LastOutcome().end, BuildEnd::NotConfirmed);
    // A refusal writes nothing: the trust file is not even created.
    EXPECT_FALSE(Exists(config_.Path() + "zepa/trust.ini"));

    // A later Project -> Build asks again, and a No still runs nothing.
    ui_.QueueAnswer(MsgAnswer::No);
    // An explicit build outside of loading must raise the question on its own.
    builder_.BuildProject(session_);
    EXPECT_EQ(Questions().size(), 2u);
    EXPECT_FALSE(Exists(marker_));
}

// A Yes runs the tool and stores one section holding project, executable and command line. A
// second Session with its own UI, host, builder and stages, but the same trust file, then loads
// without asking.
TEST_F(ProjectToolTrustTest, ConfirmedToolRunsAndIsRememberedForThatExactCommand)
{
    project_.Write("Shared.ZPP", SharedProject(marker_));
    ui_.QueueAnswer(MsgAnswer::Yes);
    ASSERT_EQ(Load(), LoadOutcome::Loaded);
    EXPECT_TRUE(Exists(marker_));
    EXPECT_EQ(Questions().size(), 1u);

    IniFile trust;
    ASSERT_EQ(trust.Load(config_.Path() + "zepa/trust.ini"), IniLoadResult::Ok);
    ASSERT_EQ(trust.SectionNames().size(), 1u);
    // The section's name is not checked; only its keys matter.
    const std::string section = trust.SectionNames()[0];
    // The Project key is the full path of the .ZPP file, not just its directory.
    EXPECT_EQ(trust.ReadString(section, "Project", ""), project_.Path() + "Shared.ZPP");
    EXPECT_EQ(trust.ReadString(section, "Executable", ""), "/bin/sh");
    EXPECT_EQ(trust.ReadString(section, "CommandLine", ""), "-c \"touch " + marker_ + "\"");

    // Another session of the same user: no question, the tool runs.
    std::remove(marker_.c_str());
    // Only clock_, process_, shell_ and the trust file are shared with the first session, so the
    // missing question can only come from the stored trust.
    ScriptedUi otherUi;
    Session other(otherUi, clock_, ZEPA_APP_DIR, project_.Path(), 1280);
    other.Dirs().project = project_.Path();
    other.Dirs().projectName = "Shared";
    other.Trust().SetStoreFile(config_.Path() + "zepa/trust.ini");
    RecordingHost otherHost(other.Console());
    SessionBuilder otherBuilder(process_, otherHost);
    BuildingStages otherStages(otherBuilder);
    other.SetLoadStages(&otherStages);
    ASSERT_EQ(LoadProject(other, shell_), LoadOutcome::Loaded);
    EXPECT_TRUE(otherUi.MessageTexts(MsgKind::Confirmation).empty());
    EXPECT_TRUE(Exists(marker_));
}

// After one Yes, each case changes a single thing: the command line, an added control file, or the
// project name. Each must raise a new question, which is answered No.
TEST_F(ProjectToolTrustTest, AnyChangeToWhatWouldRunAsksAgain)
{
    project_.Write("Shared.ZPP", SharedProject(marker_));
    ui_.QueueAnswer(MsgAnswer::Yes);
    ASSERT_EQ(Load(), LoadOutcome::Loaded);
    ASSERT_EQ(Questions().size(), 1u);

    struct Case {
        const char* what;
        std::string zpp;
        std::string projectName;
    };
    // A different marker, so a run of the changed command would leave a file of its own.
    const std::string other = elsewhere_.Path() + "other";
    const std::vector<Case> cases = {
        {"command line", SharedProject(other), "Shared"},
        {"control file", SharedProject(marker_, "BldLngCtrlFileUse=1\r\nBldLngCtrlFile=x.ctl\r\nBldLngLineNum=0\r\n"
                                                "BldLngLines000=rm -rf ~\r\n"),
         "Shared"},
        {"project", SharedProject(marker_), "Copy"},
    };
    // Counting starts from the one question asked by the first load.
    std::size_t asked = Questions().size();
    for (const Case& c : cases) {
        project_.Write(c.projectName + ".ZPP", c.zpp);
        // The Copy case writes Copy.ZPP and loads it, so the same executable and command line
        // under another project path count as new.
        session_.Dirs().projectName = c.projectName;
        ui_.QueueAnswer(MsgAnswer::No);
        ASSERT_EQ(Load(), LoadOutcome::Loaded) << c.what;
        EXPECT_EQ(Questions().size(), ++asked) << c.what;
    }
    // Every changed case was declined, so neither the new command's marker nor the control file
    // named in the project may exist.
    EXPECT_FALSE(Exists(other));
    EXPECT_FALSE(Exists(project_.Path() + "x.ctl"));
}

// Nothing is asked when the project type is 0, when BldLngToolUse=0, or when the executable is the
// assembler under ZEPA_APP_DIR. Shared.ASM is written so the own-assembler case has a source to
// build, and the marker must stay absent across all three cases.
TEST_F(ProjectToolTrustTest, OwnAssemblerAndProjectsWithoutToolAskNothing)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"ASM project", "[ZEPA Project]\r\nProjectType=0\r\n[Software]\r\nBldLngToolUse=1\r\n"
                        "BldLngExecutable=/bin/sh\r\nBldLngCmdLine=-c \"touch " + marker_ + "\"\r\n"},
        {"tool not used", "[ZEPA Project]\r\nProjectType=1\r\n[Software]\r\nBldLngToolUse=0\r\n"
                          "BldLngExecutable=/bin/sh\r\nBldLngCmdLine=-c \"touch " + marker_ + "\"\r\n"},
        {"own assembler", "[ZEPA Project]\r\nProjectType=1\r\n[Software]\r\nBldLngToolUse=1\r\n"
                          "BldLngExecutable=" + std::string(ZEPA_APP_DIR) + "Asm/MPASMWIN\r\nBldLngCmdLine=Shared.ASM\r\n"},
    };
    project_.Write("Shared.ASM", kSmallProgram);
    for (const auto& [what, zpp] : cases) {
        project_.Write("Shared.ZPP", zpp);
        ASSERT_EQ(Load(), LoadOutcome::Loaded) << what;
        EXPECT_TRUE(Questions().empty()) << what;
    }
    EXPECT_FALSE(Exists(marker_));
}

// DefaultFile uses XDG_CONFIG_HOME when it is set, otherwise HOME plus .config. The HOME branch is
// checked only when HOME is an absolute path. The old XDG value is copied into a string before
// setenv and restored at the end, and it stays unset if it was unset.
TEST(ToolTrustStoreTest, LivesInTheUsersConfigurationDirectory)
{
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = savedXdg ? savedXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/home/u/conf", 1);
    EXPECT_EQ(ToolTrustStore::DefaultFile(), "/home/u/conf/zepa/trust.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        EXPECT_EQ(ToolTrustStore::DefaultFile(), WithTrailingSlash(home) + ".config/zepa/trust.ini");
    }
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace zepa::test
