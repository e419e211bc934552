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
    // index = word address 0..program top; "$$$" for unprogrammed and erased words, "DW" lines for words
    // that are no instruction
    std::vector<std::string> lines;
    SourceRenderState state;
};

// Program word n is image bytes 2n (low) and 2n+1 (high); 0xFFFF was never loaded.
uint16_t ImageWord(const std::vector<uint8_t>& image, std::size_t address);

// The word of an erased chip: all bits of the core set (0x3FFF, 0x0FFF).
uint16_t ErasedWord(CoreWidth core);
// Unprogrammed (0xFFFF) or erased.
bool IsBlankWord(uint16_t word, CoreWidth core);

DisAsmListing Disassemble(const DisAsmProcessor& p, const std::vector<uint8_t>& image);

}  // namespace zepa
