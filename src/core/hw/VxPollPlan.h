#pragma once
// Which debug addresses the poll of a VX emulator reads for a processor, and how many bits each one
// answers: the register file by core family, W, the port latches and hold register, the stack levels
// and the EEPROM cells.

#include "core/device/DeviceParams.h"

#include <cstdint>
#include <vector>

namespace zepa {

struct DebugRange {
    uint16_t first = 0;
    uint16_t last = 0;  // inclusive
};

struct VxPollPlan {
    std::vector<DebugRange> reads;
    // Cells the poll sets to 0 instead of reading them.
    std::vector<uint16_t> zeroed;
};

VxPollPlan MakeVxPollPlan(const ProcessorDescriptor& processor);

// Bits RdDebug answers at a debug address: the program address width for the PC and the stack
// levels, else 8.
int VxDebugWidth(uint16_t address, const ProcessorDescriptor& processor);

}  // namespace zepa
