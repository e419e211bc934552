#pragma once
// The state line and register dump of a project session, in the same form as a program run's, read
// from what the equipment layer last polled.

#include "core/device/DeviceParams.h"
#include "core/hw/DataMemoryImage.h"
#include "core/base/TargetSnapshot.h"

#include <string>

namespace zepa::run {

// "pc=0x%04x w=0x%02x status=0x%02x cycles=%d"; cycles is the stopwatch (counter 1).
std::string ProjectStateLine(const TargetSnapshot& target);

// The register file as the equipment reports it (bank x 128 + offset), 16 addresses a line:
// "0x%03x:" and 16 " %02x", up to the last register the processor's poll reads. Each line ends
// with "\n".
std::string ProjectRegisterDump(const DataMemoryImage& data, const ProcessorDescriptor& processor);

// The EEPROM as the equipment reports it (data memory cells 0x300 + n), 16 bytes a line in the form of
// the register dump: "0x%03x:" and 16 " %02x"; empty for a processor without EEPROM.
std::string ProjectEepromDump(const DataMemoryImage& data, const ProcessorDescriptor& processor);

}  // namespace zepa::run
