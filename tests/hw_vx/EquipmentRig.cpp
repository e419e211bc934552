/*
 * Builds the shared machine for the VX tests: simulated parallel ports on a fake clock, a
 * port-driver link whose every opening wraps the same virtual bus, an LPT access layer given the
 * simulated base addresses, and an HwCtrl bound to the rig's console, UI, options, project,
 * processor, image and running flag. Members are initialised in header order, so ports exist
 * before the link, and the link before the direct handle and access that use it. A random temp
 * directory holds the assembler's files and is removed with the rig.
 */
#include "EquipmentRig.h"

#include "core/image/DebugInfoReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace zepa::test {

namespace {

// Stateless pass-through: every PortIo opened from the link is one of these, so all handles act on
// one bus and its counters.
class SharedBus final : public PortIo {
public:
    explicit SharedBus(sim::VirtualLptBus& bus) : bus_(bus) {}
    uint8_t Read(uint16_t a) override { return bus_.Read(a); }
    void Write(uint16_t a, uint8_t v) override { bus_.Write(a, v); }
    bool Batch(const uint8_t* r, std::size_t n, std::vector<uint8_t>& reply) override { return bus_.Batch(r, n, reply); }
    uint16_t DriverVersion() override { return bus_.DriverVersion(); }

private:
    sim::VirtualLptBus& bus_;
};

// Both backends are always filled in; `mode` alone decides which one the access layer uses.
PortAccessBackends VirtualBackends(PortAccessMode mode, PortDriverLink& link, PortIo& direct)
{
    PortAccessBackends backends;
    backends.mode = mode;
    backends.driver = &link;
    backends.direct = &direct;
    return backends;
}

std::string MakeWorkDirectory()
{
    std::random_device random;
    // A random suffix keeps rigs in concurrent test processes apart. The trailing slash is added
    // because callers append file names directly.
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_hw_vx_" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace

std::unique_ptr<PortIo> VirtualDriverLink::Open() { return std::make_unique<SharedBus>(bus_); }

EquipmentRig::EquipmentRig(std::string applicationDirectory, sim::VxBoxOptions boxOptions, PortAccessMode mode)
    : ports(sim::MakeSimulatedParallelPorts(clock, boxOptions)),
      link(ports->Bus()),
      direct(link.Open()),
      access(console, ui, clock, VirtualBackends(mode, link, *direct)),
      ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this,
                             std::move(applicationDirectory)}),
      workDirectory_(MakeWorkDirectory())
{
    LptBaseTable table{};
    const auto bases = sim::SimulatedParallelPorts::LptBases();
    // Slot 0 stays zero and the simulated bases go to slots 1 and up, so slot n is LPTn (LPT2 is
    // 0x278).
    for (std::size_t n = 0; n < bases.size(); ++n) table[n + 1] = bases[n];
    access.SetLptBaseTable(table);
}

EquipmentRig::~EquipmentRig()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory_, ignored);
}

void EquipmentRig::UseProject(EquipmentKind kind, int processorIndex)
{
    project.Equipment = kind;
    project.ProcType = static_cast<uint8_t>(processorIndex);
    processor = SelectProcessor(processorIndex);
    // The image is filled with the processor's blank word, so addresses the program does not set
    // read as erased.
    image->Clear(BlankWord(processor));
}

LoadedProgram EquipmentRig::LoadProgram(const std::string& gpasmProcessor, const std::string& source)
{
    return AssembleAndRead(workDirectory_, gpasmProcessor, source, project, processor, *image, ui);
}

}  // namespace zepa::test
