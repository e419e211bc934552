/*
 * Builds and parses the little-endian frames of requests and replies, and moves whole buffers over
 * a socket. Small helpers write and read 16- and 32-bit values low byte first. The encoders append
 * the header and then the payload into a fresh vector. SendAll and ReceiveAll loop until every
 * byte has moved or a call fails.
 */
#include "core/hw/PelmioWire.h"

#include <sys/socket.h>

#include <cerrno>

namespace zepa::pelmio {

namespace {

// Only the low 16 bits of v are written, low byte first.
void PutLe16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Bytes 78 56 34 12 decode as 0x12345678.
uint32_t Le32(const uint8_t* p) { return Le16(p) | (uint32_t(Le16(p + 2)) << 16); }

}  // namespace

std::vector<uint8_t> EncodeRequest(uint32_t code, const uint8_t* input, std::size_t inputLength,
                                   std::size_t outputCapacity)
{
    std::vector<uint8_t> frame;
    frame.reserve(kRequestHeader + inputLength);
    PutLe32(frame, code);
    // Both lengths are cut to 16 bits, so an input of 65536 bytes would be announced as 0.
    PutLe16(frame, static_cast<uint32_t>(inputLength));
    PutLe16(frame, static_cast<uint32_t>(outputCapacity));
    if (inputLength) frame.insert(frame.end(), input, input + inputLength);
    return frame;
}

RequestHeader DecodeRequestHeader(const uint8_t* header)
{
    // header must point at kRequestHeader bytes: the code at 0, the input length at 4 and the
    // capacity at 6.
    return RequestHeader{Le32(header), Le16(header + 4), Le16(header + 6)};
}

std::vector<uint8_t> EncodeReply(uint32_t status, const std::vector<uint8_t>& output)
{
    std::vector<uint8_t> frame;
    frame.reserve(kReplyHeader + output.size());
    PutLe32(frame, status);
    // The output length is cut to 16 bits the same way.
    PutLe16(frame, static_cast<uint32_t>(output.size()));
    frame.insert(frame.end(), output.begin(), output.end());
    return frame;
}

void DecodeReplyHeader(const uint8_t* header, uint32_t& status, uint16_t& outputLength)
{
    status = Le32(header);
    outputLength = Le16(header + 4);
}

bool SendAll(int fd, const void* data, std::size_t size)
{
    auto p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of SIGPIPE. A partial
        // send advances p and is continued.
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, void* data, std::size_t size)
{
    auto p = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 means the peer closed the stream. A receive time-out returns -1 with
        // EAGAIN; both end with false.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace zepa::pelmio
