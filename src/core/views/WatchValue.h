#pragma once
// The value a watch shows: the bytes at its address assembled by size and byte order, then decoded as
// an integer, a single bit, a masked bit array or a bit field. Also the three cells of a watch's row.

#include "core/hw/DataMemoryImage.h"
#include "core/settings/ProjectSettings.h"

#include <cstdint>
#include <string>

namespace zepa {

// The number the watch's bytes make: one to four bytes from the low bytes of the image cells at the
// address and above, least or most significant first. 0 for a size code that names no size.
uint32_t WatchNumber(const WatchEntry& slot, const DataMemoryImage& image);

// The value text: "?" for an undefined address; empty where the type, size and format have no text.
std::string WatchValueText(const WatchEntry& slot, const DataMemoryImage& image);

struct WatchRowTexts {
    std::string address;  // three hex digits
    std::string name;
    std::string value;

    bool operator==(const WatchRowTexts&) const = default;
};

// An empty slot has three empty cells.
WatchRowTexts WatchRow(const WatchEntry& slot, const DataMemoryImage& image);

}  // namespace zepa
