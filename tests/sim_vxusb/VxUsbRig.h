#pragma once
// A simulated machine with VXUSB units on the in-process D2XX entry points, the binding over them
// and the host side of the protocol; and small helpers around it.

#include "VxUsbHost.h"

#include "core/hw/HwFtd2xxEx.h"
#include "core/platform/Clock.h"
#include "sim/ftd2xx/SimFtd2xx.h"
#include "sim/ftd2xx/SimFtd2xxEntryPoints.h"

#include <memory>
#include <string>
#include <vector>

namespace vxusbtest {

constexpr uint16_t kVendor = 0xA600;
constexpr uint16_t kProduct = 0xA002;

// The configuration bytes of the shipped HWX file of the VX Beta design for a processor, and its
// identification text.
struct HwxImage {
    std::string id;
    Bytes config;
};
HwxImage BetaHwxFor(int processor);

// gpasm-assembled program words (blank words where the source puts nothing); empty on failure.
std::vector<uint16_t> AssembleProgram(const std::string& gpasmProcessor, const std::string& body,
                                      std::size_t words, std::string* log = nullptr);

struct VxUsbRig {
    explicit VxUsbRig(const std::vector<std::string>& serials = {"a6010001"});

    // Finds the one VXUSB with the serial pattern and opens it; false when there is not exactly one.
    bool OpenUnit(const std::string& pattern = "a601????");
    // Connection, FPGA initialisation and configuration for the processor, registers 28 and 29.
    bool BringUp(int processor);

    zepa::sim::VxBox& Box(std::size_t index = 0) { return usb.Unit(index)->Box(); }

    zepa::FakeClock clock;
    zepa::sim::SimFtd2xx usb{clock};
    zepa::sim::SimFtd2xxInstall install{usb};
    zepa::HwFtd2xxEx binding;
    VxUsbHost host;
};

}  // namespace vxusbtest
