// zepa-run on a project someone else made: its own language tool runs only with --trust, and a build
// tool that does not end is ended after --build-timeout.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <signal.h>

namespace zepa::run::test {
namespace {

namespace fs = std::filesystem;

// True when part occurs anywhere in text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Under a randomly named root, each test gets a project directory, an app directory with the
// default ZEPA.INI and symlinks to the shipped subdirectories, and a config directory.
// XDG_CONFIG_HOME points to that config directory for the duration of the test.
class ZepaRunTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // The random number in the name keeps runs that share the temporary directory apart.
        root_ = fs::temp_directory_path() / ("zepa_run_trust_" + std::to_string(random()));
        project_ = root_ / "shared";
        app_ = root_ / "app";
        config_ = root_ / "config";
        fs::create_directories(project_);
        fs::create_directories(app_);
        fs::create_directories(config_);
        const fs::path shipped = fs::path(ZEPA_APP_DIR);
        fs::copy_file(fs::path(ZEPA_SOURCE_DIR) / "share/ZEPA.INI.default", app_ / "ZEPA.INI");
        for (const char* name : {"Asm", "Hardware", "Info", "Projects", "Template"})
            fs::create_directory_symlink(shipped / name, app_ / name);
        // The user's own trust file is no business of these runs.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfig_ = old;
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }

    // Restores XDG_CONFIG_HOME exactly as it was, unsetting it when it was absent, so later tests
    // in the process see the original environment.
    void TearDown() override
    {
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // A COD project without its debug file whose language tool is a shell running `script`.
    void WriteProject(const std::string& script)
    {
        // Writes the lines with CRLF endings. The script is placed between double quotes without
        // escaping, so a script must not contain a double quote.
        std::ofstream(project_ / "Shared.ZPP", std::ios::binary)
            << "[ZEPA Project]\r\nProjectType=1\r\n[Hardware]\r\nEquipment=0x00000000\r\nProcType=0x00000002\r\n"
               "[Software]\r\nBldLngToolUse=1\r\nBldLngExecutable=/bin/sh\r\nBldLngCmdLine=-c \""
            << script << "\"\r\n";
    }

    // Always runs in the project directory, so the relative "Shared.ZPP" resolves there, and
    // always with --demo. Options go before commands, and the default command is a single "state".
    ProgramRun Session(std::vector<std::string> options, std::vector<std::string> commands = {"state"})
    {
        std::vector<std::string> args{"--project", "Shared.ZPP", "--app-dir", app_.string(), "--demo"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), commands.begin(), commands.end());
        return RunZepa(args, project_.string());
    }

    fs::path root_, project_, app_, config_;
    std::optional<std::string> oldConfig_;
};

TEST_F(ZepaRunTrust, SharedProjectsToolRunsNothingWithoutTrust)
{
    const fs::path marker = root_ / "ran";
    WriteProject("touch " + marker.string());

    // Every question is answered yes, and still nothing runs: only --trust lets it.
    const ProgramRun refused = Session({"--answer", "yes"}, {"build", "state"});
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(Has(refused.err, "The project's language tool has not been confirmed and was not run")) << refused.err;
    EXPECT_TRUE(Has(refused.err, "\"/bin/sh\" -c \"touch " + marker.string() + "\"")) << refused.err;
    EXPECT_TRUE(Has(refused.err, "--trust")) << refused.err;
    // With no config/zepa directory, nothing about this project was remembered.
    EXPECT_FALSE(fs::exists(config_ / "zepa"));

    const ProgramRun trusted = Session({"--trust"});
    EXPECT_EQ(trusted.exitCode, 0) << trusted.err;
    EXPECT_TRUE(fs::exists(marker)) << trusted.out << trusted.err;
    EXPECT_FALSE(Has(trusted.err, "not been confirmed"));
    // The tool ran, yet nothing was written under the config directory.
    EXPECT_FALSE(fs::exists(config_ / "zepa"));  // --trust is for this run only
}

TEST_F(ZepaRunTrust, BuildTimeoutEndsAToolThatNeverEnds)
{
    const fs::path pidFile = project_ / "tool.pid";
    // The shell writes its own pid, then exec turns that same process into sleep, so the file
    // names the process that must be ended. The file is read from the project directory, so the
    // tool is expected to start there.
    WriteProject("echo $$ > tool.pid; exec sleep 1000");
    const ProgramRun run = Session({"--trust", "--build-timeout", "1"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "The build tool did not finish in time and was ended")) << run.err;
    std::ifstream in(pidFile);
    long pid = 0;
    ASSERT_TRUE(in >> pid);
    // Signal 0 only checks whether the process exists; a nonzero result means it no longer does.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);  // gone, not left behind
    EXPECT_TRUE(Has(run.out, "Project loaded     : ")) << run.out;
}

TEST_F(ZepaRunTrust, BadOptionValuesAreErrors)
{
    WriteProject("true");
    // Zero, a non-number, one second over the limit and a negative value are each refused with
    // exit code 2.
    for (const char* value : {"0", "abc", "86401", "-1"}) {
        const ProgramRun run = Session({"--build-timeout", value});
        EXPECT_EQ(run.exitCode, 2) << value;
        EXPECT_TRUE(Has(run.err, std::string("--build-timeout takes seconds from 1 to 86400, not ") + value))
            << value << ": " << run.err;
    }
    // With workDir empty, this runs in a fresh temporary directory; --trust without --project is a
    // usage error.
    const ProgramRun withoutProject = RunZepa({"--trust", "x.cod"});
    EXPECT_EQ(withoutProject.exitCode, 2);
    EXPECT_TRUE(Has(withoutProject.err, "go with --project")) << withoutProject.err;
}

}  // namespace
}  // namespace zepa::run::test
