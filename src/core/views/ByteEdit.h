#pragma once
// Changing one byte of the target from the data memory, EEPROM and SFR windows: the value edit dialog
// asks for it under a title that names the location; an accepted valid byte goes into the data memory
// image and to the equipment at the same address, an invalid entry is reported and changes nothing.

#include "core/hw/DataMemoryImage.h"
#include "core/platform/Ui.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zepa {

struct ByteEditTarget {
    std::string title;     // the value edit dialog's title
    uint16_t address = 0;  // image cell and equipment data address (EEPROM byte e: 0x300 + e)
};

// What the value edit dialog answered.
struct ValueAnswer {
    bool accepted = false;
    int value = -1;  // 0..255, or -1 when the accepted text was not a byte
};

// The dialog, shown modally with a title and the current byte.
using AskValue = std::function<ValueAnswer(const std::string& title, uint8_t current)>;
// The equipment's data register write (it does nothing in DEMO).
using WriteDataRegister = std::function<void(uint16_t address, uint8_t value)>;

enum class ByteEditResult { Cancelled, Invalid, Written };

// Asks for the byte with the cell's current low byte and, when accepted, reports "Invalid data!" (error
// box) or stores the value in the image and writes it to the equipment.
ByteEditResult EditByte(const ByteEditTarget& target, DataMemoryImage& image, const AskValue& ask,
                        const WriteDataRegister& write, Ui& ui);

}  // namespace zepa
