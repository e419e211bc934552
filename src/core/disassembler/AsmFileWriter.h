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

// Word address of the first of the four ID locations.
std::size_t IdLocationsAddress(const DisAsmProcessor& p);

// What the HEX file holds that the ASM file cannot: program words past the program top, EEPROM data on a
// part without EEPROM or past its EEPROM top. One log line each; empty when there is nothing.
std::vector<std::string> ImageWarnings(const DisAsmProcessor& p, const std::vector<uint8_t>& image);

// Writes the lines, each ended by CR LF, replacing the file. False when the file cannot be written.
bool WriteCrLfLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zepa
