// The equipment layer against a simulated VXUSB: a full InitEquipment (unit search, identification,
// FPGA configuration of 166 980 bytes through the unit, signature, settings and the upload of 2K
// words and 128 EEPROM bytes) and one PollEquipment of a PIC16F628. Goals: initialisation under 2 s,
// poll under 3 ms.
//
// In process the units answer through the D2XX entry points of this program on a fake clock, so the
// fixed waits of the connection sequence (520 ms) cost nothing and are reported as "waits_ms". Through
// the libftd2xx.so of the application directory the program runs as it does with a unit plugged in:
// dlopen, the steady clock, real waits.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwFtd2xxEx.h"
#include "core/platform/ScriptedUi.h"
#include "sim/ftd2xx/SimFtd2xx.h"
#include "sim/ftd2xx/SimFtd2xxEntryPoints.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace zepa;

const std::string kAppDir = ZEPA_APP_DIR;

// A machine with one VXUSB unit and a project on it. `clock` is the one the equipment layer waits on.
struct Machine final : EquipmentPorts {
    explicit Machine(Clock& clock)
        : access(console, ui, clock, PortAccessBackends{}),
          ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this, kAppDir})
    {
        project.Equipment = EquipmentKind::VxUsb;
        project.ProcType = Proc::PIC16F628;
        project.ShowHeaderInfo = false;
        processor = SelectProcessor(Proc::PIC16F628);
        image->Clear(BlankWord(processor));
        for (int a = 0; a <= processor.programTop; ++a) image->words[a] = static_cast<uint16_t>(a * 7 & 0x3FFF);
    }
    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return library.IsBound(); }
    HwFtd2xxEx* UsbLibrary() override { return library.IsBound() ? &library : nullptr; }

    HwFtd2xxEx library;
    ScriptedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    HwLptAccess access;
    HwCtrl ctrl;
};

// The units in this process.
struct InProcess {
    InProcess() { usb.AddUnit("a6010001"); machine.library.BindEntryPoints(sim::SimFtd2xxEntryPoints()); }
    FakeClock clock;
    sim::SimFtd2xx usb{clock};
    sim::SimFtd2xxInstall install{usb};
    Machine machine{clock};
};

// The units of the simulated libftd2xx.so (one unit unless ZEPA_SIM_VXUSB says otherwise).
struct ThroughLibrary {
    ThroughLibrary() { machine.library.BindFtd2xx(kAppDir + HwFtd2xxEx::kLibraryName); }
    SteadyClock clock;
    Machine machine{clock};
};

template <typename Setup>
void InitEquipment(benchmark::State& state, Setup& setup)
{
    HwCtrl& ctrl = setup.machine.ctrl;
    for (auto _ : state) {
        // Every start configures the FPGA afresh, which erases the emulator: the whole download follows.
        ctrl.RequestFpgaReconfiguration();
        ctrl.InitEquipment();
        if (!ctrl.HardwareEnabled()) {
            state.SkipWithError("the equipment did not come up");
            break;
        }
    }
}

template <typename Setup>
void Poll(benchmark::State& state, Setup& setup)
{
    HwCtrl& ctrl = setup.machine.ctrl;
    ctrl.InitEquipment();
    for (auto _ : state) {
        if (!ctrl.PollEquipment()) {
            state.SkipWithError("the poll failed");
            break;
        }
        benchmark::DoNotOptimize(ctrl.Data().Pc());
    }
}

void BM_HwInitEquipmentVxUsb(benchmark::State& state)
{
    InProcess setup;
    InitEquipment(state, setup);
    state.counters["waits_ms"] =
        static_cast<double>(setup.clock.TotalSlept()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_HwInitEquipmentVxUsb)->Unit(benchmark::kMillisecond);

void BM_HwPollEquipment16F628VxUsb(benchmark::State& state)
{
    InProcess setup;
    Poll(state, setup);
}
BENCHMARK(BM_HwPollEquipment16F628VxUsb)->Unit(benchmark::kMicrosecond);

void BM_HwInitEquipmentVxUsbLibrary(benchmark::State& state)
{
    ThroughLibrary setup;
    if (!setup.machine.library.IsBound()) {
        state.SkipWithError("libftd2xx.so not found in the application directory");
        return;
    }
    InitEquipment(state, setup);
}
BENCHMARK(BM_HwInitEquipmentVxUsbLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HwPollEquipment16F628VxUsbLibrary(benchmark::State& state)
{
    ThroughLibrary setup;
    if (!setup.machine.library.IsBound()) {
        state.SkipWithError("libftd2xx.so not found in the application directory");
        return;
    }
    Poll(state, setup);
}
BENCHMARK(BM_HwPollEquipment16F628VxUsbLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
