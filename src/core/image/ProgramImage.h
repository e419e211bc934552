#pragma once
// The target program as the debugger holds it: program words, EEPROM bytes and the per-address flags
// (code present, break request, trace request).

#include "core/device/DeviceParams.h"

#include <array>
#include <cstdint>
#include <string>

namespace zepa {

constexpr int kProgramWords = 8192;   // the largest program memory of any supported processor
constexpr int kEepromBytes = 256;     // the largest data EEPROM
constexpr uint8_t kErasedEepromByte = 0xFF;

// Bits of one AddressAttributes byte.
namespace AddressAttribute {
constexpr uint8_t Used = 0x01;   // the loaded program places code here
constexpr uint8_t Break = 0x40;  // code break request
constexpr uint8_t Trace = 0x80;  // trace request
}  // namespace AddressAttribute

struct ProgramImage {
    std::array<uint16_t, kProgramWords> words{};
    std::array<uint8_t, kEepromBytes> eeprom{};
    std::array<uint8_t, kProgramWords> addressAttributes{};
    // Empty while the in-circuit debugger's code sits intact at the top of program memory (or is not
    // needed); otherwise what went wrong when it was merged. The in-circuit debugger does not debug
    // a chip with such an image: without its code the chip cannot halt.
    std::string icdCodeProblem;

    // Every word blank, every EEPROM byte erased, every address without flags.
    void Clear(uint16_t blankWord);

    bool HasAttribute(int address, uint8_t bit) const
    {
        return address >= 0 && address < kProgramWords && (addressAttributes[address] & bit) != 0;
    }
};

// The value of a program word that holds nothing: the processor's instruction-word mask.
inline uint16_t BlankWord(const ProcessorDescriptor& processor) { return processor.wordMask; }

}  // namespace zepa
