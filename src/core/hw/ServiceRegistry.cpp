/*
 * Keeps each service as an INI record in the Services folder of the system directory, and treats
 * it as running while some process holds an OFD write lock on its lock file, whose text is that
 * process's id. Start checks the record and the program, then forks twice so the program runs
 * detached with its ready pipe on descriptor 3, and waits for a ready byte or an exec-failure
 * byte. Stop reads the lock holder's id, opens a process descriptor, checks the holder again,
 * sends SIGTERM and waits for the process to end. Failed system calls become SystemError codes
 * through FromErrno.
 */
#include "core/hw/ServiceRegistry.h"

#include "core/hw/UniqueFd.h"
#include "core/platform/IniFile.h"
#include "core/platform/Paths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <vector>

namespace zepa {

namespace {

constexpr const char* kServicesFolder = "Services";
constexpr const char* kRecordExtension = ".service";
constexpr const char* kLockExtension = ".lock";
constexpr const char* kSection = "Service";
constexpr const char* kParametersSection = "Parameters";

// Sent instead of the ready byte when the program could not be run at all.
constexpr char kExecFailedByte = 'X';
// The started program finds its ready descriptor here.
constexpr int kReadyFd = 3;
// Descriptors 0 to 2 and the ready descriptor 3 survive in the child; every descriptor from here
// up is closed before exec.
constexpr int kFirstInheritedFdToClose = 4;

// A name with a slash, or one that is "." or "..", could point outside the Services folder once
// joined, so it is refused; "../x" fails on its slash.
bool ValidName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Must be called straight after the failing call, before anything else can overwrite errno.
SystemError LastErrno() { return FromErrno(errno); }

// Process descriptors by system call: the C library's wrappers are missing or unusable from C++ in
// some versions.
int OpenProcess(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
// Signalling through the process descriptor reaches the process that was opened, even if its id is
// later given to another process.
int SignalProcess(int process, int signal)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0));
}

