#pragma once
// Something plugged into a parallel port: it sees the levels the PC drives on the data and control
// lines and answers the status lines.

#include <cstdint>

namespace zepa::sim {

// What the PC reads at base + 1 from a port with nothing plugged in: the inputs float high and BUSY,
// which the port inverts, reads as 0.
constexpr uint8_t kLptStatusOpen = 0x7F;

class LptDevice {
public:
    virtual ~LptDevice() = default;

    // The PC wrote the data register (base + 0): the new levels of data lines D0-D7.
    virtual void DataWritten(uint8_t data) = 0;

    // The PC reads the status register (base + 1): the byte it sees, BUSY inversion included.
    // Not const: a device may count reads (handshake timing) or catch up on elapsed time.
    virtual uint8_t StatusRead() = 0;

    // The PC wrote the control register (base + 2).
    virtual void ControlWritten(uint8_t /*control*/) {}
};

}  // namespace zepa::sim
