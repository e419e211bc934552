// A complete debug-state poll of a PIC16F628 on the simulated VX Beta over the virtual port: every
// register, W, latches, hold, stack and EEPROM by RdDebug, the status registers and the stopwatch.
// Goal: under 2 ms per poll.

#include "VxHostWire.h"

#include "core/device/ProcessorIndexes.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "sim/vx/VxDesign.h"

#include <benchmark/benchmark.h>

using namespace zepa::sim;

static void BM_VxPollPic16F628(benchmark::State& state)
{
    zepa::FakeClock clock;
    SimulatedParallelPorts ports(clock);
    vxtest::VxHostWire wire(ports.Port(), kSimulatedBetaBase, clock);
    wire.FpgaInit();
    for (uint8_t b : MakeVxConfiguration(*FindVxDesign(VxModel::Beta, 'D'))) wire.ConfigureByte(b);
    wire.ConfigureEnd();
    vxtest::VxHostWire::Options options;
    options.processor = zepa::Proc::PIC16F628;
    wire.ApplyRegisters28And29(options);
    wire.ApplyOptionWrites(options);
    if (!wire.FpgaConfigured()) {
        state.SkipWithError("the box did not configure");
        return;
    }
    int timeouts = 0;
    for (auto _ : state) {
        const auto s = wire.Poll(4, 11);
        timeouts += s.timeouts;
        benchmark::DoNotOptimize(s.image.data());
    }
    if (timeouts) state.SkipWithError("RdDebug timed out");
}
BENCHMARK(BM_VxPollPic16F628)->Unit(benchmark::kMillisecond);
