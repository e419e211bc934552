#pragma once
// The USB-serial chips through libftdi1: FTDI's own USB ids, the VXUSB's, and any further
// "vendor:product" pairs (hexadecimal, comma-separated) in ZEPA_FTDI_IDS.

#include "ftdi/UsbSerialBus.h"

#include <vector>

struct ftdi_context;
struct libusb_device;

namespace zepa::ftdi {

class LibftdiBus final : public UsbSerialBus {
public:
    LibftdiBus();
    ~LibftdiBus() override;
    LibftdiBus(const LibftdiBus&) = delete;
    LibftdiBus& operator=(const LibftdiBus&) = delete;

    std::optional<std::vector<UsbSerialInfo>> List() override;
    std::unique_ptr<UsbSerialDevice> Open(std::size_t index) override;

private:
    void ForgetDevices();

    ftdi_context* context_ = nullptr;  // for listing; each opened chip has its own
    std::vector<libusb_device*> devices_;  // referenced, in the order of the last List()
};

}  // namespace zepa::ftdi
