// Installing and removing the PELMIo service in a temporary system directory: the real service program
// is copied, registered and started, and the error codes of failing steps are kept.

#include "ServiceFixture.h"

#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/ServiceInstance.h"
#include "core/hw/SystemError.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace zepa::test {
namespace {

using PelmioInstallerTest = ServiceFixture;
using ServiceRegistryTest = ServiceFixture;

// The installer works in the fixture's temporary system directory and installs from kAppDir. On
// failure LastError gives the code for the message.
TEST_F(PelmioInstallerTest, InstallCopiesRegistersAndStartsTheService)
{
    PelmioInstaller installer(SystemPath());
    ASSERT_TRUE(installer.InstallDriver(kAppDir)) << SystemErrorText(installer.LastError());

    struct stat info {};
    ASSERT_EQ(::stat(DriverFile().c_str(), &info), 0);
    // The copied program must be executable by its owner, so the registry can start it.
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    const auto config = registry.Config(pelmio::kServiceName);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->displayName, "PELMIo");
    EXPECT_EQ(config->binaryPath, DriverFile());
    EXPECT_EQ(config->type, ServiceType::KernelDriver);
    EXPECT_EQ(config->start, ServiceStart::Auto);
    EXPECT_EQ(config->errorControl, ServiceErrorControl::Normal);
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));

    auto driver = pelmio::PelmioConnection::Connect(Endpoint());
    ASSERT_TRUE(driver);
    // The running service answers with version 0x0104 over the real endpoint.
    EXPECT_EQ(driver->DriverVersion(), 0x0104);
    driver.reset();

    // Removal must stop the service, delete its record, the copied program and the endpoint
    // socket.
    ASSERT_TRUE(installer.RemoveDriver()) << SystemErrorText(installer.LastError());
    EXPECT_FALSE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
    EXPECT_FALSE(Exists(DriverFile()));
    EXPECT_FALSE(Exists(Endpoint()));
}

TEST_F(PelmioInstallerTest, MissingDriverFileFailsTheCopy)
{
    TempDir empty;
    PelmioInstaller installer(SystemPath());
    // An empty source folder has no service program, so the copy fails with FileNotFound and
    // nothing is registered.
    EXPECT_FALSE(installer.InstallDriver(empty.Path()));
    EXPECT_EQ(installer.LastError(), Code(SystemError::FileNotFound));
    EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
}

TEST_F(PelmioInstallerTest, SecondInstallReplacesTheProgramAndRestartsTheService)
{
    PelmioInstaller installer(SystemPath());
    ASSERT_TRUE(installer.InstallDriver(kAppDir));
    const auto firstProcess = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(firstProcess);
    ::unlink(DriverFile().c_str());

    // The installed program was deleted while its service still ran. A second install must copy it
    // again and restart, giving a new process that answers with the current version.
    EXPECT_TRUE(installer.InstallDriver(kAppDir)) << SystemErrorText(installer.LastError());
    EXPECT_TRUE(Exists(DriverFile()));
    const auto secondProcess = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(secondProcess);
    EXPECT_NE(*secondProcess, *firstProcess);
    auto driver = pelmio::PelmioConnection::Connect(Endpoint());
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->DriverVersion(), pelmio::kServiceVersion);
}

TEST_F(PelmioInstallerTest, RemovingWhatWasNeverInstalledSucceedsAndLeavesFilesAlone)
{
    // A stray file at the driver path belongs to no registered service. Removal reports success
    // and leaves the file's content untouched.
    std::filesystem::create_directories(SystemPath() + "Drivers");
    WriteFile(DriverFile(), "left over");
    PelmioInstaller installer(SystemPath());
    EXPECT_TRUE(installer.RemoveDriver());
    EXPECT_EQ(ReadFile(DriverFile()), "left over");
}

TEST_F(PelmioInstallerTest, StoppedServiceIsRemovedWithoutATrace)
{
    PelmioInstaller installer(SystemPath());
    ASSERT_TRUE(installer.InstallDriver(kAppDir));
    // The service is stopped first, so removal finds a registered service that is not running.
    ASSERT_EQ(registry.Stop(pelmio::kServiceName), SystemError::Success);

    EXPECT_TRUE(installer.RemoveDriver()) << SystemErrorText(installer.LastError());
    EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
    EXPECT_FALSE(Exists(DriverFile()));
    EXPECT_FALSE(Exists(registry.LockPath(pelmio::kServiceName)));
    // The lock file and even the emptied system directory must be gone.
    EXPECT_FALSE(Exists(SystemPath()));  // no empty folder either
}

TEST_F(PelmioInstallerTest, NoSystemDirectory)
{
    // With no system directory, both install and remove fail with the Directory error.
    PelmioInstaller installer(std::nullopt);
    EXPECT_FALSE(installer.InstallDriver(kAppDir));
    EXPECT_EQ(installer.LastError(), Code(SystemError::Directory));
    EXPECT_FALSE(installer.RemoveDriver());
    EXPECT_EQ(installer.LastError(), Code(SystemError::Directory));
}

TEST_F(PelmioInstallerTest, UnwritableSystemDirectoryIsAccessDenied)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    ::chmod(SystemPath().c_str(), 0555);
    // Non-root users cannot write to a 0555 directory, so both install and remove fail with
    // AccessDenied.
    PelmioInstaller installer(SystemPath());
    EXPECT_FALSE(installer.InstallDriver(kAppDir));
    EXPECT_EQ(installer.LastError(), Code(SystemError::AccessDenied));
    EXPECT_FALSE(installer.RemoveDriver());
    EXPECT_EQ(installer.LastError(), Code(SystemError::AccessDenied));
}

