#pragma once
// What the D2XX stand-in needs of the USB-serial chips: the attached ones with their USB ids and
// strings, and an opened chip's byte streams and settings. libftdi1 gives the real ones; tests give
// made-up chips.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zepa::ftdi {

struct UsbSerialInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint32_t deviceType = 0;  // the D2XX device type (FT_DEVICE_*)
    std::string serial;       // empty when the chip's strings could not be read
    std::string description;
};

class UsbSerialDevice {
public:
    virtual ~UsbSerialDevice() = default;
    // Bytes that came from the chip, at most `size`; 0 when none came within the chip's latency,
    // negative on a failure of the link.
    virtual int Read(uint8_t* buffer, std::size_t size) = 0;
    // Bytes taken, or negative on a failure.
    virtual int Write(const uint8_t* buffer, std::size_t size) = 0;
    virtual bool FlushReceive() = 0;
    virtual bool FlushTransmit() = 0;
    virtual bool SetLatency(uint8_t milliseconds) = 0;
    virtual std::optional<uint8_t> Latency() = 0;
    virtual bool SetBaudRate(uint32_t baud) = 0;
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetRts(bool on) = 0;
    virtual bool Reset() = 0;
};

class UsbSerialBus {
public:
    virtual ~UsbSerialBus() = default;
    // The attached chips in a stable order; nullopt when USB cannot be reached at all.
    virtual std::optional<std::vector<UsbSerialInfo>> List() = 0;
    // Opens chip `index` of the last List(); nullptr when it cannot be opened (held by another
    // program, no permission, unplugged).
    virtual std::unique_ptr<UsbSerialDevice> Open(std::size_t index) = 0;
};

}  // namespace zepa::ftdi
