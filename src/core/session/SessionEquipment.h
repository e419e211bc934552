#pragma once
// The debugging equipment of a running session: the machine's parallel ports (through the PELMIo
// driver or directly), the virtual ports of the simulated VX Alpha and VX Beta, the USB library, and
// the equipment control layer over them. The session owns one; the program hands it to project loading
// as the stage that starts and releases the equipment.
//
// Which ports a kind of equipment reaches is the global options' simulation choice: the simulated box's
// virtual ports (LPT1 0x378 with the VX Alpha, LPT2 0x278 with the VX Beta) when it is on, or when it
// is automatic and the machine has no parallel port; the machine's ports otherwise.

#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwFtd2xxEx.h"
#include "core/hw/HwLptAccess.h"
#include "core/hw/SystemPortAccess.h"
#include "core/session/ProjectLoadStages.h"

#include <memory>

namespace zepa::sim {
class SimulatedParallelPorts;
}

namespace zepa {

class Session;

class SessionEquipment final : public ProjectLoadStages, public EquipmentPorts {
public:
    explicit SessionEquipment(Session& session);
    ~SessionEquipment() override;
    SessionEquipment(const SessionEquipment&) = delete;
    SessionEquipment& operator=(const SessionEquipment&) = delete;

    HwCtrl& Ctrl() { return *ctrl_; }

    // Project loading: the equipment's steps (the debug information is not the equipment's).
    void LoadDebugInfo(Session& /*session*/) override {}
    // Brings up the project's equipment; a failure that forced DEMO marks the start-up status.
    void StartEquipment(Session& session) override;
    // Closes the port drivers.
    void Release(Session& session) override;

    HwLptAccess& PortAccessFor(EquipmentKind kind) override;
    bool UsbLibraryBound() override;
    HwFtd2xxEx* UsbLibrary() override { return UsbLibraryBound() ? &usb_ : nullptr; }

    // Whether `kind` reaches the simulated equipment's virtual ports.
    bool Simulated(EquipmentKind kind);
    // The simulated machine's ports and boxes; created on first use.
    sim::SimulatedParallelPorts& SimulatedPorts();

private:
    HwLptAccess& MachineAccess();
    HwLptAccess& SimulatedAccess();

    Session& session_;
    SystemPortAccess system_;
    std::unique_ptr<HwLptAccess> machine_;
    std::unique_ptr<sim::SimulatedParallelPorts> simulatedPorts_;
    std::unique_ptr<PortDriverLink> simulatedLink_;
    std::unique_ptr<HwLptAccess> simulated_;
    HwFtd2xxEx usb_;
    bool usbTried_ = false;
    std::unique_ptr<HwCtrl> ctrl_;
};

}  // namespace zepa
