#pragma once
// A batch of port accesses sent to the driver as one request: up to 255 request bytes (the base port,
// then write and read entries, layout in core/platform/PortIo.h) and one reply byte per read entry.
// The parallel-port drivers use it to send the 16 writes of a configuration byte at once.

#include "core/platform/PortIo.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zepa {

class PortBatch {
public:
    static constexpr std::size_t kRequestSize = PortBatchLayout::kMaxRequest;
    static constexpr std::size_t kReplySize = PortBatchLayout::kMaxReply;
    static constexpr std::size_t kFirstEntry = PortBatchLayout::kHeader;

    // Empties the buffer and stores the base port.
    void Begin(uint16_t base);
    // Appends a write of `value` at base + offset (low 4 bits); false when the buffer is full.
    bool AddWrite(uint8_t offset, uint8_t value);
    // Appends a read at base + offset (low 4 bits); false when the buffer is full.
    bool AddRead(uint8_t offset);
    // Sends the queued entries to `port` (nothing queued: true without a request). On success the
    // reply can be read and new entries follow the same base; on failure the entries stay queued.
    bool Flush(PortIo* port);
    // The next reply byte, or -1 when none is left.
    int NextResult();

    std::size_t Position() const { return position_; }
    const uint8_t* Request() const { return request_.data(); }
    std::size_t ReplyLength() const { return replyLength_; }

private:
    std::array<uint8_t, kRequestSize> request_{};
    std::array<uint8_t, kReplySize> reply_{};
    std::size_t position_ = kFirstEntry;
    std::size_t replyLength_ = 0;
    std::size_t cursor_ = 0;
};

}  // namespace zepa
