/*
 * Installs, removes and reports on the PELMIo service under a system directory. InstallDriver
 * copies the driver program after checking its owner and mode, makes sure the service group
 * exists, stops and deletes any earlier service record, and creates a new one with the group and
 * user port bases as parameters. It then writes a systemd unit where a unit folder is known and
 * starts the service. RemoveDriver stops the service, removes the unit, record, lock, socket and
 * program, and then takes away folders left empty. Status gathers the record, the running process,
 * the socket's owner and mode, and the version the running service reports.
 */
#include "core/hw/PelmioInstaller.h"

#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioDriver.h"
#include "core/hw/PelmioPorts.h"
#include "core/hw/PelmioServer.h"
#include "core/hw/ServiceRegistry.h"
#include "core/hw/UniqueFd.h"
#include "core/platform/Paths.h"
#include "core/settings/GlobalOptions.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// The process environment, handed on to every tool RunTool spawns.
extern char** environ;

namespace zepa {

namespace {

// Mode of the installed program: the owner may write, and everyone may read and run it.
constexpr mode_t kProgramMode = 0755;
// Group and other write bits; a trusted source with either bit set is refused.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;
// This folder exists when systemd manages the system.
constexpr const char* kSystemdRunning = "/run/systemd/system";

// Runs a system tool and waits for it; true when it exited with 0.
bool RunTool(std::vector<std::string> args)
{
    std::vector<char*> argv;
    // argv points into the strings of args, which live until the function returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks the tool up on PATH; a tool that cannot be started counts as a failure.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // The wait is retried when a signal interrupts it; any other error gives up without a status.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A tool killed by a signal, or one that exits non-zero, counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SystemdRunning() { return ::access(kSystemdRunning, F_OK) == 0; }

std::string UserName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    // An unknown user is shown by its number.
    return entry ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    return entry ? entry->gr_name : std::to_string(gid);
}

void RemoveIfEmpty(const std::string& folder)
{
    std::error_code ignored;
    // A missing folder sets ignored and is left alone, and a folder with anything in it stays.
    if (std::filesystem::is_empty(folder, ignored) && !ignored) std::filesystem::remove(folder, ignored);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    // write may take fewer bytes than asked, so the loop runs until all are written and retries on
    // EINTR.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

SystemError CopyProgramFile(const std::string& source, const std::string& destination, bool trustedSource,
                            std::string* refusal)
{
    // O_NOFOLLOW refuses a symbolic link as the source, and its ELOOP is reported as access
    // denied.
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!in.Valid()) return FromErrno(errno == ELOOP ? EACCES : errno);
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0) return FromErrno(errno);
    if (S_ISDIR(info.st_mode)) return SystemError::AccessDenied;
    // Checked on the file that is copied, so that it cannot be swapped after the check.
    if (trustedSource) {
        std::string why;
        if (!S_ISREG(info.st_mode)) {
            why = "is not a regular file";
        } else if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
            why = "is not owned by root (owner: " + UserName(info.st_uid) + ")";
        } else if (info.st_mode & kWritableByOthers) {
            // The mode is shown as three octal digits; for example, 0775 gives "775".
            why = "may be changed by users other than its owner (mode " + std::to_string((info.st_mode >> 6) & 7) +
                  std::to_string((info.st_mode >> 3) & 7) + std::to_string(info.st_mode & 7) + ")";
        }
        if (!why.empty()) {
            if (refusal) *refusal = "\"" + source + "\" " + why + "; it will not be installed to run as root.";
            return SystemError::AccessDenied;
        }
    }

    const std::filesystem::path target(destination);
    std::error_code error;
    // Parent folders are made as needed.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return FromErrno(error.value());

