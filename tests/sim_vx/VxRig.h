#pragma once
// A simulated machine for the tests: fake clock, the virtual ports with a VX Alpha and a VX Beta,
// and the PC side of the protocol for each box.

#include "VxHostWire.h"

#include "core/device/DeviceParams.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <memory>
#include <string>
#include <vector>

namespace vxtest {

std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Path of a shipped HWX file in the application directory.
std::string HwxPath(const std::string& name);

struct VxRig {
    explicit VxRig(zepa::sim::VxBoxOptions options = {});

    // FPGA initialisation and configuration from a shipped HWX file, then the configured check.
    // Returns the identification text, or "" when any step failed.
    std::string Configure(VxHostWire& wire, const std::string& hwxName);

    // Configures the VX Beta for a processor (design by group) and loads its option registers.
    bool BringUpBeta(int processor, VxHostWire::Options options = {});

    zepa::FakeClock clock;
    std::unique_ptr<zepa::sim::SimulatedParallelPorts> ports;
    VxHostWire alpha;
    VxHostWire beta;
};

// HWX file of the VX Beta design that emulates `processor`.
std::string BetaHwxFor(int processor);

}  // namespace vxtest
