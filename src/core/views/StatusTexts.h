#pragma once
// The texts of the main window's status bar, of the target-state label and of the Run/Halt button,
// derived from the target's state.

#include "core/device/DeviceParams.h"
#include "core/base/TargetSnapshot.h"

#include <array>
#include <cstdint>
#include <string>

namespace zepa {

constexpr int kStatusPanelCount = 9;

// Texts of the status bar before the first refresh.
const std::array<std::string, kStatusPanelCount>& InitialStatusPanels();

// Panels 0..8: processor, PC (not masked), W, Z/C, page, bank, frequency, trace overflow, cycle counter.
std::array<std::string, kStatusPanelCount> MainStatusPanels(const ProcessorDescriptor& processor,
                                                           const TargetSnapshot& target);

struct TargetLabel {
    std::string text;
    uint32_t background = 0;  // 0xRRGGBB
    uint32_t foreground = 0;  // 0xRRGGBB
    bool operator==(const TargetLabel&) const = default;
};

// "off-line", "Halted...", "RUNNING", "RESET!", "Sleeping...", "BREAK!" or "Power off" with its colours.
TargetLabel TargetStateLabel(const TargetSnapshot& target);

// "Halt" while the target runs, else "Run".
std::string RunHaltCaption(bool running);

// A non-negative number with a blank between groups of three digits ("3 276 800"), and `decimals`
// digits after a decimal point when asked for.
std::string GroupedNumber(uint64_t value);
std::string GroupedFixed(double value, int decimals);

}  // namespace zepa
