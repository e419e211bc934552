#pragma once
// The bit-serial side of the configured VX box: it watches the data lines the PC drives, clocks bit
// cells into the input shift register, closes frames on a latch pulse or a handshake, and shifts
// results out on the serial data line (status bit 5), one bit per read cell.
//
//   data line bit 0  serial data          bit cell:   data, data | clock, data
//   data line bit 1  strobe (latch)       latch:      0x00, 0x02, 0x00
//   data line bit 2  shift clock          handshake:  0x00, 0x02, 0x03, (wait for ready), 0x02, 0x00
//
// A read cell is a 0 bit cell clocked while result bits are pending: it moves the next result bit to
// the data line instead of entering the frame.

#include "sim/vx/VxFrame.h"

#include <cstdint>

namespace zepa::sim {

struct VxReply {
    bool ok = true;       // false: the frame is not understood (a handshake then never gets ready)
    uint32_t value = 0;   // result bits, least significant first
    int width = 0;        // result bits the box offers (0 for writes)
};

class VxFrameHandler {
public:
    virtual ~VxFrameHandler() = default;
    virtual VxFrameWidths Widths() const = 0;
    virtual VxReply Execute(const VxFrame& frame) = 0;
};

class VxSerialLink {
public:
    explicit VxSerialLink(VxFrameHandler& handler) : handler_(handler) {}

    // Starts over as after power-up, with the data lines at `data`.
    void Reset(uint8_t data);

    void DataWritten(uint8_t data);

    // Level of the serial data line (status bit 5). Counts reads while a handshake waits.
    bool StatusLine();

    // Status reads a handshake stays busy before it reports ready (the box's answer time).
    void SetHandshakeDelay(int reads) { handshakeDelay_ = reads < 0 ? 0 : reads; }

    // Frames that were not understood (for diagnostics and tests).
    uint32_t RejectedFrames() const { return rejected_; }

private:
    static constexpr uint8_t kData = 0x01;
    static constexpr uint8_t kStrobe = 0x02;
    static constexpr uint8_t kClock = 0x04;

    void ClockIn(bool bit);
    void Close(const VxReply& reply);
    void Latch();
    void HandshakeRequest();

    VxFrameHandler& handler_;
    uint8_t lines_ = 0;
    uint64_t shift_ = 0;
    int frameBits_ = 0;
    uint32_t output_ = 0;
    int pendingRead_ = 0;

    // Handshake: the strobe is high and the request line (data bit 0) rose.
    bool handshake_ = false;
    bool handshakeOk_ = false;
    int busyReads_ = 0;
    VxReply handshakeReply_;
    int handshakeDelay_ = 1;

    uint32_t rejected_ = 0;
};

}  // namespace zepa::sim
