// The pelminst program: its arguments, its texts and its exit codes, against a temporary system
// directory, a temporary systemd unit folder and a group of the test's own.

#include "ServiceFixture.h"

#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/PelmioServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <poll.h>

#include <cstdio>
#include <functional>

namespace zepa::test {
namespace {

// Drives the built pelminst program as a separate process. The service registry, the test group
// and the system, driver and unit paths come from ServiceFixture.
class PelminstTest : public ServiceFixture {
protected:
    // Runs a pelminst (the application's unless another is named) in `directory`.
    ProgramRun Pelminst(const std::string& arguments, const std::string& directory,
                        const std::string& program = kAppDir + "pelminst")
    {
        // Runs through a shell: cd into the directory, then set ZEPA_SYSTEM_DIR to the fixture's
        // system path. Paths are wrapped in single quotes, but `arguments` is pasted in bare, so
        // "/u x" reaches pelminst as two arguments.
        return RunCommand("cd '" + directory + "' && ZEPA_SYSTEM_DIR='" + SystemPath() + "' '" + program + "' " + arguments);
    }
    // Shorthand that runs the application's own pelminst in the test's working directory.
    ProgramRun Pelminst(const std::string& arguments) { return Pelminst(arguments, work.Path()); }

    // A current directory kept apart from the program's folder, so tests can show that files
    // placed there are not picked up.
    TempDir work;  // the current directory
};

// Kept as a std::string because its size() is used to cut the start of the install output. The
// install output goes on past this line.
const std::string kInstalled = "PELMIo driver installed ok.\n";
constexpr const char* kRemoved = "PELMIo driver removed ok.\n";

TEST_F(PelminstTest, NoArgumentInstallsAndUpperCaseURemoves)
{
    const ProgramRun install = Pelminst("");
    // Only the start of the output must match. A later line must hint at "usermod -aG <group>" for
    // the test's own group.
    EXPECT_EQ(install.output.substr(0, kInstalled.size()), kInstalled);
    EXPECT_NE(install.output.find("usermod -aG " + group.Name()), std::string::npos) << install.output;
    EXPECT_EQ(install.exitCode, 0);
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_TRUE(Exists(DriverFile()));

    // The upper-case /U also removes, and the whole output must be exactly the removal line.
    const ProgramRun remove = Pelminst("/U");
    EXPECT_EQ(remove.output, kRemoved);
    EXPECT_EQ(remove.exitCode, 0);
    EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
    EXPECT_FALSE(Exists(DriverFile()));
}

TEST_F(PelminstTest, InstallingOverAnInstallationRepairsIt)
{
    ASSERT_EQ(Pelminst("").exitCode, 0);
    const auto firstProcess = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(firstProcess);
    // Installing while the service runs must still report success. Afterwards a different process
    // must hold the service.
    const ProgramRun again = Pelminst("");
    EXPECT_EQ(again.output.substr(0, kInstalled.size()), kInstalled);
    EXPECT_EQ(again.exitCode, 0);
    const auto secondProcess = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(secondProcess);
    EXPECT_NE(*secondProcess, *firstProcess);  // the new program runs
}

TEST_F(PelminstTest, SlashUWithAnotherArgumentInstalls)
{
    // "/u" followed by a second argument is not a remove request, so it installs. Only a lone "/u"
    // removes, as the next call shows.
    EXPECT_EQ(Pelminst("/u x").output.substr(0, kInstalled.size()), kInstalled);
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));
    EXPECT_EQ(Pelminst("/u").output, kRemoved);
    EXPECT_FALSE(registry.IsRunning(pelmio::kServiceName));
}

TEST_F(PelminstTest, RemovingWhenNeverInstalled)
{
    // Removing a service that was never installed still prints the removal text and exits 0.
    const ProgramRun remove = Pelminst("/u");
    EXPECT_EQ(remove.output, kRemoved);
    EXPECT_EQ(remove.exitCode, 0);
}

// Kills a process that is not our child and waits until it has ended.
void KillAndWait(pid_t pid)
{
    // The killed service is not a child of this process, so waitpid cannot wait for it. A pidfd
    // turns readable under poll once the process has ended. Here the results of kill and poll are
    // not checked.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(process, 0);
    ::kill(pid, SIGKILL);
    pollfd watch{process, POLLIN, 0};
    ::poll(&watch, 1, -1);
    ::close(process);
}

