#pragma once
// Opening a file the user named (a project, a debug file, a source, a HEX or command file, a build result).
// Such a name may point at anything: a FIFO that never delivers, a device such as /dev/zero that never
// ends, a directory, or a file far too big for what it claims to be. Every reader of a user's file goes
// through here so that each of these is refused at once with a message instead of hanging or eating
// memory.

#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

enum class UserFileStatus {
    Ok,
    Missing,     // no such file (or a path part is not a directory)
    NotRegular,  // a directory, FIFO, device or socket
    TooLarge,    // bigger than the reader's limit
    Unreadable,  // no permission, or a read error
};

// A read-only descriptor of a regular file, checked before opening (stat) and again after it (fstat), and
// opened non-blocking so that a file replaced by a FIFO in between cannot block. Closed on destruction.
class UserFile {
public:
    UserFile() = default;
    ~UserFile();
    UserFile(UserFile&& other) noexcept;
    UserFile& operator=(UserFile&& other) noexcept;
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;

    static UserFile Open(const std::string& path, uint64_t maxSize);

    UserFileStatus Status() const { return status_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    uint64_t Size() const { return size_; }
    // Hands the descriptor over to the caller, who closes it.
    int Release();

private:
    int fd_ = -1;
    UserFileStatus status_ = UserFileStatus::Missing;
    uint64_t size_ = 0;
};

struct UserFileText {
    UserFileStatus status = UserFileStatus::Missing;
    std::string data;  // the whole content when status is Ok, else empty
};

// Reads the whole file, refusing it unless it is a regular file of at most maxSize bytes (a file that grows
// beyond the limit while it is read counts as too large).
UserFileText ReadUserFile(const std::string& path, uint64_t maxSize);

// One line that tells the user why the file was not read, e.g. "Not a regular file: /tmp/x.COD";
// empty for Ok.
std::string UserFileProblem(UserFileStatus status, const std::string& path, uint64_t maxSize);

}  // namespace zepa
