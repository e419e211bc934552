#pragma once
// The parallel ports of a machine without real ones: a virtual port bus with a VX Alpha on LPT1,
// a VX Beta on LPT2 and a TORNIK programmer with an XICD-TK module on LPT3. The program's port I/O
// layer uses Port() in place of the hardware and reports LptBases() as the machine's LPT1-LPT4
// bases; everything above runs as with real equipment.

#include "core/platform/Clock.h"
#include "core/platform/PortIo.h"
#include "sim/lpt/PortIoHandle.h"
#include "sim/lpt/VirtualLptBus.h"
#include "sim/tornik/TornikProgrammer.h"
#include "sim/vx/VxBox.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zepa::sim {

// Virtual base addresses: the usual ones of LPT1 and LPT2. 0x278 is also the program's default for
// a user-given base, so "user base" with the default address reaches the VX Beta too.
constexpr uint16_t kSimulatedAlphaBase = 0x378;
constexpr uint16_t kSimulatedBetaBase = 0x278;
// LPT3 gets an unusual base: 0x3BC stays free as "a base where the machine has no port".
constexpr uint16_t kSimulatedTornikBase = 0x268;

class SimulatedParallelPorts {
public:
    explicit SimulatedParallelPorts(zepa::Clock& clock, VxBoxOptions options = {}, TornikOptions tornikOptions = {});
    SimulatedParallelPorts(const SimulatedParallelPorts&) = delete;
    SimulatedParallelPorts& operator=(const SimulatedParallelPorts&) = delete;

    // The port I/O backend to hand to the program.
    zepa::PortIo& Port() { return bus_; }
    // A new handle on the same ports, for a driver layer that opens and closes its port driver.
    std::unique_ptr<zepa::PortIo> OpenHandle() { return std::make_unique<PortIoHandle>(bus_); }
    VirtualLptBus& Bus() { return bus_; }

    VxBox& Alpha() { return alpha_; }
    VxBox& Beta() { return beta_; }
    TornikProgrammer& Tornik() { return tornik_; }

    // Base addresses of LPT1..LPT4 on the simulated machine; 0 where there is no port.
    static constexpr std::array<uint16_t, 4> LptBases()
    {
        return {kSimulatedAlphaBase, kSimulatedBetaBase, kSimulatedTornikBase, 0};
    }

private:
    VirtualLptBus bus_;
    VxBox alpha_;
    VxBox beta_;
    TornikProgrammer tornik_;
};

std::unique_ptr<SimulatedParallelPorts> MakeSimulatedParallelPorts(zepa::Clock& clock, VxBoxOptions options = {},
                                                                   TornikOptions tornikOptions = {});

}  // namespace zepa::sim
