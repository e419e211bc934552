#pragma once
// The firmware of the VXUSB base unit. It takes the command bytes the host writes over USB and plays
// them on the data and status lines of the VX Beta behind it, exactly as the parallel-port driver
// would: bit cells, latch pulses, handshakes and read cells, the FPGA's program line and
// configuration clock. Answers queue up for the host to read.
//
// The unit has no thread: every byte is executed when it arrives, and the waits of the parallel-port
// protocol (20 ms around the program line) cost no time here, as the box needs none.

#include "core/platform/Clock.h"
#include "sim/lpt/LptDevice.h"
#include "sim/vx/VxDesign.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace zepa::sim {

struct VxUsbFirmwareOptions {
    // Configuration bytes the FPGA takes after Configure (the VX Beta's).
    uint32_t configBytes = kBetaConfigBytes;
    // Status reads a handshake waits for ready after the first, as the parallel-port driver does.
    int handshakeReads = 99999;
    // A configuration stream that stalls this long is given up, so the unit takes commands again.
    uint32_t configStallMs = 1000;
    // Answers kept for the host at most; beyond that they are lost (the host is not reading).
    std::size_t replyLimit = std::size_t(1) << 20;
};

class VxUsbFirmware {
public:
    VxUsbFirmware(LptDevice& box, zepa::Clock& clock, VxUsbFirmwareOptions options = {});

    // Bytes from the host, executed in order.
    void Receive(std::span<const uint8_t> bytes);

    // Answers for the host.
    std::size_t Queued() const { return replies_.size(); }
    std::size_t Take(uint8_t* out, std::size_t max);
    void DropReplies() { replies_.clear(); }

    // ---- Inspection ----------------------------------------------------------------------------
    bool Configuring() const { return configuring_; }
    uint32_t ConfigBytesSent() const { return configSent_; }
    uint32_t HandshakeTimeouts() const { return handshakeTimeouts_; }
    uint32_t UnknownCommands() const { return unknownCommands_; }
    uint64_t RepliesLost() const { return repliesLost_; }
    // The data lines as the firmware drives them.
    uint8_t Lines() const { return lines_; }

private:
    void Command(uint8_t byte);
    void ConfigByte(uint8_t byte);
    void EndConfiguration();
    void LinkReset();
    void Answer(uint8_t byte);   // at once
    void Collect(uint8_t byte);  // at the end of the request
    void Flush();

    // The port side.
    void Out(uint8_t data);
    bool Serial();    // status bit 5
    bool Presence();  // status bit 6
    void BitCell(bool bit);
    void Bits(uint32_t value, int count);
    void LatchPulse();
    bool Handshake();
    uint16_t ReadCells(int count);
    uint8_t FpgaInit();
    uint8_t BoxState();
    bool FpgaRunning();

    LptDevice& box_;
    zepa::Clock& clock_;
    VxUsbFirmwareOptions options_;
    uint8_t lines_ = 0;

    std::deque<uint8_t> replies_;   // answered, waiting for the host
    std::vector<uint8_t> pending_;  // collected until the end of the request
    bool debugTimedOut_ = false;    // the handshake since DebugBegin timed out
    bool dropNextRead_ = false;     // a fast RdDebug timed out: its read has no answer

    bool configuring_ = false;
    uint32_t configSent_ = 0;
    uint32_t lastConfigTick_ = 0;
    bool configured_ = false;

    uint32_t handshakeTimeouts_ = 0;
    uint32_t unknownCommands_ = 0;
    uint64_t repliesLost_ = 0;
};

}  // namespace zepa::sim
