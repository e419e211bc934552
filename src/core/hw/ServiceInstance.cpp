/*
 * Lets only one service instance run. It takes a non-blocking write lock on a lock file named by
 * the service registry and writes the holder's pid into that file. It then signals readiness by
 * writing one byte to a descriptor the starter waits on. The lock lasts as long as lock_ keeps the
 * descriptor open.
 */
#include "core/hw/ServiceInstance.h"

#include "core/hw/ServiceRegistry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace zepa {

bool ServiceInstance::Acquire(const std::string& systemDirectory, const std::string& name)
{
    const ServiceRegistry registry(systemDirectory);
    const std::string path = registry.LockPath(name);
    std::error_code ignored;
    // Errors are ignored here; a folder that is still missing makes the open below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.Valid()) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait: when another open file description holds the lock this fails at
    // once. l_start and l_len of zero cover the whole file.
    if (::fcntl(fd.Get(), F_OFD_SETLK, &lock) != 0) return false;
    // The registry reads the holder's id from the file to ask it to stop.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first keeps a longer old pid from leaving digits behind, for example "12345\n"
    // written over "987654\n".
    if (::ftruncate(fd.Get(), 0) != 0 || ::pwrite(fd.Get(), pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        return false;
    }
    lock_ = std::move(fd);
    return true;
}

void ServiceInstance::ReportRunning(int readyFd)
{
    // A negative descriptor means nobody waits for the ready byte.
    if (readyFd < 0) return;
    const char ready = kServiceReadyByte;
    ssize_t n = 0;
    // The write is retried only when interrupted; any other failure is ignored, and the descriptor
    // is closed either way.
    while ((n = ::write(readyFd, &ready, 1)) < 0 && errno == EINTR) {
    }
    ::close(readyFd);
}

}  // namespace zepa
