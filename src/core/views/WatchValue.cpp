/*
 * Turns a watch slot into the text of its value. WatchValueText decodes the descriptor, turns away
 * undefined or sizeless watches, builds the number with WatchNumber and passes it to the formatter
 * chosen by the watch type. The integer and bit-field types both go through IntegerText, so they
 * show the same sizes and formats.
 */
#include "core/views/WatchValue.h"

#include "core/base/NumberFormat.h"
#include "core/views/WatchDescriptor.h"
#include "core/views/WatchTexts.h"

namespace zepa {

namespace {

constexpr uint32_t kByteMask = 0xFF;

// An integer of the watch's size in its format; empty for other sizes and for the char format.
std::string IntegerText(uint32_t n, int size, int format)
{
    // Only one- and two-byte watches get text here; any other size code gives an empty string.
    const bool oneByte = size == WatchSize::OneByte;
    if (!oneByte && size != WatchSize::TwoBytes)
        return {};
    switch (format) {
    case Code(WatchFormat::Hex): return oneByte ? HexByte(n) : HexWord(n);
    case Code(WatchFormat::Binary): return oneByte ? BinByte(n) : BinWord(n);
    case Code(WatchFormat::Unsigned): return std::to_string(n);
    case Code(WatchFormat::Signed):
        // Signed first narrows to the watch's width: 0xFF as one byte gives -1, but as two bytes
        // it gives 255.
        return std::to_string(oneByte ? static_cast<int>(static_cast<int8_t>(n)) : static_cast<int>(static_cast<int16_t>(n)));
    default: return {};
    }
}

std::string SingleBitText(uint32_t n, uint32_t parameter)
{
    const int bit = SingleBitNumber(parameter);
    // The bit's value comes first, then its number between kBitPrefix and kBitSuffix.
    return std::string(n >> bit & 1 ? "1" : "0") + WatchText::kBitPrefix + std::to_string(bit) + WatchText::kBitSuffix;
}

std::string MaskedBitsText(uint32_t n, int size, uint32_t mask)
{
    if (size != WatchSize::OneByte && size != WatchSize::TwoBytes)
        return {};
    std::string text = size == WatchSize::OneByte ? BinByte(n) : BinWord(n);
    const int width = static_cast<int>(text.size());
    // The first character is the most significant bit.
    for (int i = 0; i < width; ++i)
        if ((mask >> (width - 1 - i) & 1) == 0)
            text[static_cast<std::size_t>(i)] = WatchText::kHiddenBit;
    return text;
}

std::string BitArrayText(uint32_t n, int size, int format, uint32_t parameter)
{
    int count = BitArrayCount(parameter);
    // A count outside 1 to 16 falls back to one bit, which also keeps the shift below 32.
    if (count < 1 || count > 16)
        count = 1;
    // Example: lowest 4, count 3, n 0xB6. Then 0xB6 >> 4 is 0xB, and masking with 0x7 gives 3.
    const uint32_t field = n >> BitArrayLowest(parameter) & ((1u << count) - 1);
    return IntegerText(field, size, format);
}

}  // namespace

uint32_t WatchNumber(const WatchEntry& slot, const DataMemoryImage& image)
{
    const WatchFields f = DecodeWatch(slot.Descriptor);
    const int bytes = WatchByteCount(f.size);
    const bool msbFirst = f.order == Code(WatchOrder::MsbFirst);
    uint32_t n = 0;
    for (int i = 0; i < bytes; ++i) {
        // kByteMask keeps only the low byte of each cell. Bytes 0x12 then 0x34 give 0x3412 least
        // significant first, or 0x1234 most significant first.
        const uint32_t b = image.Get(slot.Address + static_cast<uint32_t>(i)) & kByteMask;
        n |= b << (8 * (msbFirst ? bytes - 1 - i : i));
    }
    return n;
}

std::string WatchValueText(const WatchEntry& slot, const DataMemoryImage& image)
{
    const WatchFields f = DecodeWatch(slot.Descriptor);
    // Undefined is tested before the size, so an undefined watch shows its marker even when it has
    // no size.
    if (f.validity == WatchValidity::Undefined)
        return WatchText::kUndefinedValue;
    if (WatchByteCount(f.size) == 0)
        return {};
    const uint32_t n = WatchNumber(slot, image);
    switch (f.type) {
    case Code(WatchType::Integer): return IntegerText(n, f.size, f.format);
    case Code(WatchType::SingleBit): return SingleBitText(n, slot.Parameter);
    case Code(WatchType::MaskedBits): return MaskedBitsText(n, f.size, slot.Mask);
    case Code(WatchType::BitArray): return BitArrayText(n, f.size, f.format, slot.Parameter);
    default: return {};
    }
}

WatchRowTexts WatchRow(const WatchEntry& slot, const DataMemoryImage& image)
{
    if (slot.IsEmpty())
        return {};
    return {Hex12(slot.Address), slot.Name, WatchValueText(slot, image)};
}

}  // namespace zepa
