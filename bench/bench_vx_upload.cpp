// A 2K-word program upload to the simulated VX Beta (PIC16F628) with read-back of every word.
// Goal: under 200 ms.

#include "VxHostWire.h"

#include "core/device/ProcessorIndexes.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "sim/vx/VxDesign.h"

#include <benchmark/benchmark.h>

using namespace zepa::sim;

static void BM_VxUpload2KWords(benchmark::State& state)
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
    std::vector<uint16_t> words(2048);
    std::vector<uint8_t> attributes(2048, 0x81);
    for (size_t a = 0; a < words.size(); ++a) words[a] = uint16_t((a * 0x2F1) & 0x3FFF);
    for (auto _ : state) {
        if (wire.Upload(words, attributes, {}, 11, true) != 0) {
            state.SkipWithError("read-back differs");
            break;
        }
    }
}
BENCHMARK(BM_VxUpload2KWords)->Unit(benchmark::kMillisecond);
