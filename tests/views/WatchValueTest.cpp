// Value texts of watches over a data memory image, for every type, size, byte order and format.

#include "core/views/WatchDescriptor.h"
#include "core/views/WatchValue.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

// Builds a descriptor word from enum values, passing them to EncodeWatch in its field order
// (validity, format, order, size, type, source). Source defaults to Fixed and validity to Valid,
// so most rows name only the type, size, order and format.
uint32_t Descriptor(WatchType type, int size, WatchOrder order, WatchFormat format,
                    WatchSource source = WatchSource::Fixed, int validity = WatchValidity::Valid)
{
    return EncodeWatch({validity, Code(format), Code(order), size, Code(type), Code(source)});
}

constexpr auto LSB = WatchOrder::LsbFirst;
constexpr auto MSB = WatchOrder::MsbFirst;
constexpr int B1 = WatchSize::OneByte;
constexpr int B2 = WatchSize::TwoBytes;

TEST(WatchDescriptor, FieldsSitInTheirNibbles)
{
    // Each field takes one hex digit. Validity A sits in bits 0-3, format 2 in bits 12-15, order 1
    // in 16-19, size 1 in 20-23, type 3 in 24-27 and source 2 in 28-31, which gives 0x2311200A.
    EXPECT_EQ(EncodeWatch({0xA, 2, 1, 1, 3, 2}), 0x2311200Au);
    // Decoding reverses the same layout: 0x1000100A yields validity A, format 1 and source 1, and
    // every other field 0.
    EXPECT_EQ(DecodeWatch(0x1000100A), (WatchFields{0xA, 1, 0, 0, 0, 1}));
    // Bits 4-11 belong to no field.
    EXPECT_EQ(DecodeWatch(0x30000FFE), (WatchFields{0xE, 0, 0, 0, 0, 3}));
}

struct ValueCase {
    const char* what;
    uint32_t descriptor;
    uint32_t parameter;
    uint32_t mask;
    uint32_t address;
    const char* text;
};

TEST(WatchValue, TextsOfEveryKind)
{
    // Read with the lower address as the low byte, 0x20/0x21 give 0x1234, 0x30/0x31 give all ones
    // and 0x40/0x41 give 0x3CA5.
    DataMemoryImage image;
    image.Set(0x20, 0x34);
    image.Set(0x21, 0x12);
    image.Set(0x22, 0x56);
    image.Set(0x23, 0x78);
    image.Set(0x30, 0xFF);
    image.Set(0x31, 0xFF);
    image.Set(0x40, 0xA5);
    image.Set(0x41, 0x3C);
    image.Set(0x50, 0x1A5);  // only the low byte of a cell counts
    image.Set(0x300, 0x81);  // EEPROM byte 0

    // 0xA5 is 10100101, so bit 2 reads 1 and bit 6 reads 0, and mask 0x0F keeps 0101 with
    // masked-out bits as dots. BitArrayParameter(4, 3) takes three bits from bit 4, giving 010,
    // which is 2. (6, 8) on 0x3CA5 gives 0xF2, padded to the four hex digits of two bytes. A width
    // of 0 or 17 falls back to one bit, so bit 2 gives 1 and bit 1 gives 0.
    const ValueCase cases[] = {
        {"two bytes LSB first, hex", Descriptor(WatchType::Integer, B2, LSB, WatchFormat::Hex), 0, 0, 0x20, "1234"},
        {"two bytes LSB first, unsigned", Descriptor(WatchType::Integer, B2, LSB, WatchFormat::Unsigned), 0, 0, 0x20, "4660"},
        {"two bytes MSB first, hex", Descriptor(WatchType::Integer, B2, MSB, WatchFormat::Hex), 0, 0, 0x20, "3412"},
        {"two bytes binary", Descriptor(WatchType::Integer, B2, LSB, WatchFormat::Binary), 0, 0, 0x20, "0001001000110100"},
        {"two bytes signed", Descriptor(WatchType::Integer, B2, LSB, WatchFormat::Signed), 0, 0, 0x30, "-1"},
        {"two bytes unsigned all ones", Descriptor(WatchType::Integer, B2, MSB, WatchFormat::Unsigned), 0, 0, 0x30, "65535"},
        {"one byte hex", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Hex), 0, 0, 0x20, "34"},
        {"one byte binary", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Binary), 0, 0, 0x40, "10100101"},
        {"one byte unsigned", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Unsigned), 0, 0, 0x30, "255"},
        {"one byte signed", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Signed), 0, 0, 0x30, "-1"},
        {"one byte signed positive", Descriptor(WatchType::Integer, B1, MSB, WatchFormat::Signed), 0, 0, 0x20, "52"},
        {"low byte of a wide cell", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Hex), 0, 0, 0x50, "A5"},
        {"EEPROM byte", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Hex, WatchSource::Extra), 0, 0, 0x300, "81"},
        {"three bytes have no text", Descriptor(WatchType::Integer, 2, LSB, WatchFormat::Hex), 0, 0, 0x20, ""},
        {"four bytes have no text", Descriptor(WatchType::Integer, 3, MSB, WatchFormat::Unsigned), 0, 0, 0x20, ""},
        {"char has no text", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Char), 0, 0, 0x20, ""},
        {"single bit set", Descriptor(WatchType::SingleBit, B1, LSB, WatchFormat::Hex), 2, 0, 0x40, "1   (bit #2)"},
        {"single bit clear", Descriptor(WatchType::SingleBit, B1, LSB, WatchFormat::Hex), 6, 0, 0x40, "0   (bit #6)"},
        {"masked, one byte", Descriptor(WatchType::MaskedBits, B1, LSB, WatchFormat::Hex), 0, 0x0F, 0x40, "....0101"},
        {"masked, bits 7 and 0", Descriptor(WatchType::MaskedBits, B1, LSB, WatchFormat::Hex), 0, 0x81, 0x40, "1......1"},
        {"masked, two bytes", Descriptor(WatchType::MaskedBits, B2, LSB, WatchFormat::Hex), 0, 0xF00F, 0x40, "0011........0101"},
        {"masked, two bytes MSB first", Descriptor(WatchType::MaskedBits, B2, MSB, WatchFormat::Hex), 0, 0xFFFF, 0x40, "1010010100111100"},
        {"bit array, decimal", Descriptor(WatchType::BitArray, B1, LSB, WatchFormat::Unsigned), BitArrayParameter(4, 3), 0, 0x40, "2"},
        {"bit array, binary", Descriptor(WatchType::BitArray, B1, LSB, WatchFormat::Binary), BitArrayParameter(4, 3), 0, 0x40, "00000010"},
        {"bit array, hex", Descriptor(WatchType::BitArray, B1, LSB, WatchFormat::Hex), BitArrayParameter(4, 3), 0, 0x40, "02"},
        {"bit array, two bytes", Descriptor(WatchType::BitArray, B2, LSB, WatchFormat::Hex), BitArrayParameter(6, 8), 0, 0x40, "00F2"},
        {"bit array, width 0 counts as 1", Descriptor(WatchType::BitArray, B1, LSB, WatchFormat::Unsigned), BitArrayParameter(2, 0), 0, 0x40, "1"},
        {"bit array, width 17 counts as 1", Descriptor(WatchType::BitArray, B1, LSB, WatchFormat::Unsigned), BitArrayParameter(1, 17), 0, 0x40, "0"},
        {"undefined address", Descriptor(WatchType::Integer, B1, LSB, WatchFormat::Hex, WatchSource::Symbol, WatchValidity::Undefined), 0, 0, 0, "?"},
        {"unknown type", EncodeWatch({0xA, 0, 0, 0, 7, 3}), 0, 0, 0x20, ""},
    };
    for (const ValueCase& c : cases) {
        const WatchEntry slot{c.descriptor, c.parameter, c.mask, c.address, "w"};
        // Streaming the row's label names the failing case in the message.
        EXPECT_EQ(WatchValueText(slot, image), c.text) << c.what;
    }
}

