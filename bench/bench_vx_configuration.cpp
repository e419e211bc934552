// FPGA configuration of the simulated VX Beta: initialisation, 166 980 configuration bytes, each
// as one batch request of 16 port writes, and the configured check. Goal: under 1 s.

#include "VxHostWire.h"

#include "sim/vx/SimulatedParallelPorts.h"
#include "sim/vx/VxDesign.h"

#include <benchmark/benchmark.h>

using namespace zepa::sim;

static void BM_VxConfigureBeta(benchmark::State& state)
{
    zepa::FakeClock clock;
    SimulatedParallelPorts ports(clock);
    vxtest::VxHostWire wire(ports.Port(), kSimulatedBetaBase, clock);
    const std::vector<uint8_t> config = MakeVxConfiguration(*FindVxDesign(VxModel::Beta, 'A'));
    for (auto _ : state) {
        if (wire.FpgaInit() != 0) {
            state.SkipWithError("FPGA initialisation failed");
            break;
        }
        for (uint8_t b : config) wire.ConfigureByte(b);
        wire.ConfigureEnd();
        if (!wire.FpgaConfigured()) {
            state.SkipWithError("the box did not configure");
            break;
        }
    }
    state.counters["batches"] = double(ports.Bus().Stats().batches) / double(state.iterations());
}
BENCHMARK(BM_VxConfigureBeta)->Unit(benchmark::kMillisecond);
