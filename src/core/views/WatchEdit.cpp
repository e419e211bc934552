/*
 * Builds the edit dialog's display texts from a slot and parses the typed value by the slot's
 * decoded type, size and format. It then turns a parsed value into one byte write per address and,
 * on confirmation, applies them to the memory image and the equipment callback. ConfirmWatchEdit
 * is the entry point: it first refuses a slot with an undefined address, then acts on
 * ParseWatchEdit's three-way result, and only a Value result reaches WatchEditWrites. Integers of
 * one or two bytes and single bits are the only editable kinds; every other kind gets the default
 * NonEditable result.
 */
#include "core/views/WatchEdit.h"

#include "core/base/NumberFormat.h"
#include "core/views/WatchDescriptor.h"
#include "core/views/WatchNames.h"
#include "core/views/WatchSlot.h"
#include "core/views/WatchTexts.h"
#include "core/views/WatchValue.h"

#include <array>
#include <optional>

namespace zepa {

namespace {

constexpr int64_t kByteMax = 0xFF;
constexpr int64_t kWordMax = 0xFFFF;
constexpr std::size_t kDecimalDigitsMax = 6;  // more than any range needs, few enough not to overflow
// The write touches one byte, so only bits 0-7 of the parameter pick the bit; a stored parameter
// of 9 selects bit 1.
constexpr uint32_t kSingleBitMask = 7;

template <std::size_t N>
std::string Pick(const std::array<const char*, N>& texts, int code)
{
    // Negative or too-large codes give the dash text. For example, a stored source code of 7 shows
    // as "-" instead of indexing past the table.
    return code >= 0 && static_cast<std::size_t>(code) < N ? texts[static_cast<std::size_t>(code)] : WatchText::kEditNone;
}

// Each table's order must match the enum codes, because Pick indexes it by the raw field value.
const std::array<const char*, 4> kSources = {WatchText::kEditSourceSymbol, WatchText::kEditSourceSfr,
                                             WatchText::kEditSourceExtra, WatchText::kEditSourceFixed};
const std::array<const char*, 4> kTypes = {WatchText::kTypeInteger, WatchText::kTypeSingleBit,
                                           WatchText::kTypeMaskedBits, WatchText::kTypeBitArray};
// Indexed by size code, which is bytes less one: code 2 gives the three-byte text.
const std::array<const char*, 4> kSizes = {WatchText::kEditSize1, WatchText::kEditSize2, WatchText::kEditSize3,
                                           WatchText::kEditSize4};
const std::array<const char*, 2> kOrders = {WatchText::kOrderLsbFirst, WatchText::kOrderMsbFirst};
const std::array<const char*, 5> kFormats = {WatchText::kFormatHex, WatchText::kFormatBinary,
                                             WatchText::kFormatUnsigned, WatchText::kFormatSigned,
                                             WatchText::kFormatChar};

// A decimal integer with an optional sign; std::nullopt for anything else.
std::optional<int64_t> ParseDecimal(std::string_view text)
{
    bool negative = false;
    // A lone sign leaves the text empty, and the empty text is then rejected below.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Six digits cap the value at 999999, so the int64 accumulation cannot overflow; the caller
    // checks the actual range.
    if (text.empty() || text.size() > kDecimalDigitsMax)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

WatchEditValue Invalid(const char* error)
{
    return {WatchEditParse::Invalid, 0, error};
}

WatchEditValue Parsed(int64_t value, int64_t mask)
{
    // Masking to the field width turns a signed entry into its two's complement bytes: -1 on a
    // one-byte watch becomes 0xFF.
    return {WatchEditParse::Value, static_cast<uint32_t>(value & mask), nullptr};
}

WatchEditValue ParseInteger(const WatchFields& f, std::string_view text)
{
    const bool oneByte = f.size == WatchSize::OneByte;
    // Three- and four-byte integers return the default result, NonEditable.
    if (!oneByte && f.size != WatchSize::TwoBytes)
        return {};
    // max serves both as the upper bound and as the mask passed to Parsed.
    const int64_t max = oneByte ? kByteMax : kWordMax;
    switch (f.format) {
    case Code(WatchFormat::Hex): {
        const int64_t value = ParseHex(text, max);
        // A negative result from ParseHex is taken as invalid text.
        return value < 0 ? Invalid(WatchText::kInvalidHex) : Parsed(value, max);
    }
    case Code(WatchFormat::Unsigned):
    case Code(WatchFormat::Signed): {
        const bool isSigned = f.format == Code(WatchFormat::Signed);
        // For one byte the signed range is -(255+1)/2 = -128 to 255/2 = 127; for two bytes it is
        // -32768 to 32767.
        const int64_t low = isSigned ? -(max + 1) / 2 : 0;
        const int64_t high = isSigned ? max / 2 : max;
        const auto value = ParseDecimal(text);
        return !value || *value < low || *value > high ? Invalid(WatchText::kInvalidDecimal) : Parsed(*value, max);
    }
    case Code(WatchFormat::Binary): {
        // The one-byte binary watch is editable only with the low byte first.
        if (oneByte && f.order != Code(WatchOrder::LsbFirst))
            return {};
        const int64_t value = ParseBinary(text, oneByte ? 8 : 16);
        // A negative result from ParseBinary is taken as invalid text.
        return value < 0 ? Invalid(WatchText::kInvalidBinary) : Parsed(value, max);
    }
    // The Char format and unknown format codes are not editable.
    default: return {};
    }
}

}  // namespace

WatchEditTexts WatchEditDialogTexts(const WatchEntry& slot, const DataMemoryImage& image)
{
    const WatchFields f = DecodeWatch(slot.Descriptor);
    const bool singleBit = f.type == Code(WatchType::SingleBit);
    const bool masked = f.type == Code(WatchType::MaskedBits);
    WatchEditTexts t;
    t.source = Pick(kSources, f.source);
    t.type = Pick(kTypes, f.type);
    // Fields that do not apply show the dash: a single bit has no size, order or format, and a
    // masked bit array has no format.
    t.size = singleBit ? WatchText::kEditNone : Pick(kSizes, f.size);
    t.order = singleBit ? WatchText::kEditNone : Pick(kOrders, f.order);
    t.format = singleBit || masked ? WatchText::kEditNone : Pick(kFormats, f.format);
    t.name = slot.Name;
    t.address = WatchAddressUndefined(slot) ? WatchText::kUndefinedValue
                                            : WatchAddressText(slot.Address) + WatchText::kEditAddressSuffix;
    t.oldValue = WatchValueText(slot, image);
    // For a single bit the edit starts with only the first character of the old value text;
    // ParseWatchEdit also reads only the first character.
    t.newValue = singleBit ? t.oldValue.substr(0, 1) : t.oldValue;
    return t;
}

WatchEditValue ParseWatchEdit(const WatchEntry& slot, std::string_view text)
{
    const WatchFields f = DecodeWatch(slot.Descriptor);
    switch (f.type) {
    case Code(WatchType::Integer): return ParseInteger(f, text);
    case Code(WatchType::SingleBit):
        // Only the first character counts: "1x" reads as 1, and any text starting with something
        // other than 0 or 1 is invalid.
        if (text.empty() || (text[0] != '0' && text[0] != '1'))
            return Invalid(WatchText::kInvalidBit);
        return {WatchEditParse::Value, text[0] == '1' ? 1u : 0u, nullptr};
    // Masked bit arrays, bit arrays and unknown types return NonEditable.
    default: return {};
    }
}

std::vector<WatchByteWrite> WatchEditWrites(const WatchEntry& slot, uint32_t value, const DataMemoryImage& image)
{
    const WatchFields f = DecodeWatch(slot.Descriptor);
    std::vector<WatchByteWrite> writes;
    auto add = [&writes](uint32_t address, uint32_t byte) {
        // Bytes at 1024 or above are dropped, so a two-byte watch at 0x3FF yields a single write.
        if (address < kWatchAddressLimit)
            writes.push_back({static_cast<uint16_t>(address), static_cast<uint8_t>(byte & 0xFF)});
    };
    if (f.type == Code(WatchType::SingleBit)) {
        // The current byte comes from the image, and only the chosen bit is set or cleared; any
        // non-zero value sets it.
        const uint32_t bit = 1u << (slot.Parameter & kSingleBitMask);
        const uint32_t current = image.Get(slot.Address) & 0xFF;
        add(slot.Address, value != 0 ? current | bit : current & ~bit);
    } else if (f.size == WatchSize::TwoBytes) {
        const bool msbFirst = f.order == Code(WatchOrder::MsbFirst);
        // For value 0x1234, MSB first writes 0x12 at Address and 0x34 at Address+1; LSB first
        // writes 0x34 then 0x12. The add lambda keeps only the low byte.
        add(slot.Address, msbFirst ? value >> 8 : value);
        add(slot.Address + 1, msbFirst ? value : value >> 8);
    } else {
        // A one-byte integer writes just its low byte at the address.
        add(slot.Address, value);
    }
    return writes;
}

WatchEditOutcome ConfirmWatchEdit(const WatchEntry& slot, std::string_view text, DataMemoryImage& image,
                                  const WatchWriteByte& write, Ui& ui)
{
    // Empty text returns Unchanged before any check, even the undefined-address warning.
    if (text.empty())
        return WatchEditOutcome::Unchanged;
    if (WatchAddressUndefined(slot)) {
        ui.Message(MsgKind::Warning, WatchText::kAddressUndefined, MsgButtons::Ok);
        return WatchEditOutcome::Refused;
    }
    const WatchEditValue parsed = ParseWatchEdit(slot, text);
    if (parsed.result == WatchEditParse::NonEditable) {
        ui.Message(MsgKind::Information, WatchText::kNonEditable, MsgButtons::Ok);
        return WatchEditOutcome::Refused;
    }
    if (parsed.result == WatchEditParse::Invalid) {
        ui.Message(MsgKind::Error, parsed.error, MsgButtons::Ok);
        return WatchEditOutcome::Refused;
    }
    for (const WatchByteWrite& w : WatchEditWrites(slot, parsed.value, image)) {
        // The image shows the new byte at once, also in DEMO where the write reaches nothing. A cell's
        // high byte stays: the cell of PCL holds the whole program counter.
        image.Set(w.address, static_cast<uint16_t>((image.Get(w.address) & 0xFF00) | w.value));
        // With an empty callback, only the image is updated.
        if (write)
            write(w.address, w.value);
    }
    return WatchEditOutcome::Written;
}

}  // namespace zepa
