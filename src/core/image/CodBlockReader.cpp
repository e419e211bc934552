/*
 * Wraps a UserFile-checked descriptor in a stdio stream and keeps one block in a buffer. current_
 * records the block held and next_ the block the file position stands at, so asking for the same
 * block again costs nothing and the following block is read without a seek.
 */
#include "core/image/CodBlockReader.h"

#include <algorithm>
#include <unistd.h>

namespace zepa {

CodBlockReader::CodBlockReader(const std::string& path)
{
    UserFile file = UserFile::Open(path, kMaxFileSize);
    status_ = file.Status();
    if (!file.IsOpen())
        return;
    const int fd = file.Release();
    // Release hands the descriptor to the FILE; if fdopen fails, the descriptor is closed here and
    // the reader reports Unreadable.
    file_.reset(::fdopen(fd, "rb"));
    if (!file_) {
        ::close(fd);
        status_ = UserFileStatus::Unreadable;
    }
}

bool CodBlockReader::Read(uint32_t block)
{
    if (!file_)
        return false;
    if (block == current_)
        return true;
    if (block != next_) {
        // A seek happens only when the request is not where the position stands: after block 3,
        // block 4 reads on, while block 10 seeks to byte 5120.
        if (std::fseek(file_.get(), static_cast<long>(block) * static_cast<long>(Cod::kBlockSize), SEEK_SET) != 0) {
            current_ = next_ = -1;
            return false;
        }
        next_ = block;
    }
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (got != buffer_.size()) {
        // The file position is now unknown; the next request repositions.
        current_ = next_ = -1;
        return false;
    }
    current_ = block;
    next_ = static_cast<int64_t>(block) + 1;
    return true;
}

std::string CodBlockReader::PascalString(std::size_t offset, std::size_t fieldSize) const
{
    // The length byte is capped at fieldSize - 1 to stay inside the field: a length of 20 in the
    // 13-byte symbol name field yields 12 characters.
    const std::size_t length = std::min<std::size_t>(buffer_[offset], fieldSize - 1);
    return std::string(reinterpret_cast<const char*>(buffer_.data()) + offset + 1, length);
}

}  // namespace zepa
