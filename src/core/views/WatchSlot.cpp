/*
 * Repairs watch slots so that each descriptor decodes to a layout the setup dialog can show.
 * NormalizeWatch upgrades the first files' small descriptors, resets disallowed layouts, re-reads
 * named addresses, trims the parameter and sets the validity nibble. FollowWatchNames redoes only
 * the address lookup and validity, over all groups. WatchAddressUndefined reads that validity
 * nibble, so both functions decide whether a slot's value can be read or edited.
 */
#include "core/views/WatchSlot.h"

#include "core/views/WatchDescriptor.h"
#include "core/views/WatchTexts.h"

#include <algorithm>

namespace zepa {

namespace {

// Descriptors of the first project files, which knew only fixed-location one-byte integers.
constexpr uint32_t kOldHex = 0x3000000A;
constexpr uint32_t kOldUnsigned = 0x3000200A;
constexpr uint32_t kOldBinary = 0x3000100A;

// Descriptors 0 and 1 become hex, 2 unsigned and 3 binary; any other descriptor passes unchanged.
uint32_t UpgradeOldDescriptor(uint32_t descriptor)
{
    switch (descriptor) {
    case 0:
    case 1: return kOldHex;
    case 2: return kOldUnsigned;
    case 3: return kOldBinary;
    default: return descriptor;
    }
}

bool FormatIn(int format, WatchFormat last)
{
    return format >= 0 && format <= Code(last);
}

bool EitherOrder(int order)
{
    return order == Code(WatchOrder::LsbFirst) || order == Code(WatchOrder::MsbFirst);
}

}  // namespace

bool WatchLayoutAllowed(uint32_t descriptor)
{
    const WatchFields f = DecodeWatch(descriptor);
    const bool oneByteLsb = f.size == WatchSize::OneByte && f.order == Code(WatchOrder::LsbFirst);
    const bool twoBytes = f.size == WatchSize::TwoBytes && EitherOrder(f.order);
    switch (f.type) {
    case Code(WatchType::Integer):
        // Integers accept sizes of one to four bytes, either byte order and every format up to
        // Char.
        return WatchByteCount(f.size) > 0 && EitherOrder(f.order) && FormatIn(f.format, WatchFormat::Char);
    // Bit kinds allow one byte LSB first, and the array kinds also allow two bytes in either
    // order. A single bit needs format code 0, and a bit array allows formats up to Unsigned.
    case Code(WatchType::SingleBit): return oneByteLsb && f.format == Code(WatchFormat::Hex);
    case Code(WatchType::MaskedBits): return (oneByteLsb || twoBytes) && f.format == Code(WatchFormat::Hex);
    case Code(WatchType::BitArray): return (oneByteLsb || twoBytes) && FormatIn(f.format, WatchFormat::Unsigned);
    // Unknown type codes fail, so NormalizeWatch resets their layout.
    default: return false;
    }
}

void NormalizeWatch(WatchEntry& slot, const WatchNames& names)
{
    uint32_t descriptor = UpgradeOldDescriptor(slot.Descriptor);
    // Validity is forced to Valid first so a stale Undefined does not survive; the checks below
    // may set it back.
    descriptor = (descriptor & ~WatchDescriptorBits::Validity) | WatchValidity::Valid;
    if (!WatchLayoutAllowed(descriptor))
        descriptor &= ~WatchDescriptorBits::Layout;

    WatchFields f = DecodeWatch(descriptor);
    if (f.source == Code(WatchSource::Symbol) || f.source == Code(WatchSource::Sfr) ||
        f.source == Code(WatchSource::Extra)) {
        if (const auto index = names.Find(f.source, slot.Name)) {
            slot.Address = names.List(f.source)[static_cast<std::size_t>(*index)].address;
        } else {
            slot.Address = 0;
            f.validity = WatchValidity::Undefined;
        }
    }

    // Keeps only the parameter's bit array fields, bits 0-3 and 16-23.
    uint32_t parameter = slot.Parameter & kWatchParameterBits;
    if (f.type == Code(WatchType::BitArray)) {
        const int width = WatchBitWidth(f.size);
        const int lowest = std::min(BitArrayLowest(parameter), width - 1);
        // For example, one byte with lowest 6 and count 5 becomes lowest 6 and count 2, and a
        // count of 0 becomes 1.
        const int count = std::clamp(BitArrayCount(parameter), 1, width - lowest);
        parameter = BitArrayParameter(lowest, count);
    }
    slot.Parameter = parameter;

    // This runs after the lookup, so both fixed and looked-up addresses of 1024 or more are
    // undefined.
    if (slot.Address >= kWatchAddressLimit)
        f.validity = WatchValidity::Undefined;
    // The layout comes from descriptor; only the validity nibble comes from f.
    slot.Descriptor = (descriptor & ~WatchDescriptorBits::Validity) | static_cast<uint32_t>(f.validity);
}

void FollowWatchNames(std::array<WatchGroupTable, kWatchGroups>& watches, const WatchNames& names)
{
    for (WatchGroupTable& group : watches) {
        for (WatchEntry& slot : group) {
            // Descriptors 1 to 3 are the first files' fixed locations, whatever their source bits say.
            if (slot.IsEmpty() || UpgradeOldDescriptor(slot.Descriptor) != slot.Descriptor)
                continue;
            const WatchFields f = DecodeWatch(slot.Descriptor);
            if (f.source != Code(WatchSource::Symbol) && f.source != Code(WatchSource::Sfr) &&
                f.source != Code(WatchSource::Extra))
                continue;
            int validity = WatchValidity::Valid;
            if (const auto index = names.Find(f.source, slot.Name)) {
                slot.Address = names.List(f.source)[static_cast<std::size_t>(*index)].address;
            } else {
                slot.Address = 0;
                validity = WatchValidity::Undefined;
            }
            if (slot.Address >= kWatchAddressLimit)
                validity = WatchValidity::Undefined;
            // Layout and parameter stay as stored; only the validity nibble is replaced.
            slot.Descriptor = (slot.Descriptor & ~WatchDescriptorBits::Validity) | static_cast<uint32_t>(validity);
        }
    }
}

void DeleteWatch(WatchEntry& slot)
{
    // LoadWatchSetup shows an empty name for such an empty slot instead of this placeholder.
    slot = WatchEntry{0, 0, 0, 0, WatchText::kDeletedName};
}

bool WatchAddressUndefined(const WatchEntry& slot)
{
    // An empty slot counts as undefined whatever its validity nibble holds.
    return slot.IsEmpty() || DecodeWatch(slot.Descriptor).validity == WatchValidity::Undefined;
}

}  // namespace zepa
