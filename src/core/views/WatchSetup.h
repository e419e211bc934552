#pragma once
// The watch setup dialog's content: loading it from a slot, the limits its spin edits keep, and storing
// it back. The dialog keeps one set of fields per type page; only the page of the chosen type counts.

#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"
#include "core/views/WatchDescriptor.h"
#include "core/views/WatchNames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zepa {

struct WatchSetupForm {
    int source = Code(WatchSource::Fixed);
    std::string name;
    std::optional<int> nameIndex;  // the name's entry in the source's pick list
    std::string addressText;
    int type = Code(WatchType::Integer);

    // Integer page. Sizes of three and four bytes and the char format come only from stored projects;
    // the page offers none of them, and keeps them unless the user picks another.
    int integerSize = WatchSize::OneByte;
    int integerOrder = Code(WatchOrder::LsbFirst);
    int integerFormat = Code(WatchFormat::Hex);
    // Single bit page: bit 0-7.
    int bit = 0;
    // Masked bit array page: bit i set = bit i shown.
    int maskedSize = WatchSize::OneByte;
    int maskedOrder = Code(WatchOrder::LsbFirst);
    uint16_t mask = 0;
    // Bit array page: format hex, binary or decimal.
    int arraySize = WatchSize::OneByte;
    int arrayOrder = Code(WatchOrder::LsbFirst);
    int arrayFormat = Code(WatchFormat::Hex);
    int lowest = 0;
    int count = 1;

    bool operator==(const WatchSetupForm&) const = default;
};

// The form for a slot, normalised first (an empty slot becomes a one-byte hex watch of a fixed location).
WatchSetupForm LoadWatchSetup(const WatchEntry& slot, const WatchNames& names);

// The bit array spin limits for its size: lowest bit 0..width-1, number of bits 1..width-lowest.
struct BitArrayLimits {
    int maxLowest = 7;
    int maxCount = 8;
};
BitArrayLimits BitArrayLimitsFor(int size, int lowest);

// The descriptor, parameter and mask the form describes (before normalisation).
WatchEntry WatchFromSetup(const WatchSetupForm& form);

// The address text read as the dialog reads it: a leading "0x"/"0X" and a trailing "h"/"H" dropped,
// the rest hexadecimal.
enum class WatchAddressCheck { Ok, Invalid, OutOfRange };
struct WatchAddressParse {
    WatchAddressCheck check = WatchAddressCheck::Invalid;
    uint32_t address = 0;
};
WatchAddressParse ParseWatchAddress(std::string_view text);

// OK of the setup dialog: on success the slot gets the normalised watch and true is returned; on an
// error (shown through `ui`) the slot stays as it was.
bool StoreWatchSetup(const WatchSetupForm& form, const WatchNames& names, WatchEntry& slot, Ui& ui);

}  // namespace zepa
