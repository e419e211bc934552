#pragma once
// The driver of the VXUSB: a VX Beta emulator behind a USB base unit with an FTDI chip. It finds and
// opens the one unit the global options ask for, checks the unit and its emulator, initialises and
// configures the emulator's FPGA through the unit, and carries the VX operations as command bytes.
// Uploads, polls, trace and stopwatch reads go out as a few large requests in the unit's fast forms;
// the time-outs are counted in milliseconds on the clock.

#include "core/hw/EquipmentContext.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/VxEmulatorDriver.h"
#include "core/hw/VxUsbTransport.h"
#include "core/hw/VxUsbWire.h"
#include "core/settings/GlobalOptions.h"

#include <cstdint>
#include <string>

namespace zepa {

class HwVxUsb final : public VxEmulatorDriver {
public:
    static constexpr uint16_t kVendorId = 0xA600;
    static constexpr uint16_t kProductId = 0xA002;
    // What the connection check records as the cable of a VXUSB.
    static constexpr int kCableVariant = 6;
    static constexpr uint32_t kStepReadyMs = 200;
    static constexpr uint32_t kWakeUpDelayMs = 10;
    static constexpr int kHaltedReads = 999;
    // Configuration bytes are sent once more than this many are buffered; program words likewise.
    static constexpr std::size_t kConfigBlock = 61;
    static constexpr std::size_t kUploadBlock = 128;
    static constexpr uint8_t kLatencyMs = 2;

    HwVxUsb(EquipmentContext& context, EquipmentPorts& ports, const GlobalOptions& options)
        : VxEmulatorDriver(context, wire_), ports_(ports), options_(options), transport_(context), wire_(transport_)
    {
    }

    // The serial-number pattern of the unit to use: "a601????" for any, else "a601" and the number in
    // four hexadecimal digits.
    static std::string SerialPattern(int32_t serialNo);

    std::string ConnectionCheck() override;
    std::optional<int> FpgaInit() override;
    void ConfigBegin() override;
    void ConfigByte(uint8_t byte) override;
    void ConfigEnd() override;
    void ConfigRecovery() override;
    bool FpgaConfigured() override;

    void SingleStep() override;
    void WakeUp() override;
    int Upload() override;
    int UploadProgram() override;
    bool ReadDebugState() override;
    uint32_t ReadStopwatch() override;
    std::vector<uint16_t> ReadTraceMemory() override;

    int CableVariant() const { return cable_; }
    bool DeviceOpen() const { return transport_.IsOpen(); }
    // Lets the unit go (for another project or program); hardware access ends with it. Nothing when
    // no unit is open.
    void CloseDevice();

protected:
    bool WaitForStepReady() override;
    bool WaitForHalted() override;

private:
    // Finds the unit by the options' serial number and opens it; "" when it is open, else why not.
    std::string OpenUnit();
    // The reset and identification sequence; "" when a VXUSB with a VX Beta answered, else why not.
    std::string Identify();
    // DEMO with the "not found" verdict; the text for the console, with the reason as its last line.
    std::string NotFound(std::string text, const std::string& reason);
    // Sends what the buffer holds once it is over `block` bytes; false when a send failed.
    bool SendOver(std::size_t block);

    EquipmentPorts& ports_;
    const GlobalOptions& options_;
    VxUsbTransport transport_;
    VxUsbWire wire_;
    int cable_ = 0;
};

}  // namespace zepa
