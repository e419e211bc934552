/*
 * Turns numbers into fixed-width hex and binary texts, and parses typed binary and hex back into
 * values. Hex texts are padded with zeros and keep only as many low digits as the width allows.
 * Binary texts are built one bit at a time, most significant bit first except for the
 * nine-character form. Both parsers return -1 for any text they reject, so a valid result is never
 * negative.
 */
#include "core/base/NumberFormat.h"

namespace zepa {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Hex(uint32_t value, int digits)
{
    // Starts as all zeros and is filled from the right, four bits per digit, so higher bits are
    // dropped: Hex(0x1AB, 2) writes 'B', shifts to 0x1A, writes 'A', giving "AB".
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        s[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
    return s;
}

std::string BinMsbFirst(uint32_t value, int bits)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(bits));
    for (int i = bits - 1; i >= 0; --i)
        s += ((value >> i) & 1u) ? '1' : '0';
    return s;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string HexDigit(uint32_t value) { return Hex(value, 1); }
std::string HexByte(uint32_t value) { return Hex(value, 2); }
std::string Hex12(uint32_t value) { return Hex(value, 3); }
std::string HexWord(uint32_t value) { return Hex(value, 4); }
std::string HexLong(uint32_t value) { return Hex(value, 8); }

std::string BinByte(uint32_t value) { return BinMsbFirst(value, 8); }
std::string BinWord(uint32_t value) { return BinMsbFirst(value, 16); }

std::string Bin9(uint32_t value)
{
    std::string s;
    // Bit 0 is written first, so 0x003 gives "110000000".
    for (int i = 0; i < 9; ++i)
        s += ((value >> i) & 1u) ? '1' : '0';
    return s;
}

int64_t ParseBinary(std::string_view text, std::size_t maxLength)
{
    // 62 bits keep the result positive whatever maximum the caller passes.
    constexpr std::size_t kMaxBits = 62;
    if (text.empty() || text.size() > maxLength || text.size() > kMaxBits)
        return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c != '0' && c != '1')
            return -1;
        value = value * 2 + (c - '0');
    }
    return value;
}

int64_t ParseHex(std::string_view text, int64_t maxValue)
{
    // A negative limit admits no value at all.
    if (text.empty() || maxValue < 0)
        return -1;
    int64_t value = 0;
    for (char c : text) {
        // HexValue gives -1 for any character outside 0-9, A-F and a-f, which rejects the whole
        // text.
        const int digit = HexValue(c);
        if (digit < 0)
            return -1;
        // Checked before each step, so a long text can neither overflow nor pass the limit.
        if (digit > maxValue || value > (maxValue - digit) / 16)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace zepa
