#pragma once
// The chip window's model: the processor's package with a label per pin, the state of each port pin
// read from the data memory image (level from the port register, direction from its TRIS register),
// the caption and the status line of the -MCLR, brown-out, reset flag and trigger input signals.

#include "core/device/DeviceParams.h"
#include "core/device/EquipmentKind.h"
#include "core/hw/DataMemoryImage.h"
#include "core/hw/TargetState.h"
#include "core/base/TargetSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

struct ChipPin {
    std::string label;       // "RB0/INT", "VDD", ... (empty for a processor without a pin table)
    int portAddress = -1;    // port register of a port pin, -1 for other pins
    int trisAddress = -1;    // its direction register
    int bit = 0;             // the pin's bit in both
};

struct ChipPackage {
    std::vector<ChipPin> pins;  // pin 1 first; pins 1..n/2 down one side, the rest up the other
    std::string mark;           // "dip" or "smd" for the parts made in both packages, else empty
};

// The package drawn for the processor. The 6-pin parts come as SOT-23 when `packageSmd`, else in DIP 8.
ChipPackage ChipPackageFor(const ProcessorDescriptor& processor, bool packageSmd);

enum class PinLevel { None, Low, High };

struct PinState {
    PinLevel level = PinLevel::None;  // None for pins that are no port pins
    bool output = false;              // the TRIS bit is clear
};

PinState ChipPinState(const ChipPin& pin, const DataMemoryImage& image);

// "Chip: PIC" + the processor's name.
std::string ChipCaption(int processorIndex);

// The signals of the status line; empty when the equipment does not report them.
struct ChipSignals {
    std::optional<bool> mclrHigh;
    std::optional<bool> brownOut;
    std::optional<bool> resetFlag;
    std::optional<bool> triggerIn;
};

// What the last poll says: nothing without hardware; the emulators report all four (brown-out only
// the VX Beta kinds); the in-circuit debugger only its -MCLR level.
ChipSignals ReadChipSignals(EquipmentKind kind, const TargetSnapshot& target, const EmulatorReadings& readings);

// "-MClr:1  BrwOut:0  RstFlg:0  TrgIn:?" ("?" for a signal not reported).
std::string ChipStatusText(const ChipSignals& flags);

}  // namespace zepa
