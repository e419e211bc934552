// What a build may do to the machine: files it writes stay in the project directory, a tool that never
// ends can be ended (with everything it started), and a failure that is not the source's says so.

#include "BuildTestSupport.h"

#include "core/debug/BuildCommand.h"
#include "core/debug/BuildTexts.h"
#include "core/platform/Paths.h"
#include "core/settings/LanguageTool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zepa::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A process that exists and has not ended (a killed one that nobody collected yet counts as ended).
bool Alive(pid_t pid)
{
    // Signal 0 is not delivered. kill only reports whether the process exists and may be
    // signalled, and any failure counts as not alive.
    if (::kill(pid, 0) != 0)
        return false;
    // In /proc/<pid>/stat the state letter follows the ")" that closes the command name, after one
    // space. rfind copes with names that themselves contain ")".
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    // "Z" marks a zombie, a process that has ended but not been collected, so it counts as dead. A
    // stat line that cannot be read, or one that is too short, counts as alive, because kill
    // already succeeded.
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

pid_t PidFrom(const std::string& path)
{
    const std::string text = ReadFile(path);
    // Empty text gives pid 0, which the callers' ASSERT_GT rejects. Text that is not a number
    // makes std::stol throw.
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

TEST(PathInsideDirectoryTest, AsWrittenAndAsTheFileSystemResolvesIt)
{
    TempDir project;
    TempDir outside;
    // "away" links to the outside directory, "link.ctl" is a link to an outside file that does not
    // exist, and "near" links to "sub" inside the project.
    fs::create_directory(project.Path() + "sub");
    fs::create_directory_symlink(outside.Path(), project.Path() + "away");
    fs::create_symlink(outside.Path() + "target", project.Path() + "link.ctl");
    fs::create_directory_symlink(project.Path() + "sub", project.Path() + "near");
    struct Case {
        std::string path;
        bool inside;
    };
    // A path counts as inside only when both its written form and its resolved form stay in the
    // project. "new/dir" may not exist yet. "away/../x.ctl" is refused because the filesystem
    // applies ".." after following the link, which lands beside the outside directory. "" and "."
    // name no file inside.
    const std::vector<Case> cases = {
        {"x.ctl", true},
        {"sub/x.ctl", true},
        {"sub/../x.ctl", true},
        {"new/dir/x.ctl", true},
        {"near/x.ctl", true},
        {project.Path() + "x.ctl", true},
        {"../x.ctl", false},
        {"../../x", false},
        {"sub/../../x", false},
        {"/tmp/x", false},
        {outside.Path() + "x", false},
        {"away/x.ctl", false},
        {"away/../x.ctl", false},
        {"link.ctl", false},
        {"new/../../x", false},
        {"", false},
        {".", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathInsideDirectory(c.path, project.Path()), c.inside) << c.path;
}

// Each test gets its own project directory holding Blink.ASM, plus a separate outside directory.
class BuildSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { dir_.Write("Blink.ASM", kSmallProgram); }

    void UseTool(const std::string& executable, const std::string& arguments)
    {
        // Switches the build to project type 1 with the language tool on, so Run starts the given
        // executable with the given arguments.
        bench_.project.ProjectType = 1;
        bench_.project.BldLngToolUse = true;
        bench_.project.BldLngExecutable = executable;
        bench_.project.BldLngCmdLine = arguments;
    }

    TempDir dir_;
    TempDir outside_;
    // bench_ is built from dir_.Path(), so it must stay declared after dir_: members are
    // initialised in declaration order.
    BuildBench bench_{dir_.Path(), "Blink"};
    FakeProcess process_;
};

TEST_F(BuildSafetyTest, ControlFileOutsideTheProjectIsRefusedAndNothingRuns)
{
    fs::create_directory_symlink(outside_.Path(), dir_.Path() + "away");
    // planted.ctl links to a victim file holding "keep". If that content survives, nothing wrote
    // through the link.
    fs::create_symlink(outside_.Path() + "victim", dir_.Path() + "planted.ctl");
    WriteFile(outside_.Path() + "victim", "keep");
    // The names escape in different ways: lexically, as an absolute path, through a directory
    // link, through a file link, and by climbing out of "sub".
    const std::vector<std::string> names = {"../make.ctl", outside_.Path() + "make.ctl", "away/make.ctl",
                                            "planted.ctl", "sub/../../make.ctl"};
    for (const std::string& name : names) {
        // A fresh bench and process for each name keep the messages, started processes and host
        // calls separate from case to case.
        BuildBench bench(dir_.Path(), "Blink");
        bench.project.ProjectType = 1;
        bench.project.BldLngToolUse = true;
        bench.project.BldLngExecutable = "tool";
        bench.project.BldLngCtrlFileUse = true;
        bench.project.BldLngCtrlFile = name;
        StoreControlFileLines(bench.project, {"payload"});
        FakeProcess process;
        const BuildOutcome outcome = bench.Run(process);

        EXPECT_EQ(outcome.end, BuildEnd::OutsideProject) << name;
        EXPECT_TRUE(process.Started().empty()) << name;
        // The refusal message quotes the name exactly as it was written in the project.
        EXPECT_EQ(bench.ui.MessageTexts(MsgKind::Error), Lines{build_texts::kControlFileOutside + name}) << name;
        EXPECT_EQ(bench.host.calls.back(), "ResumePolling") << name;
    }
    EXPECT_FALSE(Exists(outside_.Path() + "make.ctl"));
    EXPECT_EQ(ReadFile(outside_.Path() + "victim"), "keep");
    // FullPath resolves "../make.ctl" against the project directory, which is where a file would
    // have appeared if the refusal had failed.
    EXPECT_FALSE(Exists(FullPath("../make.ctl", dir_.Path())));

    // Even asked directly, the writer does not follow a link planted in the project.
    ProjectSettings settings;
    settings.BldLngCtrlFile = "planted.ctl";
    StoreControlFileLines(settings, {"payload"});
    EXPECT_FALSE(WriteControlFile(settings, dir_.Path()));
    EXPECT_EQ(ReadFile(outside_.Path() + "victim"), "keep");
}

TEST_F(BuildSafetyTest, ControlFileInsideTheProjectIsWrittenAsBefore)
{
    UseTool("tool", "");
    bench_.project.BldLngCtrlFileUse = true;
    // An absolute name that lies inside the project is accepted and written with CR LF, and the
    // tool then starts once.
    bench_.project.BldLngCtrlFile = dir_.Path() + "Blink_build.BAT";  // as "Set Defaults" names it
    StoreControlFileLines(bench_.project, {"@echo off"});
    bench_.Run(process_);
    EXPECT_EQ(ReadFile(dir_.Path() + "Blink_build.BAT"), "@echo off\r\n");
    EXPECT_EQ(process_.Started().size(), 1u);
}

TEST_F(BuildSafetyTest, AssemblerSwitchesNamingFilesOutsideAreRefused)
{
    fs::create_directory_symlink(outside_.Path(), dir_.Path() + "away");
    // The list covers the list, error, cross-reference and object switches, in slash and dash
    // form, in lower case, through a link, and in quotes with a space.
    const std::vector<std::string> refused = {"/L/tmp/x",   "/E../../x",    "/X../x.xrf",
                                              "-O" + outside_.Path() + "x.o", "/Laway/x.lst", "/e\"../a b\""};
    for (const std::string& option : refused) {
        BuildBench bench(dir_.Path(), "Blink");
        bench.project.BuildOptMpAsm = " /X+ /C- /P /Q " + option;
        FakeProcess process;
        const BuildOutcome outcome = bench.Run(process);
        EXPECT_EQ(outcome.end, BuildEnd::OutsideProject) << option;
        EXPECT_TRUE(process.Started().empty()) << option;
        ASSERT_EQ(bench.ui.MessageTexts(MsgKind::Error).size(), 1u) << option;
        // Exactly one error is raised, beginning with kSwitchOutside.
        EXPECT_EQ(bench.ui.MessageTexts(MsgKind::Error)[0].rfind(build_texts::kSwitchOutside, 0), 0u) << option;
    }

    // The same switches on the application's own assembler as a COD project's tool.
    BuildBench tool(dir_.Path(), "Blink");
    tool.project.ProjectType = 1;
    tool.project.BldLngToolUse = true;
    tool.project.BldLngExecutable = std::string(ZEPA_APP_DIR) + "Asm/MPASMWIN";
    // The switch sits in the tool's command line rather than in BuildOptMpAsm, and it is still
    // found.
    tool.project.BldLngCmdLine = "Blink.ASM /Q /L/tmp/x";
    tool.trust.SetMode(ToolTrustMode::Refuse);  // its own assembler needs no confirmation
    FakeProcess process;
    EXPECT_EQ(tool.Run(process).end, BuildEnd::OutsideProject);
    EXPECT_TRUE(process.Started().empty());
}

TEST_F(BuildSafetyTest, OutputSwitchesInsideTheProjectStillWork)
{
    // /E+, /X- and /O- are on/off flags, not file names. The others name files inside the project,
    // "sub/x" among them. nullopt means no switch names a file outside.
    const std::vector<std::string> allowed = {"/Lout.lst", "/E+", "/X-", "/O-", "/L" + dir_.Path() + "b.lst", "/Lsub/x"};
    for (const std::string& option : allowed)
        EXPECT_EQ(SwitchOutsideDirectory(" /X+ /Q " + option, dir_.Path()), std::nullopt) << option;

    // Through the real assembler front end: the listing lands where the switch says, in the project.
    BuildBench bench(dir_.Path(), "Blink");
    bench.project.BuildOptMpAsm = " /X+ /C- /P /Q /Lother.lst";
    PosixProcess process;
    EXPECT_EQ(bench.Run(process).cod, CodResult::Read);
    EXPECT_TRUE(Exists(dir_.Path() + "other.lst"));
}

TEST_F(BuildSafetyTest, EscEndsAHungToolAndWhatItStarted)
{
    // A "make" that starts a compiler which never ends, and waits for it.
    UseTool("/bin/sh", "-c \"sleep 1000 & echo $! > child.pid; echo $$ > tool.pid; wait\"");
    // host.stop plays the role of Esc. It turns true only once tool.pid is non-empty, which the
    // script writes after child.pid, so both pids are known before the stop.
    bench_.host.stop = [this] { return Exists(dir_.Path() + "tool.pid") && !ReadFile(dir_.Path() + "tool.pid").empty(); };
    PosixProcess process;
    const BuildOutcome outcome = bench_.Run(process);

    EXPECT_EQ(outcome.end, BuildEnd::Stopped);
    const pid_t tool = PidFrom(dir_.Path() + "tool.pid");
    const pid_t child = PidFrom(dir_.Path() + "child.pid");
    ASSERT_GT(tool, 0);
    ASSERT_GT(child, 0);
    // The tool must be dead right away. The child is given up to about one second, in 1 ms steps.
    EXPECT_FALSE(Alive(tool));
    for (int i = 0; i < 1000 && Alive(child); ++i)
        ::usleep(1000);  // the signal is sent; the child's end is the kernel's to finish
    EXPECT_FALSE(Alive(child));
    EXPECT_TRUE(bench_.HasLine(build_texts::kToolStopped));
    EXPECT_FALSE(bench_.host.toolRunning);
    EXPECT_EQ(bench_.host.calls.back(), "ResumePolling");
    // A stopped build leaves no valid debug info.
    EXPECT_FALSE(bench_.debugInfoValid);
}

TEST_F(BuildSafetyTest, TimeOutEndsATool)
{
    UseTool("tool", "");
    bench_.toolTimeoutMs = 30'000;
    // The fake process never ends, so only the 30 s time-out can end the build. This must kill the
    // process exactly once and sleep at least the whole time-out on the bench clock.
    FakeProcess::Script script;
    script.neverEnds = true;
    process_.Queue(script);
    const BuildOutcome outcome = bench_.Run(process_);

    EXPECT_EQ(outcome.end, BuildEnd::Stopped);
    EXPECT_EQ(process_.Kills(), 1);
    EXPECT_EQ(bench_.ui.MessageTexts(MsgKind::Error), Lines{build_texts::kToolTimedOut + outcome.commandLine});
    EXPECT_GE(bench_.clock.TotalSlept(), 30'000u);
    EXPECT_EQ(bench_.host.calls.back(), "ResumePolling");
}

// Restores an environment variable at the end of a test.
class ScopedEnv {
public:
    // Any previous value is saved before the variable is overwritten. The final 1 tells setenv to
    // replace an existing value.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts the saved value back, or removes the variable if it was not set before.
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copies are deleted so that the restore runs only once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. The callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(BuildSafetyTest, HungAssemblerIsEndedByTheFrontEndsTimeOut)
{
    // A gpasm that never ends, behind the real front end, with a time-out of one second.
    dir_.Write("hang.sh", "#!/bin/sh\necho $$ > " + dir_.Path() + "gpasm.pid\nexec sleep 1000\n");
    // The script is run directly as the assembler, so it needs its execute bits.
    ASSERT_EQ(::chmod((dir_.Path() + "hang.sh").c_str(), 0755), 0);
    ScopedEnv gpasm("ZEPA_GPASM", dir_.Path() + "hang.sh");
    ScopedEnv timeout("ZEPA_ASM_TIMEOUT", "1");
    PosixProcess process;
    const BuildOutcome outcome = bench_.Run(process);

    // This is AssemblerFailed, not AssemblyErrors: the failure lies with the assembler, not the
    // source. The message reports the one-second limit set through ZEPA_ASM_TIMEOUT.
    EXPECT_EQ(outcome.end, BuildEnd::AssemblerFailed);
    const Lines errors = bench_.ui.MessageTexts(MsgKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(build_texts::kAssemblerFailed, 0), 0u) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "did not finish within 1 s")) << errors[0];
    const pid_t hung = PidFrom(dir_.Path() + "gpasm.pid");
    ASSERT_GT(hung, 0);
    EXPECT_FALSE(Alive(hung));
}

TEST_F(BuildSafetyTest, MissingGpasmIsNamedNotTheSource)
{
    ScopedEnv gpasm("ZEPA_GPASM", "/nonexistent/gpasm");
    PosixProcess process;
    const BuildOutcome outcome = bench_.Run(process);

    EXPECT_EQ(outcome.end, BuildEnd::AssemblerFailed);
    const Lines errors = bench_.ui.MessageTexts(MsgKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(build_texts::kAssemblerFailed, 0), 0u) << errors[0];
    // The message names the missing assembler path with the system error text. Nothing asks for
    // the source to be corrected, and no errors-found line reaches the console.
    EXPECT_TRUE(Contains(errors[0], "Cannot run the assembler /nonexistent/gpasm: No such file or directory"))
        << errors[0];
    EXPECT_FALSE(Contains(errors[0], "correct the source code"));
    EXPECT_FALSE(bench_.HasLine("ERRORS FOUND DURING ASSEMBLY!"));
}

TEST_F(BuildSafetyTest, ReadOnlyProjectDirectoryIsNamedNotTheSource)
{
    // The superuser ignores directory permissions, so the test would prove nothing and is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only directories";
    // 0555 takes away write permission, so the build cannot create its output files.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
    PosixProcess process;
    const BuildOutcome outcome = bench_.Run(process);
    ::chmod(dir_.Path().c_str(), 0755);

    // Write permission was given back before any check, so a failing ASSERT below cannot leave the
    // directory read-only for its removal.
    EXPECT_EQ(outcome.end, BuildEnd::AssemblerFailed);
    const Lines errors = bench_.ui.MessageTexts(MsgKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "Permission denied")) << errors[0];
    EXPECT_FALSE(Contains(errors[0], "correct the source code"));
}

}  // namespace
}  // namespace zepa::test
