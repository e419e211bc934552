#include "core/hw/PelmioInstaller.h"

#include "core/hw/PelmioDriver.h"
#include "core/hw/ServiceRegistry.h"
#include "core/hw/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace zepa {

namespace {

constexpr mode_t kProgramMode = 0755;

bool WriteAll(int fd, const char* data, std::size_t size)
{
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

SystemError CopyProgramFile(const std::string& source, const std::string& destination)
{
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) return FromErrno(errno);
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0) return FromErrno(errno);
    if (S_ISDIR(info.st_mode)) return SystemError::AccessDenied;

    const std::filesystem::path target(destination);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return FromErrno(error.value());

    std::string temporary = destination + ".XXXXXX";
    UniqueFd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!out.Valid()) return FromErrno(errno);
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
    if (::fchmod(out.Get(), kProgramMode) != 0 || ::fsync(out.Get()) != 0) return discard(errno);
    out.Reset();
    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return FromErrno(saved);
    }
    return SystemError::Success;
}

PelmioInstaller::PelmioInstaller(std::optional<std::string> systemDirectory) : system_(std::move(systemDirectory)) {}

bool PelmioInstaller::IsAdministrator() { return ::geteuid() == 0; }

bool PelmioInstaller::InstallDriver(const std::string& sourceDirectory)
{
    if (!system_) return Fail(SystemError::Directory);
    const std::string destination = pelmio::PathsUnder(*system_).driverFile;
    const std::string source = sourceDirectory + pelmio::kFileName;

    if (const SystemError copied = CopyProgramFile(source, destination); copied != SystemError::Success) {
        return Fail(copied);
    }
    const ServiceRegistry registry(*system_);
    if (const SystemError opened = registry.Open(); opened != SystemError::Success) return Fail(opened);

    ServiceConfig config;
    config.name = pelmio::kServiceName;
    config.displayName = pelmio::kDisplayName;
    config.binaryPath = destination;
    config.type = ServiceType::KernelDriver;
    config.start = ServiceStart::Auto;
    config.errorControl = ServiceErrorControl::Normal;
    if (const SystemError created = registry.Create(config); created != SystemError::Success) {
        return Fail(created);
    }
    if (const SystemError started = registry.Start(config.name); started != SystemError::Success) {
        return Fail(started);
    }
    return true;
}

bool PelmioInstaller::RemoveDriver()
{
    if (!system_) return Fail(SystemError::Directory);
    const ServiceRegistry registry(*system_);
    if (const SystemError opened = registry.Open(); opened != SystemError::Success) return Fail(opened);

    const SystemError found = registry.Find(pelmio::kServiceName);
    if (found == SystemError::ServiceDoesNotExist) return true;  // nothing to remove; the file stays
    if (found != SystemError::Success) return Fail(found);

    if (const SystemError stopped = registry.Stop(pelmio::kServiceName); stopped != SystemError::Success) {
        return Fail(stopped);
    }
    if (const SystemError deleted = registry.Delete(pelmio::kServiceName); deleted != SystemError::Success) {
        return Fail(deleted);
    }
    if (::unlink(pelmio::PathsUnder(*system_).driverFile.c_str()) != 0) return Fail(FromErrno(errno));
    return true;
}

}  // namespace zepa