    // mkostemp replaces the six Xs with a unique suffix and creates the file beside the
    // destination, so the final rename stays on one file system.
    std::string temporary = destination + ".XXXXXX";
    UniqueFd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!out.Valid()) return FromErrno(errno);
    // On failure the temporary file is closed and removed, leaving the destination as it was.
    auto discard = [&](int savedErrno) {
        out.Reset();
        ::unlink(temporary.c_str());
        return FromErrno(savedErrno);
    };

    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return discard(errno);
        }
        if (n == 0) break;
        if (!WriteAll(out.Get(), buffer, static_cast<std::size_t>(n))) return discard(errno);
    }
    // The mode is set and the data forced to disk before the rename, so the destination never
    // names a partial or non-executable file.
    if (::fchmod(out.Get(), kProgramMode) != 0 || ::fsync(out.Get()) != 0) return discard(errno);
    out.Reset();
    // rename replaces the destination as a whole, so a process still running the old file keeps
    // it.
    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return FromErrno(saved);
    }
    return SystemError::Success;
}

PelmioInstaller::PelmioInstaller(std::optional<std::string> systemDirectory) : system_(std::move(systemDirectory)) {}

std::string ServiceGroupName()
{
    // An unset or empty variable falls back to kServiceGroup.
    const char* value = std::getenv(kServiceGroupVariable);
    return value && *value ? value : kServiceGroup;
}

std::optional<std::string> UnitDirectory()
{
    const char* value = std::getenv(kUnitDirectoryVariable);
    // Only an absolute path is taken from the variable; a relative one is ignored.
    if (value && *value == '/') return WithTrailingSlash(value);
    if (SystemdRunning()) return std::string(kDefaultUnitDirectory);
    return std::nullopt;
}

bool PelmioInstaller::IsAdministrator() { return ::geteuid() == 0; }

bool PelmioInstaller::EnsureGroup(const std::string& group)
{
    // An existing group is kept as it is.
    if (pelmio::GroupId(group)) return true;
    // Without root the group cannot be made; the service then lets only root in.
    if (::geteuid() != 0) return true;
    // groupadd exiting with 0 is not enough; the group must then also be found.
    if (RunTool({"groupadd", "--system", group}) && pelmio::GroupId(group)) return true;
    return Fail(SystemError::GenFailure, "The group \"" + group + "\" could not be created (groupadd).");
}

bool PelmioInstaller::InstallUnit(const std::string& program)
{
    const std::optional<std::string> folder = UnitDirectory();
    if (!folder) return true;  // nothing starts services at boot here
    const std::string unit = *folder + kUnitName;
    const std::string wants = *folder + kUnitWantedBy;
    std::error_code error;
    std::filesystem::create_directories(wants, error);
    if (error) return Fail(FromErrno(error.value()), "The systemd unit folder " + wants + " cannot be made.");
    {
        // The unit runs the installed program with the same system directory, so the service uses
        // the same layout. system_ is set here because only InstallDriver calls this, after its
        // check.
        std::ofstream file(unit, std::ios::trunc);
        file << "[Unit]\n"
                "Description=PELMIo parallel port service of ZEPA\n"
                "\n"
                "[Service]\n"
                "Type=simple\n"
                "ExecStart=" << program << " --system-dir " << *system_ << "\n"
                "Restart=on-failure\n"
                "\n"
                "[Install]\n"
                "WantedBy=multi-user.target\n";
        // flush reports the stream's failure state, so a unit that could not be opened or written
        // fails here.
        if (!file.flush()) return Fail(SystemError::AccessDenied, "The systemd unit " + unit + " cannot be written.");
    }
    // What "systemctl enable" does, done by hand so that it works before systemd has read the unit.
    const std::string link = wants + "/" + kUnitName;
    ::unlink(link.c_str());
    // Any old link was unlinked first, so symlink does not fail on an existing name.
    if (::symlink(unit.c_str(), link.c_str()) != 0) {
        return Fail(FromErrno(errno), "The systemd unit " + unit + " cannot be enabled.");
    }
    if (SystemdRunning()) RunTool({"systemctl", "daemon-reload"});
    return true;
}

