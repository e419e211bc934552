/*
 * Chooses the status-bar text for a target state from the debugger's flags or from the emulator's
 * status bits, with later checks overriding earlier ones.
 */
#include "core/hw/TargetState.h"

namespace zepa {

std::string TargetStateText(const TargetState& state)
{
    if (!state.hardwareEnabled) return "off-line";
    // For the in-circuit debugger, no power beats reset, which beats running or halted: a running
    // target without power shows "Power off".
    if (state.icd) {
        std::string text = state.icdFlags.running ? "RUNNING" : "Halted...";
        if (!state.icdFlags.mcLrHigh) text = "RESET!";
        if (!state.icdFlags.powered) text = "Power off";
        return text;
    }
    // Each rule overrides the ones before it.
    std::string text = (state.status & EmulatorStatus::Halted) ? "Halted..." : "RUNNING";
    if (state.status & EmulatorStatus::Reset) text = "RESET!";
    if (state.status & EmulatorStatus::Sleeping) text = "Sleeping...";
    // Break has the final word, so a status with both Reset and Break bits shows "BREAK!".
    if (state.status & EmulatorStatus::Break) text = "BREAK!";
    return text;
}

}  // namespace zepa
