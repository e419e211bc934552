// The equipment layer against the simulated VX Beta over the in-process virtual port (as the driver):
// a full InitEquipment (port test, connection check, FPGA configuration of 166 980 bytes, signature,
// settings and the upload of 2K words with read-back and 128 EEPROM bytes), and one PollEquipment of a
// PIC16F628. Goals: initialisation under 2 s, poll under 3 ms.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/platform/ScriptedUi.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "sim/vx/VxDesign.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace zepa;

// Forwards each PortIo call to a bus held by reference, which must outlive it.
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

class BusLink final : public PortDriverLink {
public:
    explicit BusLink(sim::VirtualLptBus& bus) : bus_(bus) {}
    // Each Open makes a new wrapper over the same bus, so the simulated box keeps its state across
    // opens.
    std::unique_ptr<PortIo> Open() override { return std::make_unique<SharedBus>(bus_); }

private:
    sim::VirtualLptBus& bus_;
};

// An application directory holding the VX Beta's HWX file for the 16F628.
class HwxDirectory {
public:
    HwxDirectory()
    {
        std::random_device random;
        // A random suffix keeps the two benchmarks' directories apart.
        path_ = (std::filesystem::temp_directory_path() / ("zepa_bench_hw_" + std::to_string(random()))).string() + "/";
        std::filesystem::create_directories(path_ + "Hardware");
        // The HWX file is written under Hardware/ with the design's own file name; the Machine is
        // given this directory as the application directory.
        const sim::VxDesign& design = *sim::FindVxDesign(sim::VxModel::Beta, 'D');
        const std::vector<uint8_t> file = sim::MakeHwxFile(design);
        std::ofstream(path_ + "Hardware/" + design.fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    ~HwxDirectory()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Members are built in declaration order, which the initialisers rely on: clock before ports,
// ports before link (which takes ports->Bus()), link before access (Backends takes &link), and
// image before ctrl.
struct Machine final : EquipmentPorts {
    explicit Machine(const std::string& app)
        : ports(sim::MakeSimulatedParallelPorts(clock)),
          link(ports->Bus()),
          access(console, ui, clock, Backends()),
          ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this, app})
    {
        // Entry 2 of the LPT table holds the simulated Beta's base address, and BetaModeLPT = 2
        // selects that entry.
        LptBaseTable table{};
        table[2] = sim::kSimulatedBetaBase;
        access.SetLptBaseTable(table);
        options.BetaModeLPT = 2;
        project.Equipment = EquipmentKind::VxBeta;
        project.ProcType = Proc::PIC16F628;
        project.ShowHeaderInfo = false;
        processor = SelectProcessor(Proc::PIC16F628);
        image->Clear(BlankWord(processor));
        // A known, non-blank image to upload: word a holds a*7 masked to 14 bits, so word 3 holds
        // 21.
        for (int a = 0; a <= processor.programTop; ++a) image->words[a] = static_cast<uint16_t>(a * 7 & 0x3FFF);
    }
    PortAccessBackends Backends()
    {
        // Only the driver backend is set, so every port access goes through link to the simulated
        // bus.
        PortAccessBackends backends;
        backends.driver = &link;
        return backends;
    }
    // Every equipment kind gets the same simulated port access.
    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return false; }

    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    std::unique_ptr<sim::SimulatedParallelPorts> ports;
    BusLink link;
    HwLptAccess access;
    HwCtrl ctrl;
};

void BM_HwInitEquipmentVxBeta(benchmark::State& state)
{
    HwxDirectory app;
    Machine machine(app.Path());
    for (auto _ : state) {
        // Every start configures the FPGA afresh, which erases the box: the whole download follows.
        machine.ctrl.RequestFpgaReconfiguration();
        machine.ctrl.InitEquipment();
        // A poll-free check that the controller reports hardware enabled and the simulated FPGA
        // took its configuration.
        if (!machine.ctrl.HardwareEnabled() || !machine.ports->Beta().Fpga().Configured()) {
            state.SkipWithError("the equipment did not come up");
            break;
        }
    }
    // The bus counts accumulate over all iterations, so dividing by the iteration count gives the
    // traffic of one InitEquipment.
    const auto& stats = machine.ports->Bus().Stats();
    const double n = static_cast<double>(state.iterations());
    state.counters["port_reads"] = static_cast<double>(stats.reads) / n;
    state.counters["port_writes"] = static_cast<double>(stats.writes) / n;
    state.counters["batches"] = static_cast<double>(stats.batches) / n;
}
BENCHMARK(BM_HwInitEquipmentVxBeta)->Unit(benchmark::kMillisecond);

void BM_HwPollEquipment16F628(benchmark::State& state)
{
    HwxDirectory app;
    Machine machine(app.Path());
    // Initialised once outside the timed loop; the snapshot taken next keeps that traffic out of
    // the per-poll counters.
    machine.ctrl.InitEquipment();
    const auto before = machine.ports->Bus().Stats();
    for (auto _ : state) {
        if (!machine.ctrl.PollEquipment()) {
            state.SkipWithError("the poll failed");
            break;
        }
        // Reading the program counter makes each poll's result observable.
        benchmark::DoNotOptimize(machine.ctrl.Data().Pc());
    }
    const auto& stats = machine.ports->Bus().Stats();
    const double n = static_cast<double>(state.iterations());
    state.counters["port_reads"] = static_cast<double>(stats.reads - before.reads) / n;
    state.counters["port_writes"] = static_cast<double>(stats.writes - before.writes) / n;
    state.counters["batches"] = static_cast<double>(stats.batches - before.batches) / n;
}
BENCHMARK(BM_HwPollEquipment16F628)->Unit(benchmark::kMicrosecond);

}  // namespace
