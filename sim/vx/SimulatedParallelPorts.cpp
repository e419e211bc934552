/*
 * Builds the two VX boxes and the TORNIK programmer on one shared clock and plugs each into the
 * virtual bus at its base.
 */
#include "sim/vx/SimulatedParallelPorts.h"

namespace zepa::sim {

SimulatedParallelPorts::SimulatedParallelPorts(zepa::Clock& clock, VxBoxOptions options, TornikOptions tornikOptions)
    : alpha_(VxModel::Alpha, clock, options),
      beta_(VxModel::Beta, clock, options),
      tornik_(clock, tornikOptions)
{
    // The bus keeps pointers to these members, which live exactly as long as this object.
    bus_.Plug(kSimulatedAlphaBase, &alpha_);
    bus_.Plug(kSimulatedBetaBase, &beta_);
    bus_.Plug(kSimulatedTornikBase, &tornik_);
}

std::unique_ptr<SimulatedParallelPorts> MakeSimulatedParallelPorts(zepa::Clock& clock, VxBoxOptions options,
                                                                   TornikOptions tornikOptions)
{
    return std::make_unique<SimulatedParallelPorts>(clock, options, tornikOptions);
}

}  // namespace zepa::sim
