#pragma once
// What the equipment control layer shares with its drivers: the session's project, processor and
// program image, the data memory image the drivers fill, the port access in use, the readings of the
// last poll and the way out to DEMO. HwCtrl owns it; each driver keeps a reference.

#include "core/device/DeviceParams.h"
#include "core/hw/DataMemoryImage.h"
#include "core/hw/DemoSwitch.h"
#include "core/hw/HwLptAccess.h"
#include "core/hw/TargetState.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Clock.h"
#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"
#include "core/base/ConsoleLog.h"

#include <cstdint>

namespace zepa {

// Port selection codes.
namespace PortSelection {
constexpr int None = 0;
constexpr int UserBase = 5;
constexpr int Usb = 6;
}  // namespace PortSelection

struct EquipmentContext {
    EquipmentContext(ConsoleLog& consoleLog, Ui& userInterface, Clock& clockSource, const ProjectSettings& settings,
                     const ProcessorDescriptor& descriptor, ProgramImage& programImage, bool& runningFlag,
                     DemoSwitch& demoSwitch)
        : console(consoleLog), ui(userInterface), clock(clockSource), project(settings), processor(descriptor),
          image(programImage), running(runningFlag), demo(demoSwitch)
    {
    }

    ConsoleLog& console;
    Ui& ui;
    Clock& clock;
    const ProjectSettings& project;
    const ProcessorDescriptor& processor;
    ProgramImage& image;
    bool& running;  // run control's running flag
    DemoSwitch& demo;

    DataMemoryImage data;
    EmulatorReadings readings;
    // The parallel-port access of the current equipment; nullptr before the first start-up.
    HwLptAccess* lpt = nullptr;
    int portSelection = PortSelection::None;

    bool HardwareEnabled() const { return lpt && lpt->HardwareEnabled(); }
    void SetHardwareEnabled(bool enabled)
    {
        if (lpt) lpt->SetHardwareEnabled(enabled);
    }
    uint16_t PortBase() const { return lpt ? static_cast<uint16_t>(lpt->SelectedPortBase()) : 0; }
    // The last program address (program memory size - 1).
    uint16_t ProgramMask() const { return processor.programTop; }
};

}  // namespace zepa
