#pragma once
// Reads a COD file block by block through one 512-byte buffer: the next block is read on, any other one
// is reached by repositioning the file.

#include "core/image/CodFormat.h"
#include "core/platform/UserFile.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace zepa {

class CodBlockReader {
public:
    // Block numbers are 16 bits wide, so no debug file can usefully be larger.
    static constexpr uint64_t kMaxFileSize = 65536ull * Cod::kBlockSize;

    // Opens only a regular file of at most kMaxFileSize bytes (see UserFile).
    explicit CodBlockReader(const std::string& path);

    bool IsOpen() const { return file_ != nullptr; }
    // Why the file is not open.
    UserFileStatus OpenStatus() const { return status_; }
    // Makes block n the current one; false when it cannot be read in full.
    bool Read(uint32_t block);

    uint8_t Byte(std::size_t offset) const { return buffer_[offset]; }
    uint16_t Word(std::size_t offset) const { return static_cast<uint16_t>(buffer_[offset] | buffer_[offset + 1] << 8); }
    uint32_t Long(std::size_t offset) const
    {
        return static_cast<uint32_t>(Word(offset)) | static_cast<uint32_t>(Word(offset + 2)) << 16;
    }
    // A string with a length byte at `offset` in a field of `fieldSize` bytes (length byte included).
    std::string PascalString(std::size_t offset, std::size_t fieldSize) const;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    UserFileStatus status_ = UserFileStatus::Missing;
    std::array<uint8_t, Cod::kBlockSize> buffer_{};
    int64_t current_ = -1;  // block in the buffer
    int64_t next_ = 0;      // block the file position stands at
};

}  // namespace zepa