TEST_F(PelminstTest, KilledServiceIsRepairedByInstallAndRemovedWithoutATrace)
{
    ASSERT_EQ(Pelminst("").exitCode, 0);
    const auto killed = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(killed);
    // A service killed this way leaves its lock file behind, and the registry must no longer count
    // it as running.
    KillAndWait(*killed);  // as after a crash or a reboot: lock file and socket stay behind
    ASSERT_TRUE(Exists(registry.LockPath(pelmio::kServiceName)));
    ASSERT_FALSE(registry.IsRunning(pelmio::kServiceName));

    // Installing again over these leftovers must give a running service that answers a real
    // connection with the current version.
    const ProgramRun repair = Pelminst("");
    EXPECT_EQ(repair.exitCode, 0) << repair.output;
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));
    auto driver = pelmio::PelmioConnection::Connect(Endpoint());
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->DriverVersion(), pelmio::kServiceVersion);
    // The connection is dropped before the kill, so no client is attached when the service dies.
    driver.reset();

    // The service is killed a second time, so removal has to clean up after a dead service, not a
    // stopped one.
    KillAndWait(*registry.RunningProcess(pelmio::kServiceName));
    const ProgramRun remove = Pelminst("/u");
    EXPECT_EQ(remove.output, kRemoved);
    EXPECT_EQ(remove.exitCode, 0);
    // Nothing left: no record, lock, socket, program or empty folder, and no unit.
    EXPECT_FALSE(Exists(SystemPath())) << "left behind in " << SystemPath();
    EXPECT_FALSE(Exists(UnitFile()));
    EXPECT_FALSE(std::filesystem::is_symlink(UnitLink()));
}

TEST_F(PelminstTest, SystemdUnitStartsTheServiceAtBoot)
{
    ASSERT_EQ(Pelminst("").exitCode, 0);
    const std::string unit = ReadFile(UnitFile());
    // The unit's ExecStart must start the installed driver with --system-dir pointing at the same
    // system path. The unit must be wanted by multi-user.target through a symlink that points at
    // the unit file.
    EXPECT_NE(unit.find("ExecStart=" + DriverFile() + " --system-dir " + SystemPath() + "\n"), std::string::npos)
        << unit;
    EXPECT_NE(unit.find("WantedBy=multi-user.target\n"), std::string::npos) << unit;
    ASSERT_TRUE(std::filesystem::is_symlink(UnitLink()));
    EXPECT_EQ(std::filesystem::read_symlink(UnitLink()).string(), UnitFile());

    ASSERT_EQ(Pelminst("/u").exitCode, 0);
    EXPECT_FALSE(Exists(UnitFile()));
    EXPECT_FALSE(std::filesystem::is_symlink(UnitLink()));
}

TEST_F(PelminstTest, StatusTellsWhetherItIsInstalledAndRunning)
{
    // Status exit codes: 4 when not installed, 0 when installed and running, and 3 once the
    // registry has stopped it.
    const ProgramRun none = Pelminst("/s");
    EXPECT_EQ(none.exitCode, 4);
    EXPECT_NE(none.output.find("PELMIo service: not installed\n"), std::string::npos) << none.output;

    ASSERT_EQ(Pelminst("").exitCode, 0);
    const ProgramRun running = Pelminst("/S");
    EXPECT_EQ(running.exitCode, 0) << running.output;
    EXPECT_NE(running.output.find("PELMIo service: installed\n"), std::string::npos) << running.output;
    const auto pid = registry.RunningProcess(pelmio::kServiceName);
    ASSERT_TRUE(pid);
    EXPECT_NE(running.output.find("Running: yes (process " + std::to_string(*pid) + ")\n"), std::string::npos);
    EXPECT_NE(running.output.find("Version: 1.4\n"), std::string::npos) << running.output;
    // The socket's owner and group line is checked only when the fixture could create the group.
    if (group.Made()) {
        EXPECT_NE(running.output.find("mode 0660 owner root group " + group.Name() + "\n"), std::string::npos)
            << running.output;
    }
    EXPECT_NE(running.output.find("Start at boot: " + UnitFile() + "\n"), std::string::npos) << running.output;

    // Stopped through the registry, not through pelminst, so status must find the service
    // installed but not running.
    ASSERT_EQ(registry.Stop(pelmio::kServiceName), SystemError::Success);
    const ProgramRun stopped = Pelminst("/s");
    EXPECT_EQ(stopped.exitCode, 3);
    EXPECT_NE(stopped.output.find("Running: no\n"), std::string::npos) << stopped.output;
}

TEST_F(PelminstTest, FailuresPrintTheSystemTextAndExitNonZero)
{
    // A pelminst copied alone into its own folder has no pelmio.sys beside it. Install fails with
    // the system's file-not-found text, exits non-zero and registers nothing.
    TempDir own;  // a pelminst without a service program beside it
    ASSERT_EQ(CopyProgramFile(kAppDir + "pelminst", own.File("pelminst")), SystemError::Success);
    const ProgramRun noFile = Pelminst("", work.Path(), own.File("pelminst"));
    EXPECT_EQ(noFile.output, "The system cannot find the file specified.\n");
    EXPECT_NE(noFile.exitCode, 0);
    EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
}

