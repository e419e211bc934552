#pragma once
// The processors the HEX disassembler knows, with the names it accepts and what it needs of each.

#include "core/device/DeviceDisAsm.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zepa {

struct DisAsmProcessor {
    std::string canonicalName;  // "PIC16F84A"
    CoreWidth core = CoreWidth::Bits14;
    uint8_t registerMask = 0x7F;
    uint16_t programTop = 0x3FF;
    bool labels = false;
    std::optional<uint16_t> eepromTop;
    uint16_t configLowByte = 0x400E;  // byte addresses of the configuration word in the HEX image
    uint16_t configHighByte = 0x400F;
    // Names of the registers the processor defines (empty: keep the default "R_xxh" name).
    std::array<std::string, kRegisterNameCount> registerNames;
};

// Looks up a processor by the value of the command file (upper-cased, aliases accepted, not trimmed).
std::optional<DisAsmProcessor> FindDisAsmProcessor(std::string_view name);

// Overwrites the names the processor defines in a render state.
void ApplyRegisterNames(const DisAsmProcessor& p, SourceRenderState& state);

}  // namespace zepa
