#pragma once
// A machine for the equipment-layer tests: fake clock, scripted user, the simulated VX Alpha (LPT1,
// 0x378) and VX Beta (LPT2, 0x278) on virtual parallel ports reached as the port driver, and an HwCtrl
// over the session parts it works with.

#include "core/device/DeviceParams.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwLptAccess.h"
#include "AssembledProgram.h"
#include "core/image/ProgramImage.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/ProjectSettings.h"
#include "core/base/ConsoleLog.h"
#include "sim/lpt/LptDevice.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <memory>
#include <string>
#include <vector>

namespace zepa::test {

// The virtual ports opened as the port driver: every opening shares the one bus.
class VirtualDriverLink final : public PortDriverLink {
public:
    explicit VirtualDriverLink(sim::VirtualLptBus& bus) : bus_(bus) {}
    std::unique_ptr<PortIo> Open() override;

private:
    sim::VirtualLptBus& bus_;
};

// A cable with a fault between the PC and a box: status lines stuck at a level, or inverted.
class FaultyCable final : public sim::LptDevice {
public:
    explicit FaultyCable(sim::LptDevice& box) : box_(box) {}
    uint8_t stuckMask = 0;
    uint8_t stuckValue = 0;
    uint8_t invertMask = 0;
    void DataWritten(uint8_t data) override { box_.DataWritten(data); }
    uint8_t StatusRead() override
    {
        const uint8_t status = box_.StatusRead() ^ invertMask;
        return static_cast<uint8_t>((status & ~stuckMask) | (stuckValue & stuckMask));
    }

private:
    sim::LptDevice& box_;
};

class EquipmentRig final : public EquipmentPorts {
public:
    // Driver mode reaches the virtual ports as the port driver; direct mode as the port instructions.
    explicit EquipmentRig(std::string applicationDirectory = ZEPA_APP_DIR, sim::VxBoxOptions boxOptions = {},
                          PortAccessMode mode = PortAccessMode::Driver);
    ~EquipmentRig() override;

    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return usbBound; }

    // The project's equipment and processor; the program image is cleared for it.
    void UseProject(EquipmentKind kind, int processorIndex);
    // Assembles `source` for `gpasmProcessor` and reads its debug file into the image.
    LoadedProgram LoadProgram(const std::string& gpasmProcessor, const std::string& source);

    std::vector<std::string> Lines() const { return {console.Lines().begin(), console.Lines().end()}; }
    sim::VxBox& Beta() { return ports->Beta(); }
    sim::VxBox& Alpha() { return ports->Alpha(); }
    // Lets the target run for `ms` of emulation time.
    void Wait(uint32_t ms) { clock.Advance(ms); }

    FakeClock clock{1000};
    ScriptedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    bool usbBound = false;
    std::unique_ptr<sim::SimulatedParallelPorts> ports;
    VirtualDriverLink link;
    std::unique_ptr<PortIo> direct;
    HwLptAccess access;
    HwCtrl ctrl;

private:
    std::string workDirectory_;
};

}  // namespace zepa::test
