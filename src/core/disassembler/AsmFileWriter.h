#pragma once
// The ASM file the disassembler writes: header, configuration word, equ lines, code with org lines
// around gaps, EEPROM data and END. It assembles back to the same program.

#include "core/disassembler/DisAsmListing.h"
#include "core/disassembler/DisAsmProcessor.h"

#include <string>
#include <vector>

namespace zepa {

struct AsmFileInput {
    const DisAsmProcessor& processor;
    const std::string& outFileName;  // as given in the command file
    const std::string& inFileName;
    const std::vector<uint8_t>& image;
    const DisAsmListing& listing;
};

std::vector<std::string> ComposeAsmFile(const AsmFileInput& in);

// Writes the lines, each ended by CR LF, replacing the file. False when the file cannot be written.
bool WriteCrLfLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zepa
