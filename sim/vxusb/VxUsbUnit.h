#pragma once
// A VXUSB base unit with its VX Beta: what hangs behind one FTDI device. The host's bytes go to the
// firmware, which drives the box; the answers wait in the chip's receive queue.

#include "core/platform/Clock.h"
#include "sim/vx/VxBox.h"
#include "sim/vxusb/VxUsbFirmware.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zepa::sim {

class VxUsbUnit {
public:
    explicit VxUsbUnit(zepa::Clock& clock, VxBoxOptions boxOptions = {}, VxUsbFirmwareOptions firmwareOptions = {});
    VxUsbUnit(const VxUsbUnit&) = delete;
    VxUsbUnit& operator=(const VxUsbUnit&) = delete;

    // ---- The USB side --------------------------------------------------------------------------
    void Write(std::span<const uint8_t> bytes) { firmware_.Receive(bytes); }
    std::size_t Queued() const { return firmware_.Queued(); }
    std::size_t Read(uint8_t* out, std::size_t max) { return firmware_.Take(out, max); }
    // Bytes in flight to the host are dropped; bytes from the host are executed as they arrive, so
    // there is nothing to drop on the way in.
    void PurgeReceive() { firmware_.DropReplies(); }

    // ---- Simulation ----------------------------------------------------------------------------
    VxBox& Box() { return box_; }
    const VxBox& Box() const { return box_; }
    VxUsbFirmware& Firmware() { return firmware_; }
    const VxUsbFirmware& Firmware() const { return firmware_; }

private:
    VxBox box_;
    VxUsbFirmware firmware_;
};

}  // namespace zepa::sim
