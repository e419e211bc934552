/*
 * Fills a fixed request buffer for PortIo::Batch. It holds two base bytes, then two-byte write
 * entries (offset, value) and one-byte read entries carrying the read flag. Begin sets the base
 * and empties the buffer. Flush sends the buffer and copies the reply, and NextResult hands out
 * the reply bytes in order.
 */
#include "core/hw/PortBatch.h"

#include <algorithm>
#include <vector>

namespace zepa {

namespace L = PortBatchLayout;

namespace {

constexpr std::size_t kWriteEntry = 2;
constexpr std::size_t kReadEntry = 1;

}  // namespace

void PortBatch::Begin(uint16_t base)
{
    position_ = kFirstEntry;
    replyLength_ = 0;
    cursor_ = 0;
    // The base is stored low byte first: 0x378 becomes 0x78, 0x03.
    request_[0] = static_cast<uint8_t>(base);
    request_[1] = static_cast<uint8_t>(base >> 8);
}

bool PortBatch::AddWrite(uint8_t offset, uint8_t value)
{
    // With one byte left, a write is refused while a read still fits.
    if (position_ + kWriteEntry > kRequestSize) return false;
    request_[position_] = offset & L::kOffsetMask;
    request_[position_ + 1] = value;
    position_ += kWriteEntry;
    return true;
}

bool PortBatch::AddRead(uint8_t offset)
{
    if (position_ + kReadEntry > kRequestSize) return false;
    request_[position_] = L::kReadFlag | (offset & L::kOffsetMask);
    position_ += kReadEntry;
    return true;
}

bool PortBatch::Flush(PortIo* port)
{
    if (position_ == kFirstEntry) return true;
    if (!port) return false;
    std::vector<uint8_t> reply;
    if (!port->Batch(request_.data(), position_, reply)) return false;
    // A reply longer than reply_ is cut to kReplySize bytes.
    replyLength_ = std::min(reply.size(), kReplySize);
    std::copy_n(reply.begin(), replyLength_, reply_.begin());
    cursor_ = 0;
    // The base bytes are kept, so entries added after a flush use the same base without another
    // Begin.
    position_ = kFirstEntry;
    return true;
}

int PortBatch::NextResult()
{
    // Returning int lets -1 stand apart from every byte value from 0 to 255.
    if (cursor_ >= replyLength_) return -1;
    return reply_[cursor_++];
}

}  // namespace zepa
