/*
 * Builds and hands out the session's port access objects, each created on first request and kept
 * for the session. One is the machine's, over the system's backends. The other has a driver link
 * that sends every port call to the simulated boxes' shared bus. PortAccessFor picks one per
 * equipment kind from the global options' simulation choice; the automatic choice simulates when
 * the machine access finds no parallel port base. The control layer gets this object as its
 * equipment ports, StartEquipment starts it, and Release closes whichever drivers were created.
 */
#include "core/session/SessionEquipment.h"

#include "core/hw/EquipmentTable.h"
#include "core/hw/SystemDirectory.h"
#include "core/session/Session.h"
#include "sim/vx/SimulatedParallelPorts.h"

namespace zepa {

namespace {

// The simulated boxes' virtual ports, opened as if they were the port driver: every opening shares
// the one bus.
class SimulatedPortLink final : public PortDriverLink {
public:
    // Keeps only a reference to the bus, which SimulatedParallelPorts owns; that member is
    // declared before the link in SessionEquipment, so it is destroyed after it.
    explicit SimulatedPortLink(sim::VirtualLptBus& bus) : bus_(bus) {}
    // Each opening makes a new handle, but every handle forwards to the same bus, so what one
    // writes the others read.
    std::unique_ptr<PortIo> Open() override { return std::make_unique<Handle>(bus_); }

private:
    class Handle final : public PortIo {
    public:
        explicit Handle(sim::VirtualLptBus& bus) : bus_(bus) {}
        uint8_t Read(uint16_t address) override { return bus_.Read(address); }
        void Write(uint16_t address, uint8_t value) override { bus_.Write(address, value); }
        // The request and the caller's reply vector go straight to the bus, and the bus's result
        // is returned unchanged.
        bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override
        {
            return bus_.Batch(request, length, reply);
        }
        uint16_t DriverVersion() override { return bus_.DriverVersion(); }

    private:
        sim::VirtualLptBus& bus_;
    };

    sim::VirtualLptBus& bus_;
};

// A zero base counts as an absent port; the table is indexed by port number, hence the loop from 1
// to kLptPortCount inclusive.
bool HasParallelPort(const HwLptAccess& access)
{
    for (int n = 1; n <= kLptPortCount; ++n)
        if (access.LptBase(n) != 0) return true;
    return false;
}

}  // namespace

// ctrl_ is declared last, so it is built after the other members and destroyed before the port
// accessors it reaches through *this.
SessionEquipment::SessionEquipment(Session& session)
    : session_(session),
      system_(SystemDirectory()),
      ctrl_(std::make_unique<HwCtrl>(EquipmentBindings{session.Console(), session.GetUi(), session.GetClock(),
                                                       session.Options(), session.Project(), session.Processor(),
                                                       session.Image(), session.Run().running, *this,
                                                       session.Dirs().application}))
{
}

// Defined here rather than in the header so that unique_ptr can delete SimulatedParallelPorts,
// which the header only forward-declares.
SessionEquipment::~SessionEquipment() = default;

void SessionEquipment::StartEquipment(Session& session)
{
    EquipmentStart start;
    start.demoRequested = session.Flags().demoRequested;
    ctrl_->InitEquipment(start);
    // When the control layer had to fall back to DEMO, the shared status byte records it so
    // start-up can report the failure.
    if (ctrl_->DemoForced()) session.Flags().status = StartupStatus::EquipmentFailed;
}

void SessionEquipment::Release(Session& /*session*/)
{
    // An accessor that was never requested is still null and has no driver to close.
    if (machine_) machine_->CloseDriver();
    if (simulated_) simulated_->CloseDriver();
}

HwLptAccess& SessionEquipment::MachineAccess()
{
    if (!machine_) {
        // The backends follow the environment's port access mode, and the base table is read from
        // the machine once, at creation.
        machine_ = std::make_unique<HwLptAccess>(
            session_.Console(), session_.GetUi(), session_.GetClock(),
            system_.Backends(PortAccessModeFromEnvironment(), session_.Dirs().application));
        machine_->FillLptBaseTable();
    }
    return *machine_;
}

sim::SimulatedParallelPorts& SessionEquipment::SimulatedPorts()
{
    if (!simulatedPorts_) simulatedPorts_ = sim::MakeSimulatedParallelPorts(session_.GetClock());
    return *simulatedPorts_;
}

HwLptAccess& SessionEquipment::SimulatedAccess()
{
    if (!simulated_) {
        // The link is made before the access that uses it; backends.driver is a raw pointer into
        // simulatedLink_, which this object keeps alive.
        simulatedLink_ = std::make_unique<SimulatedPortLink>(SimulatedPorts().Bus());
        PortAccessBackends backends;
        backends.mode = PortAccessMode::Driver;
        backends.driver = simulatedLink_.get();
        backends.applicationDirectory = session_.Dirs().application;
        simulated_ = std::make_unique<HwLptAccess>(session_.Console(), session_.GetUi(), session_.GetClock(),
                                                   std::move(backends));
        // Value-initialised so unused entries stay zero; the table is indexed by port number, so
        // bases[0] lands in table[1] (LPT1) and bases[1] in table[2].
        LptBaseTable table{};
        const auto bases = sim::SimulatedParallelPorts::LptBases();
        for (std::size_t n = 0; n < bases.size(); ++n) table[n + 1] = bases[n];
        simulated_->SetLptBaseTable(table);
    }
    return *simulated_;
}

bool SessionEquipment::Simulated(EquipmentKind kind)
{
    const std::optional<EquipmentRow> row = FindEquipmentRow(kind);
    // A kind with no row in the equipment table is never simulated.
    if (!row) return false;
    // A row whose port is none of the three sources keeps Off.
    SimulationChoice choice = SimulationChoice::Off;
    if (row->port == PortSource::Alpha) choice = session_.Options().SimulateVxAlpha;
    if (row->port == PortSource::Beta) choice = session_.Options().SimulateVxBeta;
    if (row->port == PortSource::Tornik) choice = session_.Options().SimulateTornik;
    // Auto creates the machine access if needed; with no base found, e.g. every LptBase returning
    // 0, the kind is simulated.
    if (choice == SimulationChoice::Auto) return !HasParallelPort(MachineAccess());
    return choice == SimulationChoice::On;
}

HwLptAccess& SessionEquipment::PortAccessFor(EquipmentKind kind)
{
    return Simulated(kind) ? SimulatedAccess() : MachineAccess();
}

bool SessionEquipment::UsbLibraryBound()
{
    if (!usbTried_) {
        // Set before binding, so a failed bind is not retried; later calls only report IsBound.
        usbTried_ = true;
        usb_.BindFtd2xx(Ftd2xxLibraryFromEnvironment());
    }
    return usb_.IsBound();
}

}  // namespace zepa