// Kills a process that is not our child and waits until it has ended.
void KillAndWait(pid_t pid)
{
    // Same as PelminstTest's KillAndWait, but every step is asserted. poll with no timeout returns
    // 1 once the process has ended.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(process, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    pollfd watch{process, POLLIN, 0};
    ASSERT_EQ(::poll(&watch, 1, -1), 1);
    ::close(process);
}

// Fills in only the name, display name and program path, leaving the other fields of ServiceConfig
// at their defaults.
ServiceConfig Service(const std::string& name, const std::string& program)
{
    ServiceConfig config;
    config.name = name;
    config.displayName = name;
    config.binaryPath = program;
    return config;
}

TEST_F(ServiceRegistryTest, RecordsAndTheirErrors)
{
    EXPECT_EQ(registry.Open(), SystemError::Success);
    EXPECT_EQ(registry.Find("Other"), SystemError::ServiceDoesNotExist);
    EXPECT_EQ(registry.Stop("Other"), SystemError::ServiceDoesNotExist);
    EXPECT_EQ(registry.Start("Other"), SystemError::ServiceDoesNotExist);
    EXPECT_EQ(registry.Delete("Other"), SystemError::ServiceDoesNotExist);
    // A name with "../" is refused with InvalidParameter.
    EXPECT_EQ(registry.Create(Service("../x", "/bin/true")), SystemError::InvalidParameter);

    EXPECT_EQ(registry.Create(Service("Other", "/bin/true")), SystemError::Success);
    // A second Create under an existing name fails with ServiceExists and keeps the first record's
    // program path.
    EXPECT_EQ(registry.Create(Service("Other", "/bin/false")), SystemError::ServiceExists);
    EXPECT_EQ(registry.Config("Other")->binaryPath, "/bin/true");
    // A created service that was never started gives ServiceNotActive on Stop.
    EXPECT_EQ(registry.Stop("Other"), SystemError::ServiceNotActive);
    EXPECT_EQ(registry.Delete("Other"), SystemError::Success);
    EXPECT_EQ(registry.Find("Other"), SystemError::ServiceDoesNotExist);
}

TEST_F(ServiceRegistryTest, ProgramsThatDoNotRunAsAService)
{
    WriteFile(SystemPath() + "text", "not a program");
    ::chmod((SystemPath() + "text").c_str(), 0755);
    struct Case {
        const char* name;
        std::string program;
        SystemError expected;
    };
    // Each program is registered fine, but its Start fails differently: a missing file, a program
    // that ends at once, and an executable text file that is not a program.
    const Case cases[] = {
        {"Missing", SystemPath() + "absent", SystemError::FileNotFound},
        {"EndsAtOnce", "/bin/false", SystemError::ProcessAborted},
        {"NoProgram", SystemPath() + "text", SystemError::BadExeFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(registry.Create(Service(c.name, c.program)), SystemError::Success);
        EXPECT_EQ(registry.Start(c.name), c.expected);
        EXPECT_FALSE(registry.IsRunning(c.name));
    }
}

TEST_F(ServiceRegistryTest, StartStopAndACrashedService)
{
    ASSERT_EQ(registry.Create(Service(pelmio::kServiceName, kAppDir + pelmio::kFileName)), SystemError::Success);
    ASSERT_EQ(registry.Start(pelmio::kServiceName), SystemError::Success);
    // Starting a running service fails with ServiceAlreadyRunning.
    EXPECT_EQ(registry.Start(pelmio::kServiceName), SystemError::ServiceAlreadyRunning);
    const auto pid = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(pid);

    // A crashed service no longer counts as running, and its left-over endpoint does not stop a restart.
    KillAndWait(*pid);
    // A killed service counts as not running, so Stop gives ServiceNotActive. Start works again
    // despite the leftovers and gives a new pid that accepts connections.
    EXPECT_FALSE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_EQ(registry.Stop(pelmio::kServiceName), SystemError::ServiceNotActive);
    ASSERT_EQ(registry.Start(pelmio::kServiceName), SystemError::Success);
    EXPECT_NE(registry.RunningProcess(pelmio::kServiceName), pid);
    EXPECT_TRUE(pelmio::PelmioConnection::Connect(Endpoint()));

    EXPECT_EQ(registry.Stop(pelmio::kServiceName), SystemError::Success);
    EXPECT_FALSE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_EQ(registry.Stop(pelmio::kServiceName), SystemError::ServiceNotActive);
}

TEST_F(ServiceRegistryTest, OneInstancePerServiceAndSystemDirectory)
{
    ServiceInstance first;
    ServiceInstance second;
    // ServiceInstance allows one holder per system directory and service name. A second Acquire of
    // "Other" fails, while another name is free. Once held, the registry reports this test process
    // as the one running "Other".
    ASSERT_TRUE(first.Acquire(SystemPath(), "Other"));
    EXPECT_FALSE(second.Acquire(SystemPath(), "Other"));
    EXPECT_EQ(registry.RunningProcess("Other"), ::getpid());
    EXPECT_TRUE(second.Acquire(SystemPath(), "Another"));
}

}  // namespace
}  // namespace zepa::test
