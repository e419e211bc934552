/*
 * Checks and runs port batch requests through a single-byte PortIo. A request is a two-byte
 * little-endian base address followed by entries; the low bits of each entry byte are an offset
 * from that base and the high bits give its kind. A read takes one byte, a write takes the entry
 * plus its value, and a frame wait takes kWaitEntry bytes. The ReplySize functions validate the
 * whole request and count its reply bytes before the Run functions touch the port, so a refused
 * request does no access at all.
 */
#include "core/hw/BatchRequest.h"

namespace zepa {

namespace L = PortBatchLayout;

std::optional<std::size_t> BatchReplySize(const uint8_t* request, std::size_t length)
{
    // At least one entry byte must follow the header.
    if (!request || length <= L::kHeader || length > L::kMaxRequest) return std::nullopt;
    std::size_t reads = 0;
    for (std::size_t i = L::kHeader; i < length;) {
        // Only reads and writes pass here; a wait entry is refused in a plain batch.
        const uint8_t kind = request[i] & ~L::kOffsetMask;
        if (kind == L::kReadFlag) {
            ++reads;
            i += 1;
        } else if (kind == 0) {
            // A write needs its value byte; i + 1 at or past length means the entry is cut short.
            if (i + 1 >= length) return std::nullopt;
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return reads;
}

// Example: bytes 0x78, 0x03 give base 0x0378.
uint16_t BatchBase(const uint8_t* request) { return static_cast<uint16_t>(request[0] | (request[1] << 8)); }

bool RunBatch(PortIo& port, const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    reply.clear();
    const std::optional<std::size_t> replySize = BatchReplySize(request, length);
    if (!replySize) return false;
    reply.reserve(*replySize);
    const uint16_t base = BatchBase(request);
    for (std::size_t i = L::kHeader; i < length;) {
        const uint8_t entry = request[i];
        // The cast wraps at 16 bits, so base 0xFFFF with offset 1 gives address 0.
        const auto address = static_cast<uint16_t>(base + (entry & L::kOffsetMask));
        // Testing the bit is equivalent to comparing the kind, because validation left only kind 0
        // or kReadFlag.
        if (entry & L::kReadFlag) {
            reply.push_back(port.Read(address));
            i += 1;
        } else {
            port.Write(address, request[i + 1]);
            i += 2;
        }
    }
    return true;
}

namespace {

// A size of 0 marks an unknown kind; callers treat it as a refusal or a stop.
std::size_t EntrySize(uint8_t entry)
{
    switch (entry & ~L::kOffsetMask) {
    case L::kReadFlag: return 1;
    case 0: return 2;
    case L::kWaitFlag: return L::kWaitEntry;
    default: return 0;
    }
}

// Bytes 2 to 4 of a wait entry, little-endian: 0x10, 0x27, 0x00 gives 10000 reads.
uint32_t WaitLimit(const uint8_t* entry) { return entry[2] | (entry[3] << 8) | (uint32_t(entry[4]) << 16); }

}  // namespace

std::optional<std::size_t> FrameReplySize(const uint8_t* request, std::size_t length)
{
    if (!request || length <= L::kHeader || length > L::kMaxFrameRequest) return std::nullopt;
    std::size_t replies = 0;
    for (std::size_t i = L::kHeader; i < length;) {
        const std::size_t size = EntrySize(request[i]);
        if (size == 0 || i + size > length) return std::nullopt;
        // Each read and wait entry yields one reply byte; a write, of size 2, yields none.
        if (size != 2) ++replies;
        i += size;
    }
    return replies;
}

// Does no validation of its own and lists one address per entry, writes and waits included.
std::vector<uint16_t> RequestAddresses(const uint8_t* request, std::size_t length)
{
    std::vector<uint16_t> addresses;
    const uint16_t base = BatchBase(request);
    for (std::size_t i = L::kHeader; i < length;) {
        const std::size_t size = EntrySize(request[i]);
        if (size == 0) break;
        addresses.push_back(static_cast<uint16_t>(base + (request[i] & L::kOffsetMask)));
        i += size;
    }
    return addresses;
}

bool RunFrameBatch(PortIo& port, const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    reply.clear();
    const std::optional<std::size_t> replySize = FrameReplySize(request, length);
    if (!replySize) return false;
    reply.reserve(*replySize);
    const uint16_t base = BatchBase(request);
    // All wait entries of one request share this budget, which caps the total wait reads whatever
    // the per-entry limits are.
    uint32_t waitBudget = L::kMaxRequestWaitReads;
    for (std::size_t i = L::kHeader; i < length;) {
        const uint8_t* entry = request + i;
        const auto address = static_cast<uint16_t>(base + (entry[0] & L::kOffsetMask));
        switch (entry[0] & ~L::kOffsetMask) {
        case L::kReadFlag: reply.push_back(port.Read(address)); break;
        case L::kWaitFlag: {
            const uint8_t mask = entry[1];
            uint8_t value = 0;
            bool came = false;
            // The loop stops when a masked bit is set, the entry's limit runs out or the budget is
            // spent. A limit of 0 reads nothing and replies 0.
            for (uint32_t n = WaitLimit(entry); n > 0 && waitBudget > 0 && !came; --n, --waitBudget) {
                came = ((value = port.Read(address)) & mask) != 0;
            }
            reply.push_back(value);
            // A wait that times out ends the run early with success, so the reply is shorter than
            // FrameReplySize.
            if (!came) return true;
            break;
        }
        default: port.Write(address, entry[1]); break;
        }
        // Validation guarantees a nonzero size, so the loop always advances.
        i += EntrySize(entry[0]);
    }
    return true;
}

}  // namespace zepa
