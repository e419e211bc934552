/*
 * Moves a watch between its stored slot and the setup dialog's form. Loading normalises a copy of
 * the slot and fills only the page of the decoded type. Storing checks the name and address,
 * builds the descriptor and parameter from the chosen page with WatchFromSetup, and normalises
 * again before overwriting the slot. As a result, a named watch's address comes from its name
 * list, not from the typed text.
 */
#include "core/views/WatchSetup.h"

#include "core/base/NumberFormat.h"
#include "core/views/WatchSlot.h"
#include "core/views/WatchTexts.h"

#include <algorithm>
#include <cctype>

namespace zepa {

namespace {

constexpr int kSingleBitMask = 7;
constexpr uint32_t kMaskBits = 0xFFFF;
// 1023 is the highest address the address field accepts.
constexpr int64_t kAddressMax = kWatchAddressLimit - 1;

bool IsListSource(int source)
{
    return source == Code(WatchSource::Symbol) || source == Code(WatchSource::Sfr) ||
           source == Code(WatchSource::Extra);
}

// One-byte arrays have no byte order to choose: the only one allowed is LSB first.
int ArrayOrder(int size, int order)
{
    return size == WatchSize::OneByte ? Code(WatchOrder::LsbFirst) : order;
}

bool IsHexText(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

WatchSetupForm LoadWatchSetup(const WatchEntry& stored, const WatchNames& names)
{
    WatchEntry slot = stored;
    NormalizeWatch(slot, names);
    const WatchFields f = DecodeWatch(slot.Descriptor);

    WatchSetupForm form;
    // Source codes above Fixed are shown as Fixed.
    form.source = f.source <= Code(WatchSource::Fixed) ? f.source : Code(WatchSource::Fixed);
    // An empty slot's name is a placeholder, not something to edit.
    form.name = stored.IsEmpty() ? std::string() : slot.Name;
    // nameIndex stays empty for a fixed location or for a name not found in its list.
    if (IsListSource(form.source))
        form.nameIndex = names.Find(form.source, form.name);
    // For a list source, this is the address NormalizeWatch looked up, or 0 if the name was not
    // found.
    form.addressText = WatchAddressText(slot.Address);
    form.type = f.type;
    switch (f.type) {
    case Code(WatchType::Integer):
        form.integerSize = f.size;
        form.integerOrder = f.order;
        form.integerFormat = f.format;
        break;
    case Code(WatchType::SingleBit):
        form.bit = static_cast<int>(slot.Parameter) & kSingleBitMask;
        break;
    case Code(WatchType::MaskedBits):
        form.maskedSize = f.size;
        form.maskedOrder = f.order;
        // The mask is cut to 16 bits to fit the form's field.
        form.mask = static_cast<uint16_t>(slot.Mask & kMaskBits);
        break;
    case Code(WatchType::BitArray):
        form.arraySize = f.size;
        form.arrayOrder = f.order;
        form.arrayFormat = f.format;
        form.lowest = BitArrayLowest(slot.Parameter);
        form.count = BitArrayCount(slot.Parameter);
        break;
    default: break;
    }
    return form;
}

BitArrayLimits BitArrayLimitsFor(int size, int lowest)
{
    const int width = WatchBitWidth(size);
    const int maxLowest = width - 1;
    // Two bytes with lowest 5 gives maxLowest 15 and maxCount 11. An out-of-range lowest is
    // clamped first, so lowest 20 on one byte gives maxCount 1.
    return {maxLowest, width - std::clamp(lowest, 0, maxLowest)};
}

WatchEntry WatchFromSetup(const WatchSetupForm& form)
{
    // Types that leave size, order and format unset keep the zero defaults. A single bit therefore
    // encodes as one byte, LSB first, hex, which is the only layout WatchLayoutAllowed accepts for
    // it.
    WatchFields f;
    f.validity = WatchValidity::Valid;
    f.source = form.source;
    f.type = form.type;
    WatchEntry entry;
    // Only the chosen type's page is read; the other pages' fields are ignored.
    switch (form.type) {
    case Code(WatchType::Integer):
        f.size = form.integerSize;
        f.order = form.integerOrder;
        f.format = form.integerFormat;
        break;
    case Code(WatchType::SingleBit):
        entry.Parameter = static_cast<uint32_t>(form.bit & kSingleBitMask);
        break;
    case Code(WatchType::MaskedBits):
        f.size = form.maskedSize;
        f.order = ArrayOrder(form.maskedSize, form.maskedOrder);
        entry.Mask = form.mask;
        break;
    case Code(WatchType::BitArray):
        f.size = form.arraySize;
        f.order = ArrayOrder(form.arraySize, form.arrayOrder);
        f.format = form.arrayFormat;
        entry.Parameter = BitArrayParameter(form.lowest, form.count);
        break;
    // An unknown type gets a zero layout, and NormalizeWatch later resets it to a one-byte hex
    // integer.
    default: break;
    }
    entry.Descriptor = EncodeWatch(f);
    return entry;
}

WatchAddressParse ParseWatchAddress(std::string_view text)
{
    // The prefix is stripped before the suffix, so "0x1Fh" reads as 1F; at most one of each is
    // removed.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.remove_suffix(1);
    // Malformed text is caught here, so hex text that is only too large, such as "400", gets the
    // out-of-range message from ParseHex's negative result instead.
    if (!IsHexText(text))
        return {WatchAddressCheck::Invalid, 0};
    const int64_t value = ParseHex(text, kAddressMax);
    if (value < 0)
        return {WatchAddressCheck::OutOfRange, 0};
    return {WatchAddressCheck::Ok, static_cast<uint32_t>(value)};
}

bool StoreWatchSetup(const WatchSetupForm& form, const WatchNames& names, WatchEntry& slot, Ui& ui)
{
    // Checks run in this order: name, malformed address, address out of range. Each failure
    // returns before the slot is touched.
    if (form.name.empty()) {
        ui.Message(MsgKind::Error, WatchText::kNameMissing, MsgButtons::Ok);
        return false;
    }
    const WatchAddressParse address = ParseWatchAddress(form.addressText);
    if (address.check == WatchAddressCheck::Invalid) {
        ui.Message(MsgKind::Error, WatchText::kInvalidAddress, MsgButtons::Ok);
        return false;
    }
    if (address.check == WatchAddressCheck::OutOfRange) {
        ui.Message(MsgKind::Error, WatchText::kAddressOutOfRange, MsgButtons::Ok);
        return false;
    }
    WatchEntry entry = WatchFromSetup(form);
    // Longer names are cut to kWatchNameMax characters.
    entry.Name = form.name.substr(0, kWatchNameMax);
    entry.Address = address.address;
    // Normalising validates the layout and re-reads a named watch's address, replacing the one
    // typed in the form.
    NormalizeWatch(entry, names);
    slot = entry;
    return true;
}

}  // namespace zepa
