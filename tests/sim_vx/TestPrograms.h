#pragma once
// Test programs for the simulated emulator, assembled with gpasm at test time.

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

struct Assembled {
    bool ok = false;
    std::string log;                 // gpasm's output when it failed
    std::vector<uint16_t> words;     // program memory, blank where the source puts nothing
    std::vector<bool> present;       // addresses the source fills
    std::vector<uint8_t> eeprom;     // data EEPROM, 0xFF where the source puts nothing
    uint16_t config = 0xFFFF;        // configuration word, 0xFFFF when not given
};

// Assembles `source` for `processor` ("16f628", "16f84a", ...) with gpasm.
Assembled Assemble(const std::string& processor, const std::string& source, size_t programWords,
                   size_t eepromBytes, uint16_t blankWord);

}  // namespace vxtest