bool PelmioInstaller::RemoveUnit()
{
    const std::optional<std::string> folder = UnitDirectory();
    if (!folder) return true;
    const std::string unit = *folder + kUnitName;
    const std::string link = *folder + kUnitWantedBy + "/" + kUnitName;
    // A link or unit that is already gone counts as removed.
    if (::unlink(link.c_str()) != 0 && errno != ENOENT) return Fail(FromErrno(errno), "Cannot remove " + link + ".");
    if (::unlink(unit.c_str()) != 0 && errno != ENOENT) return Fail(FromErrno(errno), "Cannot remove " + unit + ".");
    if (SystemdRunning()) RunTool({"systemctl", "daemon-reload"});
    return true;
}

void PelmioInstaller::RemoveEmptyFolders() const
{
    // Folders go innermost first and the system directory last, so it is only removed once its
    // subfolders are gone. system_ must be set.
    const pelmio::DriverPaths paths = pelmio::PathsUnder(*system_);
    const ServiceRegistry registry(*system_);
    RemoveIfEmpty(std::filesystem::path(paths.driverFile).parent_path().string());
    RemoveIfEmpty(std::filesystem::path(paths.endpoint).parent_path().string());
    RemoveIfEmpty(std::filesystem::path(registry.RecordPath(pelmio::kServiceName)).parent_path().string());
    RemoveIfEmpty(*system_);
}

bool PelmioInstaller::InstallDriver(const std::string& sourceDirectory)
{
    detail_.clear();
    // Without a system directory nothing can be installed.
    if (!system_) return Fail(SystemError::Directory);
    const std::string destination = pelmio::PathsUnder(*system_).driverFile;
    // sourceDirectory must end in "/" because the file name is appended directly.
    const std::string source = sourceDirectory + pelmio::kFileName;

    std::string refusal;
    if (const SystemError copied = CopyProgramFile(source, destination, true, &refusal);
        copied != SystemError::Success) {
        return Fail(copied, refusal);
    }
    const ServiceRegistry registry(*system_);
    if (const SystemError opened = registry.Open(); opened != SystemError::Success) return Fail(opened);

    const std::string group = ServiceGroupName();
    if (!EnsureGroup(group)) return false;

    // Whatever an earlier installation left (running, stopped, or killed with its lock behind) is
    // replaced, so that the new program runs with the new settings.
    if (registry.Find(pelmio::kServiceName) == SystemError::Success) {
        if (registry.IsRunning(pelmio::kServiceName)) {
            if (const SystemError stopped = registry.Stop(pelmio::kServiceName); stopped != SystemError::Success) {
                return Fail(stopped);
            }
        }
        if (const SystemError deleted = registry.Delete(pelmio::kServiceName); deleted != SystemError::Success) {
            return Fail(deleted);
        }
    }
    // This runs even when no record was found, so a lock left by a killed service goes too.
    registry.RemoveStaleLock(pelmio::kServiceName);

    pelmio::PelmioPorts ports;
    std::vector<uint16_t> userBases;
    // Only the bases that AddBase accepts go into the record's UserPortBases parameter.
    for (const uint16_t base : pelmio::UserPortBases(GlobalOptionsPath(sourceDirectory))) {
        if (ports.AddBase(base)) userBases.push_back(base);
    }

    ServiceConfig config;
    config.name = pelmio::kServiceName;
    config.displayName = pelmio::kDisplayName;
    config.binaryPath = destination;
    config.type = ServiceType::KernelDriver;
    config.start = ServiceStart::Auto;
    config.errorControl = ServiceErrorControl::Normal;
    config.parameters = {{kGroupParameter, group}, {kPortBasesParameter, pelmio::FormatPortBases(userBases)}};
    if (const SystemError created = registry.Create(config); created != SystemError::Success) {
        return Fail(created);
    }
    // The unit is written before the service is started; when it fails, Start is not reached.
    if (!InstallUnit(destination)) return false;
    if (const SystemError started = registry.Start(config.name); started != SystemError::Success) {
        return Fail(started);
    }
    return true;
}

