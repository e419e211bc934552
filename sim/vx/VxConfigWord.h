#pragma once
// The configuration word of the emulated chip, built from the options the host loads: the
// oscillator nibble (register 17) and the processor setup word (register 28). Code protection is
// never set: an emulator has nothing to protect.

#include "core/device/DeviceParams.h"

#include <cstdint>

namespace zepa::sim {

// `wdteMask` is the configuration bit that enables the watchdog on this chip.
uint16_t BuildConfigWord(const ProcessorDescriptor& d, uint16_t wdteMask, uint16_t processorSetup,
                         uint8_t oscillatorNibble);

// The oscillator nibble the host sends for a processor setup word: bits 12-14 of the word for
// chips with the oscillator on GP4/GP5 or RA4/RA5, otherwise bits 8, 7, 1, 0 as nibble bits 3-0.
uint8_t OscillatorNibble(const ProcessorDescriptor& d, uint16_t processorSetup);

}  // namespace zepa::sim
