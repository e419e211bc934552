// Starting programs without a shell: argument lists arrive unchanged, the working directory is the
// one asked for, exit codes come back, and programs that do not exist fail at once.

#include "BuildTestSupport.h"

#include "core/platform/Clock.h"
#include "core/platform/Process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zepa::test {
namespace {

// Polls until the program has ended; the programs here end at once, the bound only stops a hang.
std::optional<int> WaitForExit(RunningProcess& process)
{
    for (long polls = 0; polls < 100000000; ++polls) {
        if (auto code = process.ExitCode())
            return code;
    }
    return std::nullopt;
}

TEST(PosixProcessTest, ArgumentsReachTheProgramUnchangedInItsWorkingDirectory)
{
    TempDir dir;
    PosixProcess process;
    // The script writes its working directory and each argument on a line of its own.
    const std::string tricky = "two words; $HOME `x` \"q\" *";
    ProcessStart start = process.Start(ProcessCommand{
        "/bin/sh", {"-c", "pwd > out.txt; for a in \"$@\"; do printf '%s\\n' \"$a\" >> out.txt; done", "sh", tricky, ""},
        dir.Path(), {}});
    ASSERT_TRUE(start.process) << start.error;
    EXPECT_EQ(WaitForExit(*start.process), 0);
    std::string expectedDir = dir.Path();
    expectedDir.pop_back();
    EXPECT_EQ(ReadFile(dir.Path() + "out.txt"), expectedDir + "\n" + tricky + "\n\n");
}

TEST(PosixProcessTest, ExitCodesAndSignals)
{
    PosixProcess process;
    ProcessStart three = process.Start(ProcessCommand{"sh", {"-c", "exit 3"}, {}, {}});  // found in PATH
    ASSERT_TRUE(three.process);
    EXPECT_EQ(WaitForExit(*three.process), 3);
    EXPECT_EQ(three.process->ExitCode(), 3);  // asked again: the same answer

    ProcessStart killed = process.Start(ProcessCommand{"/bin/sh", {"-c", "kill -9 $$"}, {}, {}});
    ASSERT_TRUE(killed.process);
    EXPECT_EQ(WaitForExit(*killed.process), 128 + 9);
}

TEST(PosixProcessTest, StandardInputIsEmpty)
{
    // cat reading a terminal or pipe would never end; it must see end-of-file at once.
    PosixProcess process;
    ProcessStart start = process.Start(ProcessCommand{"/bin/cat", {}, {}, {}});
    ASSERT_TRUE(start.process);
    EXPECT_EQ(WaitForExit(*start.process), 0);
}

TEST(PosixProcessTest, RelativeProgramIsTakenFromTheWorkingDirectory)
{
    TempDir dir;
    dir.Write("tool.sh", "#!/bin/sh\necho ran > ran.txt\n");
    ASSERT_EQ(::chmod((dir.Path() + "tool.sh").c_str(), 0755), 0);
    PosixProcess process;
    ProcessStart start = process.Start(ProcessCommand{"./tool.sh", {}, dir.Path(), {}});
    ASSERT_TRUE(start.process) << start.error;
    EXPECT_EQ(WaitForExit(*start.process), 0);
    EXPECT_EQ(ReadFile(dir.Path() + "ran.txt"), "ran\n");
}

TEST(PosixProcessTest, FailuresToStartGiveTheSystemText)
{
    TempDir dir;
    dir.Write("data.txt", "not a program\n");
    PosixProcess process;
    const struct {
        ProcessCommand command;
        const char* error;
    } cases[] = {
        {{dir.Path() + "missing", {}, {}, {}}, "No such file or directory"},
        {{"zepa-no-such-program", {}, {}, {}}, "No such file or directory"},
        {{dir.Path() + "data.txt", {}, {}, {}}, "Permission denied"},
        {{"", {}, {}, {}}, "No such file or directory"},
    };
    for (const auto& c : cases) {
        ProcessStart start = process.Start(c.command);
        EXPECT_FALSE(start.process) << c.command.program;
        EXPECT_EQ(start.error, c.error) << c.command.program;
    }
    ProcessStart noDirectory = process.Start(ProcessCommand{"/bin/true", {}, dir.Path() + "gone/", {}});
    EXPECT_FALSE(noDirectory.process);
    EXPECT_NE(noDirectory.error.find("gone"), std::string::npos) << noDirectory.error;
}

TEST(FakeProcessTest, RecordsCommandsAndPlaysScripts)
{
    FakeProcess process;
    FakeProcess::Script slow;
    slow.exitCode = 7;
    slow.pollsUntilExit = 2;
    process.Queue(slow);
    FakeProcess::Script refused;
    refused.startError = "Permission denied";
    process.Queue(refused);

    ProcessStart first = process.Start(ProcessCommand{"a", {"1"}, "/d/", {}});
    ASSERT_TRUE(first.process);
    EXPECT_FALSE(first.process->ExitCode());
    EXPECT_FALSE(first.process->ExitCode());
    EXPECT_EQ(first.process->ExitCode(), 7);
    EXPECT_EQ(process.Start(ProcessCommand{"b", {}, {}, {}}).error, "Permission denied");
    ProcessStart third = process.Start(ProcessCommand{"c", {}, {}, {}});  // unscripted: ends at once
    EXPECT_EQ(third.process->ExitCode(), 0);
    EXPECT_EQ(process.Started().size(), 3u);
    EXPECT_EQ(process.Polls(), 4);
}

}  // namespace
}  // namespace zepa::test