// The process id written into a held lock file by its holder.
std::optional<pid_t> LockHolder(const std::string& lockPath)
{
    UniqueFd fd(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return std::nullopt;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    // The zero-initialised flock covers the whole file, so the query reports any write-lock holder
    // on another open file description; F_UNLCK means nobody holds it, and the service counts as
    // not running whatever the file says.
    if (::fcntl(fd.Get(), F_OFD_GETLK, &query) != 0 || query.l_type == F_UNLCK) return std::nullopt;
    char text[32] = {};
    // At most 31 bytes are read, so the text stays zero-terminated; from_chars stops at the first
    // non-digit, so "1234\n" gives 1234.
    const ssize_t n = ::pread(fd.Get(), text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    long pid = 0;
    const auto [end, ec] = std::from_chars(text, text + n, pid);
    // Unparsable text, zero or a negative id all count as no running process.
    if (ec != std::errc() || pid <= 0) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Waits until the lock is free again (fallback when the process cannot be watched directly).
void WaitForLockRelease(const std::string& lockPath)
{
    UniqueFd fd(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return;
    // A read lock conflicts with the holder's write lock, so the blocking call returns only when
    // the holder ends or unlocks; it is retried after signals, and any other error returns at
    // once. The lock taken here is dropped when fd closes.
    struct flock wait {};
    wait.l_type = F_RDLCK;
    wait.l_whence = SEEK_SET;
    while (::fcntl(fd.Get(), F_OFD_SETLKW, &wait) != 0 && errno == EINTR) {
    }
}

// In the forked child: keep only the ready descriptor (as fd 3) and /dev/null on 0-2, then run the
// program. Only async-signal-safe calls from here on.
[[noreturn]] void ExecService(int readyWrite, char* const argv[])
{
    // The pipe was made with O_CLOEXEC, and dup2 onto the same number does nothing and would keep
    // that flag, so when the write end already is 3 the flag is cleared by hand; otherwise dup2
    // makes a new descriptor 3 without it.
    if (readyWrite == kReadyFd) {
        ::fcntl(kReadyFd, F_SETFD, 0);
    } else {
        ::dup2(readyWrite, kReadyFd);
    }
    // If /dev/null opened as one of 0 to 2, that slot already holds it and is skipped; the
    // descriptor itself, if higher, is closed with the rest below.
    const int devNull = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) {
        if (devNull != fd) ::dup2(devNull, fd);
    }
    // Like any daemon: keep no directory of the starter busy.
    [[maybe_unused]] const int changed = ::chdir("/");
    // When close_range fails, the loop closes descriptors up to 1023 one by one.
    if (::close_range(kFirstInheritedFdToClose, ~0U, 0) != 0) {
        for (int fd = kFirstInheritedFdToClose; fd < 1024; ++fd) ::close(fd);
    }
    ::execv(argv[0], argv);
    // execv returned, so it failed: its errno, cut to one byte, follows the failure byte so the
    // parent can turn it into a code.
    const char failure[2] = {kExecFailedByte, static_cast<char>(errno)};
    [[maybe_unused]] const ssize_t ignored = ::write(kReadyFd, failure, sizeof failure);
    ::_exit(127);
}

}  // namespace

// system_ always ends in "/", so joined paths need no separator check.
ServiceRegistry::ServiceRegistry(std::string systemDirectory) : system_(WithTrailingSlash(systemDirectory)) {}

std::string ServiceRegistry::ServicesFolder() const { return JoinPath(system_, kServicesFolder); }

std::string ServiceRegistry::RecordPath(const std::string& name) const
{
    return JoinPath(ServicesFolder(), name + kRecordExtension);
}

std::string ServiceRegistry::LockPath(const std::string& name) const
{
    return JoinPath(ServicesFolder(), name + kLockExtension);
}

// Existing folders are accepted; a folder that exists but is not writable fails on the access
// check, for example EROFS giving AccessDenied.
SystemError ServiceRegistry::Open() const
{
    std::error_code error;
    std::filesystem::create_directories(ServicesFolder(), error);
    if (error) return FromErrno(error.value());
    if (::access(ServicesFolder().c_str(), W_OK) != 0) return LastErrno();
    return SystemError::Success;
}

// An existing record is reported as ServiceExists and never overwritten.
SystemError ServiceRegistry::Create(const ServiceConfig& config) const
{
    if (!ValidName(config.name)) return SystemError::InvalidParameter;
    if (const SystemError opened = Open(); opened != SystemError::Success) return opened;
    if (FileExists(RecordPath(config.name))) return SystemError::ServiceExists;
    IniFile record;
    // Cleared so that a Save that fails without setting errno is reported as AccessDenied rather
    // than a leftover value.
    errno = 0;
    record.WriteString(kSection, "DisplayName", config.displayName);
    record.WriteString(kSection, "ImagePath", config.binaryPath);
    record.WriteInt(kSection, "Type", static_cast<int32_t>(config.type));
    record.WriteInt(kSection, "Start", static_cast<int32_t>(config.start));
    record.WriteInt(kSection, "ErrorControl", static_cast<int32_t>(config.errorControl));
    for (const auto& [key, value] : config.parameters) record.WriteString(kParametersSection, key, value);
    if (!record.Save(RecordPath(config.name))) return errno ? LastErrno() : SystemError::AccessDenied;
    return SystemError::Success;
}

SystemError ServiceRegistry::Find(const std::string& name) const
{
    if (!ValidName(name)) return SystemError::InvalidParameter;
    return FileExists(RecordPath(name)) ? SystemError::Success : SystemError::ServiceDoesNotExist;
}

// Missing keys fall back to the same values as ServiceConfig's defaults: Type 1 KernelDriver,
// Start 3 Demand, ErrorControl 1 Normal. Parameters are not filled in here; Parameter reads them
// one at a time.
std::optional<ServiceConfig> ServiceRegistry::Config(const std::string& name) const
{
    if (Find(name) != SystemError::Success) return std::nullopt;
    IniFile record;
    if (record.Load(RecordPath(name)) != IniLoadResult::Ok) return std::nullopt;
    ServiceConfig config;
    config.name = name;
    config.displayName = record.ReadString(kSection, "DisplayName", "");
    config.binaryPath = record.ReadString(kSection, "ImagePath", "");
    config.type = static_cast<ServiceType>(record.ReadInt(kSection, "Type", 1));
    config.start = static_cast<ServiceStart>(record.ReadInt(kSection, "Start", 3));
    config.errorControl = static_cast<ServiceErrorControl>(record.ReadInt(kSection, "ErrorControl", 1));
    return config;
}

// The record is loaded again on each call, so every read sees the file as it is now.
std::string ServiceRegistry::Parameter(const std::string& name, const std::string& key,
                                       const std::string& fallback) const
{
    if (Find(name) != SystemError::Success) return fallback;
    IniFile record;
    if (record.Load(RecordPath(name)) != IniLoadResult::Ok) return fallback;
    return record.ReadString(kParametersSection, key, fallback);
}

// A missing lock file counts as removed; any other open failure returns false.
bool ServiceRegistry::RemoveStaleLock(const std::string& name) const
{
    if (!ValidName(name)) return false;
    const std::string path = LockPath(name);
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.Valid()) return errno == ENOENT;
    // Holding the lock while the file goes, so that no starting instance takes it in between.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // The non-blocking lock fails while a running instance holds it, so a live service's lock file
    // is never removed.
    if (::fcntl(fd.Get(), F_OFD_SETLK, &lock) != 0) return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::optional<pid_t> ServiceRegistry::RunningProcess(const std::string& name) const
{
    if (!ValidName(name)) return std::nullopt;
    return LockHolder(LockPath(name));
}

SystemError ServiceRegistry::Start(const std::string& name) const
{
    if (const SystemError found = Find(name); found != SystemError::Success) return found;
    // The running check reads the lock, so a second instance is refused before any process is
    // made.
    if (IsRunning(name)) return SystemError::ServiceAlreadyRunning;
    const std::optional<ServiceConfig> config = Config(name);
    if (!config || config->binaryPath.empty()) return SystemError::FileNotFound;
    if (::access(config->binaryPath.c_str(), X_OK) != 0) return LastErrno();

    // Everything the child needs is prepared before fork: the child may only make plain system calls.
    std::vector<std::string> args = {config->binaryPath, "--system-dir", system_, "--ready-fd",
                                     std::to_string(kReadyFd)};
    // The pointers point into args, which stays alive across fork; the child only reads them and
    // allocates nothing.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int ready[2];
    // Both ends close on exec; only the child's copy moved to descriptor 3 loses that flag, so the
    // service program inherits only that one.
    if (::pipe2(ready, O_CLOEXEC) != 0) return LastErrno();
    UniqueFd readyRead(ready[0]);
    UniqueFd readyWrite(ready[1]);

    // Fork twice so that the service is nobody's child here and outlives the program that started it.
    const pid_t intermediate = ::fork();
    if (intermediate < 0) return LastErrno();
    if (intermediate == 0) {
        ::setsid();
        const pid_t service = ::fork();
        if (service == 0) ExecService(readyWrite.Get(), argv.data());
        ::_exit(service < 0 ? 1 : 0);
    }
    // With the parent's write end closed, the read below sees end of file when the service ends
    // without writing, instead of blocking.
    readyWrite.Reset();
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    // Reaping the intermediate child keeps it from staying a zombie; exit status 1 means the
    // service process was never made.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return SystemError::ProcessAborted;

    pollfd watch{readyRead.Get(), POLLIN, 0};
    int polled = 0;
    // Waits up to kControlTimeoutMs, 10 seconds, for the service's first byte or end of file.
    while ((polled = ::poll(&watch, 1, kControlTimeoutMs)) < 0 && errno == EINTR) {
    }
    if (polled == 0) return SystemError::ServiceRequestTimeout;
    char reply[2] = {};
    ssize_t n = 0;
    while ((n = ::read(readyRead.Get(), reply, sizeof reply)) < 0 && errno == EINTR) {
    }
    // Example: "X" followed by ENOEXEC gives BadExeFormat; end of file (n is 0) or any other reply
    // gives ProcessAborted.
    if (n >= 1 && reply[0] == kServiceReadyByte) return SystemError::Success;
    if (n == 2 && reply[0] == kExecFailedByte) return FromErrno(static_cast<unsigned char>(reply[1]));
    return SystemError::ProcessAborted;
}

SystemError ServiceRegistry::Stop(const std::string& name) const
{
    if (const SystemError found = Find(name); found != SystemError::Success) return found;
    const std::optional<pid_t> pid = RunningProcess(name);
    if (!pid) return SystemError::ServiceNotActive;

    // A process descriptor pins the process, so the signal below cannot reach a different process
    // that reused the id.
    UniqueFd process(OpenProcess(*pid));
    if (!process.Valid()) {
        // ESRCH means the id read from the lock belongs to no process any more.
        if (errno == ESRCH) return SystemError::ServiceNotActive;
        if (errno != ENOSYS) return LastErrno();
        // Without process descriptors: signal by id and wait for the lock to be given up.
        if (::kill(*pid, SIGTERM) != 0) return LastErrno();
        WaitForLockRelease(LockPath(name));
        return SystemError::Success;
    }
    // The id could have been reused between reading the lock and opening the process.
    if (RunningProcess(name) != pid) return SystemError::ServiceNotActive;
    if (SignalProcess(process.Get(), SIGTERM) != 0) return LastErrno();

    // A process descriptor becomes readable when the process ends; when the timeout passes first,
    // the service may still be running.
    pollfd watch{process.Get(), POLLIN, 0};
    int polled = 0;
    while ((polled = ::poll(&watch, 1, kControlTimeoutMs)) < 0 && errno == EINTR) {
    }
    return polled > 0 ? SystemError::Success : SystemError::ServiceRequestTimeout;
}

// Only the record goes; the lock file and any running process stay.
SystemError ServiceRegistry::Delete(const std::string& name) const
{
    if (const SystemError found = Find(name); found != SystemError::Success) return found;
    if (::unlink(RecordPath(name).c_str()) != 0) return LastErrno();
    return SystemError::Success;
}

}  // namespace zepa