// The size field holds the byte count minus one: size 2 reads three bytes and size 3 reads four.
// WatchNumber returns these as numbers although WatchValueText gives them no text.
TEST(WatchValue, NumberOfThreeAndFourBytes)
{
    DataMemoryImage image;
    for (uint32_t i = 0; i < 4; ++i)
        image.Set(0x20 + i, static_cast<uint16_t>(0x11 * (i + 1)));  // 11 22 33 44
    // Each call builds a valid entry at 0x20 with the given size and order over the bytes 11, 22,
    // 33 and 44 hex.
    const auto number = [&image](int size, WatchOrder order) {
        return WatchNumber({EncodeWatch({0xA, 0, Code(order), size, 0, 3}), 0, 0, 0x20, "n"}, image);
    };
    // With the least significant byte first, the lowest address is the lowest byte, so 11, 22, 33
    // become 0x332211. Most significant first reverses this to 0x112233.
    EXPECT_EQ(number(2, LSB), 0x332211u);
    EXPECT_EQ(number(2, MSB), 0x112233u);
    EXPECT_EQ(number(3, LSB), 0x44332211u);
    EXPECT_EQ(number(3, MSB), 0x11223344u);
}

TEST(WatchValue, RowsOfEmptyAndUsedSlots)
{
    DataMemoryImage image;
    image.Set(0x0C, 0x07);
    // A default-constructed entry yields all-empty texts.
    EXPECT_EQ(WatchRow(WatchEntry{}, image), WatchRowTexts{});
    const WatchEntry counter{0x0000200A, 0, 0, 0x0C, "counter"};
    // The row holds the address as three upper-case hex digits, then the entry's name, then the
    // value. So 0x0C shows as "00C" and the cell's 7 as "7".
    EXPECT_EQ(WatchRow(counter, image), (WatchRowTexts{"00C", "counter", "7"}));
    const WatchEntry w{0x2000000A, 0, 0, 0x200, "W Register"};
    // An address of 0x200 fills all three digits and shows as "200".
    EXPECT_EQ(WatchRow(w, image).address, "200");
}

}  // namespace
}  // namespace zepa
