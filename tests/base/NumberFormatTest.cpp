/*
 * Checks the fixed-width hex and binary formatters and the two parsers. The parsers return -1 on
 * any bad text. A last test feeds the formatters' output back through the parsers.
 */
#include "core/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace zepa {
namespace {

// Held as std::function so formatters with different names can share one table.
struct FormatCase {
    std::function<std::string(uint32_t)> format;
    uint32_t value;
    const char* text;
};

TEST(NumberFormat, FixedWidthTexts)
{
    // Fixed widths keep only the low digits: HexByte(0x1FF) gives "FF" and Hex12(0xF7FF) gives
    // "7FF". Bin9 writes bit 0 first, so 0x003 gives "110000000". Bits above 8 are dropped, so
    // 0xE00 gives all zeros.
    const FormatCase cases[] = {
        {HexDigit, 0x0, "0"},
        {HexDigit, 0xAB, "B"},
        {HexByte, 0x0, "00"},
        {HexByte, 0xAF, "AF"},
        {HexByte, 0x1FF, "FF"},
        {Hex12, 0x1A, "01A"},
        {Hex12, 0xF7FF, "7FF"},
        {HexWord, 0x2007, "2007"},
        {HexWord, 0xC, "000C"},
        {HexWord, 0x12345, "2345"},
        {HexLong, 0, "00000000"},
        {HexLong, 0xDEADBEEF, "DEADBEEF"},
        {HexLong, 0x3BC, "000003BC"},
        {BinByte, 0x41, "01000001"},
        {BinByte, 0x180, "10000000"},
        {BinWord, 0x8001, "1000000000000001"},
        {BinWord, 0x3FFF, "0011111111111111"},
        {Bin9, 0x101, "100000001"},
        {Bin9, 0x003, "110000000"},
        {Bin9, 0x100, "000000001"},
        {Bin9, 0xE00, "000000000"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.format(c.value), c.text) << c.value;
}

// maxLength bounds the number of digits, not the value: nine ones are refused at length 8. Blanks,
// other digits and empty text give -1.
TEST(NumberFormat, ParseBinary)
{
    struct Case {
        const char* text;
        size_t maxLength;
        int64_t value;
    };
    const Case cases[] = {
        {"0", 8, 0},
        {"1", 8, 1},
        {"01000001", 8, 0x41},
        {"11111111", 8, 0xFF},
        {"111111111", 8, -1},  // longer than allowed
        {"000000001", 9, 1},
        {"", 8, -1},
        {"10 1", 8, -1},
        {"102", 8, -1},
        {" 1", 8, -1},
        {"1111111111111111", 16, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBinary(c.text, c.maxLength), c.value) << '"' << c.text << '"';
}

// No prefix, blank or sign is accepted. A value above maxValue gives -1, as does a too-long text,
// which is refused rather than wrapped. A maxValue of -1 rejects even "0".
TEST(NumberFormat, ParseHex)
{
    struct Case {
        const char* text;
        int64_t maxValue;
        int64_t value;
    };
    const Case cases[] = {
        {"0", 255, 0},
        {"ff", 255, 255},
        {"FF", 255, 255},
        {"aB", 255, 0xAB},
        {"100", 255, -1},  // above the maximum
        {"000000FF", 255, 255},
        {"", 255, -1},
        {"G1", 255, -1},
        {"1 ", 255, -1},
        {"0x10", 255, -1},
        {"-1", 255, -1},
        {"FFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF},
        {"100000000", 0xFFFFFFFF, -1},
        {"FFFFFFFFFFFFFFFFFFFFFFFF", INT64_MAX, -1},  // no overflow
        {"7FFFFFFFFFFFFFFF", INT64_MAX, INT64_MAX},
        {"A", 5, -1},
        {"5", 5, 5},
        {"0", -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHex(c.text, c.maxValue), c.value) << '"' << c.text << "\" max " << c.maxValue;
}

// Each formatter's width must be within its parser's limit, so every text round-trips.
TEST(NumberFormat, ParsersReadWhatFormattersWrite)
{
    for (uint32_t v : {0u, 1u, 0x5Au, 0xFFu})
        EXPECT_EQ(ParseBinary(BinByte(v), 8), v);
    for (uint32_t v : {0u, 0x1234u, 0xFFFFu})
        EXPECT_EQ(ParseBinary(BinWord(v), 16), v);
    for (uint32_t v : {0u, 0x3BCu, 0xFFFFFFFFu})
        EXPECT_EQ(ParseHex(HexLong(v), 0xFFFFFFFF), v);
}

}  // namespace
}  // namespace zepa
