/*
 * Splits a 32-bit watch descriptor into its six nibble fields and packs them back. Both directions
 * use the same shift table, so changing one shift moves that field for decoding and encoding
 * alike.
 */
#include "core/views/WatchDescriptor.h"

namespace zepa {

namespace {

constexpr int kValidityShift = 0;
constexpr int kFormatShift = 12;
constexpr int kOrderShift = 16;
constexpr int kSizeShift = 20;
constexpr int kTypeShift = 24;
constexpr int kSourceShift = 28;
constexpr uint32_t kNibble = 0xF;

int Nibble(uint32_t descriptor, int shift)
{
    return static_cast<int>(descriptor >> shift & kNibble);
}

uint32_t Place(int value, int shift)
{
    // Only the low four bits of a value are kept, so a field value of 17 is stored as 1 and cannot
    // spill into the next nibble. Because no shift lands on bits 4-11, they stay 0.
    return (static_cast<uint32_t>(value) & kNibble) << shift;
}

}  // namespace

WatchFields DecodeWatch(uint32_t descriptor)
{
    return WatchFields{Nibble(descriptor, kValidityShift), Nibble(descriptor, kFormatShift),
                       Nibble(descriptor, kOrderShift),    Nibble(descriptor, kSizeShift),
                       Nibble(descriptor, kTypeShift),     Nibble(descriptor, kSourceShift)};
}

uint32_t EncodeWatch(const WatchFields& f)
{
    return Place(f.validity, kValidityShift) | Place(f.format, kFormatShift) | Place(f.order, kOrderShift) |
           Place(f.size, kSizeShift) | Place(f.type, kTypeShift) | Place(f.source, kSourceShift);
}

}  // namespace zepa
