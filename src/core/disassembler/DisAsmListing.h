#pragma once
// The disassembly pass: one source line per program word, with the register and label bookkeeping the
// ASM file needs.

#include "core/device/DeviceDisAsm.h"
#include "core/disassembler/DisAsmProcessor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

struct DisAsmListing {
    std::vector<std::string> lines;  // index = word address 0..program top; "$$$" for unprogrammed words
    SourceRenderState state;
};

// Program word n is image bytes 2n (low) and 2n+1 (high); 0xFFFF was never loaded.
uint16_t ImageWord(const std::vector<uint8_t>& image, std::size_t address);

DisAsmListing Disassemble(const DisAsmProcessor& p, const std::vector<uint8_t>& image);

}  // namespace zepa
