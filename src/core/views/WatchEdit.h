#pragma once
// The watch edit dialog: what it shows of a watch, how the new value is read for each kind of watch, and
// how an accepted value reaches the data memory image and the equipment, one byte per address.

#include "core/hw/DataMemoryImage.h"
#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa {

struct WatchEditTexts {
    std::string source;
    std::string type;
    std::string size;
    std::string order;
    std::string format;
    std::string name;
    std::string address;   // hex + " h", or "?" when undefined
    std::string oldValue;
    std::string newValue;  // the edit's first text: the old value (its first character for a single bit)
};

WatchEditTexts WatchEditDialogTexts(const WatchEntry& slot, const DataMemoryImage& image);

enum class WatchEditParse { Value, Invalid, NonEditable };
struct WatchEditValue {
    WatchEditParse result = WatchEditParse::NonEditable;
    uint32_t value = 0;           // the bytes to write (two's complement for signed), or the bit
    const char* error = nullptr;  // the error text of an invalid entry
};

// Reads the new value by the watch's type, size and format (integers of one or two bytes in hex,
// decimal or binary, and single bits); every other watch is not editable.
WatchEditValue ParseWatchEdit(const WatchEntry& slot, std::string_view text);

struct WatchByteWrite {
    uint16_t address = 0;
    uint8_t value = 0;

    bool operator==(const WatchByteWrite&) const = default;
};

// The bytes a parsed value puts at the watch's address, lowest address first. A single bit changes only
// its bit of the byte the image holds. Bytes that would fall beyond the data space are left out.
std::vector<WatchByteWrite> WatchEditWrites(const WatchEntry& slot, uint32_t value, const DataMemoryImage& image);

// The equipment's data register write (it does nothing in DEMO).
using WatchWriteByte = std::function<void(uint16_t address, uint8_t value)>;

enum class WatchEditOutcome {
    Unchanged,  // empty entry: the dialog closes, nothing is written
    Refused,    // a message was shown and the dialog stays open
    Written,    // the value went to the image and the equipment: the dialog closes
};

// Enter in the edit dialog.
WatchEditOutcome ConfirmWatchEdit(const WatchEntry& slot, std::string_view text, DataMemoryImage& image,
                                  const WatchWriteByte& write, Ui& ui);

}  // namespace zepa
