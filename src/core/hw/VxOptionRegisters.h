#pragma once
// The project's settings as the VX emulators take them in their option registers: processor setup
// (28), equipment setup with the processor (29), oscillator nibble (17), trigger out (19), break
// enables (24), register break address (25) and register break value and mask (30). The layout is the
// one docs/equipment.md describes.

#include "core/device/DeviceParams.h"
#include "core/settings/ProjectSettings.h"

#include <cstdint>

namespace zepa {

struct VxOptionWords {
    uint16_t processorSetup = 0;  // 28
    uint16_t equipmentSetup = 0;  // 29
    uint8_t oscillator = 0;       // 17, four bits sent bit 3 first
    uint16_t triggerOut = 0;      // 19, sent bits 14..0, then bit 15
    uint16_t breakEnables = 0;    // 24
    uint16_t breakAddress = 0;    // 25
    uint16_t breakValueMask = 0;  // 30: value in bits 0-7, mask in bits 8-15
};

// The watchdog time register 29 carries: the project's in 3 ms units, 6 for a stored 0 or above 15.
uint8_t VxWatchdogTime(uint8_t wdgTime);

VxOptionWords VxOptionRegisters(const ProjectSettings& project, const ProcessorDescriptor& processor);

// The value loaded into the clock synthesizer for a frequency: Hz / (40 MHz / 2^20), rounded to the
// nearest integer with halves to even, 20 bits.
uint32_t VxClockValue(int32_t hz);

}  // namespace zepa