bool PelmioInstaller::RemoveDriver()
{
    detail_.clear();
    if (!system_) return Fail(SystemError::Directory);
    const ServiceRegistry registry(*system_);
    if (const SystemError opened = registry.Open(); opened != SystemError::Success) return Fail(opened);

    const SystemError found = registry.Find(pelmio::kServiceName);
    // When no record exists, the driver file is left where it is.
    if (found == SystemError::ServiceDoesNotExist) {
        // Nothing to remove; the file stays. Only the folders just made to look are taken away again.
        RemoveEmptyFolders();
        return true;
    }
    if (found != SystemError::Success) return Fail(found);

    // A service that has stopped (or was killed) is removed like a running one.
    if (registry.IsRunning(pelmio::kServiceName)) {
        if (const SystemError stopped = registry.Stop(pelmio::kServiceName); stopped != SystemError::Success) {
            return Fail(stopped);
        }
    }
    // The unit is removed before the record is deleted.
    if (!RemoveUnit()) return false;
    if (const SystemError deleted = registry.Delete(pelmio::kServiceName); deleted != SystemError::Success) {
        return Fail(deleted);
    }
    const pelmio::DriverPaths paths = pelmio::PathsUnder(*system_);
    // When a lock is still held after stop and delete, the socket and program file are left in
    // place.
    if (!registry.RemoveStaleLock(pelmio::kServiceName)) {
        return Fail(SystemError::SharingViolation, "The service's lock is still held.");
    }
    // A socket left by a service that did not end cleanly.
    ::unlink(paths.endpoint.c_str());
    // A driver file that is already gone is no error.
    if (::unlink(paths.driverFile.c_str()) != 0 && errno != ENOENT) return Fail(FromErrno(errno));
    RemoveEmptyFolders();
    return true;
}

InstallationStatus PelmioInstaller::Status() const
{
    InstallationStatus status;
    status.group = ServiceGroupName();
    // The group comes first from the environment and is replaced by the record's Group parameter
    // when a record exists.
    status.groupExists = pelmio::GroupId(status.group).has_value();
    if (!system_) return status;
    const ServiceRegistry registry(*system_);
    const pelmio::DriverPaths paths = pelmio::PathsUnder(*system_);
    status.endpoint = paths.endpoint;
    if (const std::optional<ServiceConfig> config = registry.Config(pelmio::kServiceName)) {
        status.installed = true;
        status.programPath = config->binaryPath;
        status.group = registry.Parameter(pelmio::kServiceName, kGroupParameter, status.group);
        status.groupExists = pelmio::GroupId(status.group).has_value();
        status.portBases = registry.Parameter(pelmio::kServiceName, kPortBasesParameter, "");
    }
    // The process is looked up even when there is no record.
    status.process = registry.RunningProcess(pelmio::kServiceName);
    struct stat info {};
    // lstat describes a link at the endpoint itself rather than its target.
    if (::lstat(paths.endpoint.c_str(), &info) == 0) {
        status.endpointExists = true;
        // Permission, setuid, setgid and sticky bits; the file type is masked off.
        status.endpointMode = info.st_mode & 07777;
        status.endpointOwner = UserName(info.st_uid);
        status.endpointGroup = GroupName(info.st_gid);
    }
    if (status.process) {
        // The version is asked only of a running service; a failed connection leaves it at 0.
        if (auto driver = pelmio::PelmioConnection::Connect(paths.endpoint)) status.version = driver->DriverVersion();
    }
    if (const std::optional<std::string> folder = UnitDirectory()) {
        // unitPath is set only when the unit file exists in the current unit folder.
        if (::access((*folder + kUnitName).c_str(), F_OK) == 0) status.unitPath = *folder + kUnitName;
    }
    return status;
}

}  // namespace zepa
