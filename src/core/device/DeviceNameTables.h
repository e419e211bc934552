#pragma once
// Register names of a processor: the SFR list of the SFR window and the extra registers that the
// emulator holds outside the register file (W, port latches and holds, EEPROM cells).

#include "core/device/DeviceParams.h"

namespace zepa {

// Rebuilds d.sfrNames and d.extraRegisters from empty for d.index.
void FillNameTables(ProcessorDescriptor& d);

}  // namespace zepa
