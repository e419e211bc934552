#pragma once
// Byte-wide I/O port access, the one way core reaches a parallel port. The real backend goes to the
// hardware (direct port access or the PELMIo driver endpoint); the simulated one is a virtual
// parallel port with simulated equipment behind it. Drivers above never know which one they use.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zepa {

// The batch request layout the driver understands (its batch I/O-control):
//   bytes 0-1  base port address, little-endian
//   then entries, executed in order without gaps:
//     write entry  2 bytes: register offset from the base (0-15, bits 4-7 zero), then the value
//     read entry   1 byte:  0x10 | register offset
// Each read entry produces one reply byte, in entry order.
namespace PortBatchLayout {
constexpr std::size_t kMaxRequest = 255;  // whole request, header included
constexpr std::size_t kMaxReply = 255;
constexpr std::size_t kHeader = 2;
constexpr uint8_t kReadFlag = 0x10;
constexpr uint8_t kOffsetMask = 0x0F;

// Frame requests carry several whole frames of a serial protocol at once, handshakes included: the
// entries above, up to kMaxFrameRequest bytes, and
//     wait entry   5 bytes: 0x20 | register offset, a mask, a read limit (24 bits, little-endian):
//                  reads the register until a bit of the mask is set, at most `limit` times, and gives
//                  the last byte read as a reply byte; when no bit came, the request ends there.
//                  All the waits of one request read at most kMaxRequestWaitReads times together (then
//                  the wait at hand ends as if its bit never came), so that no request holds the port
//                  for long.
constexpr uint8_t kWaitFlag = 0x20;
constexpr std::size_t kWaitEntry = 5;
constexpr uint32_t kMaxWaitReads = 0xFFFFFF;
constexpr uint32_t kMaxRequestWaitReads = 1u << 21;
constexpr std::size_t kMaxFrameRequest = 4000;
}  // namespace PortBatchLayout

enum class FrameBatchResult {
    Done,         // carried out (the reply may end early at a wait entry whose bit never came)
    Unsupported,  // the backend has no frame requests; nothing was done
    Refused,      // malformed, or the port may not be used; nothing was done
};

// Why a backend refused a port in CanAccess, when it knows.
struct PortRefusal {
    enum class Reason { Unknown, NotServed, InUse };
    Reason reason = Reason::Unknown;
    uint32_t holder = 0;  // InUse: the process that holds the port, 0 when not known
};

class PortIo {
public:
    virtual ~PortIo() = default;

    // One byte at an I/O address. A port nobody answers reads as the bus floats (0xFF); a failing
    // read reports 0, a failing write is dropped, as the driver does.
    virtual uint8_t Read(uint16_t address) = 0;
    virtual void Write(uint16_t address, uint8_t value) = 0;

    // Runs a batch request (layout above) and replaces `reply` with one byte per read entry.
    // False when the request is refused (shorter than header plus one entry, longer than
    // kMaxRequest, an entry with bits 4-7 other than 0 or 0x10, a write entry cut short);
    // nothing of a refused request is executed and `reply` is left empty.
    virtual bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) = 0;

    // Runs a frame request (layout above) and replaces `reply` with one byte per read and wait entry
    // carried out.
    virtual FrameBatchResult FrameBatch(const uint8_t* /*request*/, std::size_t /*length*/, std::vector<uint8_t>& reply)
    {
        reply.clear();
        return FrameBatchResult::Unsupported;
    }

    // Version of the port driver as it reports it (0x0104 is 1.4); 0 when there is none to ask.
    virtual uint16_t DriverVersion() = 0;

    // Whether this process may touch the port at `address` at all; a direct-access backend that is
    // refused permission answers false instead of faulting on the first Read.
    virtual bool CanAccess(uint16_t /*address*/) { return true; }
    // The reason of the last refusal of CanAccess.
    virtual PortRefusal LastRefusal() const { return {}; }
};

}  // namespace zepa
