/*
 * Opens and reads files named by the user, accepting only a regular file no larger than a limit,
 * and turns each outcome into a UserFileStatus and a message. Open checks the path with stat
 * before opening it and checks again with fstat on the opened descriptor. ReadUserFile builds on
 * Open and also stops when the data grows past the limit while being read. UserFile owns its
 * descriptor and closes it on destruction unless Release handed it over.
 */
#include "core/platform/UserFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zepa {

namespace {

UserFileStatus StatusOfErrno(int error)
{
    // ENOENT and ENOTDIR mean nothing is at the path; any other error, e.g. EACCES, counts as
    // unreadable.
    return error == ENOENT || error == ENOTDIR ? UserFileStatus::Missing : UserFileStatus::Unreadable;
}

// Uses the largest unit that divides exactly: 2097152 gives "2 MB", 1049600 gives "1025 KB", and
// 1536 gives "1536 bytes".
std::string SizeText(uint64_t bytes)
{
    if (bytes >= 1024u * 1024u && bytes % (1024u * 1024u) == 0)
        return std::to_string(bytes / (1024u * 1024u)) + " MB";
    if (bytes >= 1024u && bytes % 1024u == 0)
        return std::to_string(bytes / 1024u) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

UserFile::~UserFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

UserFile::UserFile(UserFile&& other) noexcept : fd_(other.fd_), status_(other.status_), size_(other.size_)
{
    // The source gives up its descriptor, so only one destructor closes it.
    other.fd_ = -1;
}

UserFile& UserFile::operator=(UserFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        status_ = other.status_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

int UserFile::Release()
{
    // Hands the descriptor to the caller, who must close it; the status and size stay as they
    // were.
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

UserFile UserFile::Open(const std::string& path, uint64_t maxSize)
{
    UserFile file;
    struct stat before {};
    if (path.empty()) {
        file.status_ = UserFileStatus::Missing;
        return file;
    }
    // Checked before opening, so a FIFO or device is never opened and an oversized file is refused
    // without being read.
    if (::stat(path.c_str(), &before) != 0) {
        file.status_ = StatusOfErrno(errno);
        return file;
    }
    if (!S_ISREG(before.st_mode)) {
        file.status_ = UserFileStatus::NotRegular;
        return file;
    }
    if (static_cast<uint64_t>(before.st_size) > maxSize) {
        file.status_ = UserFileStatus::TooLarge;
        return file;
    }
    // O_NONBLOCK keeps open from waiting on a FIFO put at the path after stat, O_NOCTTY keeps a
    // terminal from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of
    // spawned programs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        file.status_ = StatusOfErrno(errno);
        return file;
    }
    // The checks are repeated on the opened descriptor, which is what is actually read, because
    // the path may have changed after stat.
    struct stat after {};
    if (::fstat(fd, &after) != 0) {
        ::close(fd);
        file.status_ = UserFileStatus::Unreadable;
        return file;
    }
    if (!S_ISREG(after.st_mode)) {  // swapped between the check and the open
        ::close(fd);
        file.status_ = UserFileStatus::NotRegular;
        return file;
    }
    if (static_cast<uint64_t>(after.st_size) > maxSize) {
        ::close(fd);
        file.status_ = UserFileStatus::TooLarge;
        return file;
    }
    // Reads of a regular file never block; clearing the flag keeps stdio wrappers simple.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.fd_ = fd;
    file.status_ = UserFileStatus::Ok;
    file.size_ = static_cast<uint64_t>(after.st_size);
    return file;
}

UserFileText ReadUserFile(const std::string& path, uint64_t maxSize)
{
    UserFileText result;
    UserFile file = UserFile::Open(path, maxSize);
    result.status = file.Status();
    if (!file.IsOpen())
        return result;
    std::string data;
    // Reserved from the size seen at open. The loop still reads to end of file, so a file that
    // changed size is read as it now is.
    data.reserve(static_cast<std::size_t>(file.Size()));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.Descriptor(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // On a read error, and likewise on the oversize case below, data stays empty in the
            // result.
            result.status = UserFileStatus::Unreadable;
            return result;
        }
        if (n == 0)
            break;
        data.append(chunk, static_cast<std::size_t>(n));
        if (data.size() > maxSize) {  // grew while we read it
            result.status = UserFileStatus::TooLarge;
            return result;
        }
    }
    result.data = std::move(data);
    return result;
}

// Returns empty text for Ok. The limit is printed with SizeText, e.g. "File too large (over 1 MB):
// " followed by the path for a limit of 1048576.
std::string UserFileProblem(UserFileStatus status, const std::string& path, uint64_t maxSize)
{
    switch (status) {
    case UserFileStatus::Ok: return {};
    case UserFileStatus::Missing: return "File not found: " + path;
    case UserFileStatus::NotRegular: return "Not a regular file: " + path;
    case UserFileStatus::TooLarge: return "File too large (over " + SizeText(maxSize) + "): " + path;
    case UserFileStatus::Unreadable: return "Cannot read file: " + path;
    }
    return {};
}

}  // namespace zepa
