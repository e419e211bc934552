// The pelminst program: its arguments, its texts and its exit code, against a temporary system
// directory.

#include "ServiceFixture.h"

#include "core/hw/PelmioInstaller.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

namespace zepa::test {
namespace {

struct ProgramRun {
    std::string output;
    int exitCode = -1;
};

class PelminstTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        ASSERT_EQ(CopyProgramFile(kAppDir + pelmio::kFileName, work.File(pelmio::kFileName)), SystemError::Success);
    }

    // Runs pelminst in `directory` with the given arguments (already quoted for the shell).
    ProgramRun Pelminst(const std::string& arguments, const std::string& directory)
    {
        const std::string command = "cd '" + directory + "' && ZEPA_SYSTEM_DIR='" + SystemPath() + "' '" + kAppDir +
                                    "pelminst' " + arguments + " 2>&1";
        ProgramRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[256];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    ProgramRun Pelminst(const std::string& arguments) { return Pelminst(arguments, work.Path()); }

    TempDir work;  // the current directory, holding the driver file
};

constexpr const char* kInstalled = "PELMIo driver installed ok.\n";
constexpr const char* kRemoved = "PELMIo driver removed ok.\n";

TEST_F(PelminstTest, NoArgumentInstallsAndUpperCaseURemoves)
{
    const ProgramRun install = Pelminst("");
    EXPECT_EQ(install.output, kInstalled);
    EXPECT_EQ(install.exitCode, 0);
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_TRUE(Exists(DriverFile()));

    const ProgramRun remove = Pelminst("/U");
    EXPECT_EQ(remove.output, kRemoved);
    EXPECT_EQ(remove.exitCode, 0);
    EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
    EXPECT_FALSE(Exists(DriverFile()));
}

TEST_F(PelminstTest, InstallingTwicePrintsTheTextForAnExistingService)
{
    EXPECT_EQ(Pelminst("").output, kInstalled);
    const ProgramRun again = Pelminst("");
    EXPECT_EQ(again.output, "The specified service already exists.\n");
    EXPECT_EQ(again.exitCode, 0);
}

TEST_F(PelminstTest, SlashUWithAnotherArgumentInstalls)
{
    EXPECT_EQ(Pelminst("/u x").output, kInstalled);
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_EQ(Pelminst("x y").output, "The specified service already exists.\n");
    EXPECT_EQ(Pelminst("/u").output, kRemoved);
}

TEST_F(PelminstTest, RemovingWhenNeverInstalled)
{
    const ProgramRun remove = Pelminst("/u");
    EXPECT_EQ(remove.output, kRemoved);
    EXPECT_EQ(remove.exitCode, 0);
}

TEST_F(PelminstTest, FailuresPrintTheSystemTextAndExitWithZero)
{
    TempDir elsewhere;
    const ProgramRun noFile = Pelminst("", elsewhere.Path());
    EXPECT_EQ(noFile.output, "The system cannot find the file specified.\n");
    EXPECT_EQ(noFile.exitCode, 0);

    ASSERT_EQ(Pelminst("").output, kInstalled);
    ASSERT_EQ(registry.Stop(pelmio::kServiceName), SystemError::Success);
    const ProgramRun stopped = Pelminst("/u");
    EXPECT_EQ(stopped.output, "The service has not been started.\n");
    EXPECT_EQ(stopped.exitCode, 0);
}

}  // namespace
}  // namespace zepa::test