// Runs a copy of pelminst whose pelmio.sys beside it has been changed by `spoil`.
class SpoiltSource : public PelminstTest {
protected:
    // Copies pelminst and the service program side by side, lets `spoil` change the copied
    // program, then installs from there. It uses EXPECT, not ASSERT, because ASSERT can only stop
    // a function that returns void. Every case reuses `own`, and each call copies the files again.
    ProgramRun InstallWith(const std::function<void(const std::string&)>& spoil)
    {
        EXPECT_EQ(CopyProgramFile(kAppDir + "pelminst", own.File("pelminst")), SystemError::Success);
        EXPECT_EQ(CopyProgramFile(kAppDir + pelmio::kFileName, own.File(pelmio::kFileName)), SystemError::Success);
        spoil(own.File(pelmio::kFileName));
        return Pelminst("", work.Path(), own.File("pelminst"));
    }
    TempDir own;
};

TEST_F(SpoiltSource, ProgramOthersMayChangeIsRefusedWithTheReason)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
        const char* reason;
        bool needsRoot;
    };
    // The reason quotes the file mode in octal, such as 775 for a group-writable file. The chown
    // case gives the file to uid and gid 65534, which the program names as "nobody".
    const Case cases[] = {
        {"writable by everyone", [](const std::string& f) { ::chmod(f.c_str(), 0777); },
         "may be changed by users other than its owner (mode 777)", false},
        {"writable by the group", [](const std::string& f) { ::chmod(f.c_str(), 0775); },
         "may be changed by users other than its owner (mode 775)", false},
        {"owned by another user", [](const std::string& f) { [[maybe_unused]] int r = ::chown(f.c_str(), 65534, 65534); },
         "is not owned by root (owner: nobody)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root can give a file to another owner, so that case is skipped for other users.
        if (c.needsRoot && ::geteuid() != 0) continue;
        const ProgramRun run = InstallWith(c.spoil);
        EXPECT_NE(run.exitCode, 0);
        // The refusal starts with the system's access-denied text, then gives the quoted path of
        // the copied program, the reason, and a closing sentence. Nothing is copied and nothing is
        // registered.
        EXPECT_EQ(run.output, "Access is denied.\n\"" + own.File(pelmio::kFileName) + "\" " + c.reason +
                                  "; it will not be installed to run as root.\n");
        EXPECT_FALSE(Exists(DriverFile()));
        EXPECT_EQ(registry.Find(pelmio::kServiceName), SystemError::ServiceDoesNotExist);
    }
}

TEST_F(PelminstTest, ProgramInTheCurrentDirectoryIsNotTheOneInstalled)
{
    // An executable named like the service program is planted in the current directory. The
    // install must still copy the one beside pelminst, so the installed file matches kAppDir's.
    WriteFile(work.File(pelmio::kFileName), "#!/bin/sh\necho planted\n");
    ::chmod(work.File(pelmio::kFileName).c_str(), 0755);
    ASSERT_EQ(Pelminst("").exitCode, 0);
    EXPECT_EQ(ReadFile(DriverFile()), ReadFile(kAppDir + pelmio::kFileName));
}

// An unprivileged program, started with setpriv as another user, tries the installed service.
TEST_F(PelminstTest, OnlyRootAndTheGroupMayUseTheService)
{
    // Switching user with setpriv and creating a group both need root, so other users skip this
    // test.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user (setpriv) and to make a group";
    ASSERT_TRUE(group.Made()) << "groupadd failed";
    ASSERT_EQ(Pelminst("").exitCode, 0);
    // Let other users reach the socket's folder, as under /var/lib/zepa.
    ::chmod(SystemPath().c_str(), 0755);
    // The probe client is made readable and runnable by all, so uid 65534 can start it. gid is the
    // test group's id, to hand to setpriv as a supplementary group.
    const gid_t gid = *pelmio::GroupId(group.Name());
    const std::string probe = ZEPA_PELMIO_PROBE;
    ::chmod(probe.c_str(), 0755);

    // Runs the probe as uid and gid 65534, with `groups` giving setpriv's group option (none, or
    // the test group).
    auto asNobody = [&](const std::string& groups) {
        return RunCommand("setpriv --reuid=65534 --regid=65534 " + groups + " '" + probe + "' '" + Endpoint() + "'");
    };
    EXPECT_EQ(asNobody("--clear-groups").output, "refused\n") << "the socket itself keeps others out";
    // Asking `stat` as the same user shows the socket is mode 660. That is why a user outside the
    // group is refused before the service is even reached.
    EXPECT_EQ(RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups stat -c %a '" + Endpoint() + "'").output,
              "660\n");
    const ProgramRun member = asNobody("--groups=" + std::to_string(gid));
    // In the group, the same user is served and the probe reports version 0104.
    EXPECT_EQ(member.output, "served 0104\n");
    EXPECT_EQ(member.exitCode, 0);

    // Even a socket opened up by hand lets no one else in: the service checks who connects.
    ASSERT_EQ(::chmod(Endpoint().c_str(), 0666), 0);
    const ProgramRun stranger = asNobody("--clear-groups");
    EXPECT_EQ(stranger.output, "refused\n");
    EXPECT_NE(stranger.exitCode, 0);
    // Run as root directly, the probe is still served after the chmod.
    EXPECT_EQ(RunCommand("'" + probe + "' '" + Endpoint() + "'").output, "served 0104\n");
}

}  // namespace
}  // namespace zepa::test
