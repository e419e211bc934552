#include "sim/vx/SimulatedParallelPorts.h"

namespace zepa::sim {

SimulatedParallelPorts::SimulatedParallelPorts(zepa::Clock& clock, VxBoxOptions options)
    : alpha_(VxModel::Alpha, clock, options), beta_(VxModel::Beta, clock, options)
{
    bus_.Plug(kSimulatedAlphaBase, &alpha_);
    bus_.Plug(kSimulatedBetaBase, &beta_);
}

std::unique_ptr<SimulatedParallelPorts> MakeSimulatedParallelPorts(zepa::Clock& clock, VxBoxOptions options)
{
    return std::make_unique<SimulatedParallelPorts>(clock, options);
}

}  // namespace zepa::sim
