#pragma once
// A temporary system directory for driver installation tests, with the service's group and systemd
// unit folder of the test's own (so that no test changes the machine's groups or units); any PELMIo
// service still running there at the end is stopped, so no test leaves a process behind.

#include "core/hw/PelmioDriver.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/ServiceRegistry.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zepa::test {

inline const std::string kAppDir = ZEPA_APP_DIR;

struct ProgramRun {
    std::string output;
    int exitCode = -1;
};

// Runs a command through the shell and collects its output (with errors) and exit code.
inline ProgramRun RunCommand(const std::string& command)
{
    ProgramRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A group made for the test (when root) and deleted after it.
class TestGroup {
public:
    TestGroup() : name_("zepat" + std::to_string(::getpid()))
    {
        if (::geteuid() == 0) made_ = RunCommand("groupadd '" + name_ + "'").exitCode == 0;
    }
    ~TestGroup()
    {
        if (made_) RunCommand("groupdel '" + name_ + "'");
    }
    TestGroup(const TestGroup&) = delete;
    TestGroup& operator=(const TestGroup&) = delete;
    const std::string& Name() const { return name_; }
    bool Made() const { return made_; }

private:
    std::string name_;
    bool made_ = false;
};

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("PELMIO_BACKEND");
        ::setenv(kServiceGroupVariable, group.Name().c_str(), 1);
        ::setenv(kUnitDirectoryVariable, units.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (registry.IsRunning(pelmio::kServiceName)) registry.Stop(pelmio::kServiceName);
        ::unsetenv("PELMIO_BACKEND");
        ::unsetenv("PELMIO_VIRTUAL_PORTS");
        ::unsetenv(kServiceGroupVariable);
        ::unsetenv(kUnitDirectoryVariable);
    }

    std::string SystemPath() const { return system.Path(); }
    std::string DriverFile() const { return pelmio::PathsUnder(system.Path()).driverFile; }
    std::string Endpoint() const { return pelmio::PathsUnder(system.Path()).endpoint; }
    std::string UnitFile() const { return units.Path() + kUnitName; }
    std::string UnitLink() const { return units.Path() + kUnitWantedBy + "/" + kUnitName; }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    TestGroup group;
    TempDir system;
    TempDir units;  // the systemd unit folder
    ServiceRegistry registry{system.Path()};
};

}  // namespace zepa::test
