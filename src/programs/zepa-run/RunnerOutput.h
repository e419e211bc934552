#pragma once
// The lines zepa-run prints: the state line, the register file, the data EEPROM and the trace.

#include "core/device/DeviceParams.h"
#include "sim/pic/PicCore.h"

#include <cstdint>
#include <string>

namespace zepa::run {

// "pc=0x%04x w=0x%02x status=0x%02x cycles=%d"
std::string StateLine(const sim::PicCore& core);

// The highest register address of the processor's last bank (bank * 128 + offset on 14-bit cores,
// FSR-style bank * 32 + offset on 12-bit ones).
uint16_t LastRegisterAddress(const sim::PicCore& core);

// One line per 16 addresses from 0x000 to the last register address: "0x%03x:" and 16 " %02x";
// unimplemented addresses show 00. Each line ends with "\n".
std::string RegisterDump(const sim::PicCore& core);

// The data EEPROM, 16 bytes a line: "eeprom 0x%02x:" and 16 " %02x". Each line ends with "\n".
std::string EepromDump(const sim::PicCore& core);

// One executed instruction: cycle before it, address, word, instruction text, W and STATUS after it.
std::string TraceLine(const sim::TraceRecord& record, const ProcessorDescriptor& processor);

}  // namespace zepa::run
