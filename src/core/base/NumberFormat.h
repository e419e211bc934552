#pragma once
// Fixed-width number texts of the views and the parsers of the value edits.

#include <cstdint>
#include <string>
#include <string_view>

namespace zepa {

std::string HexDigit(uint32_t value);  // low 4 bits, one upper-case digit
std::string HexByte(uint32_t value);   // two digits
std::string Hex12(uint32_t value);     // three digits of bits 11..0
std::string HexWord(uint32_t value);   // four digits
std::string HexLong(uint32_t value);   // eight digits

std::string BinByte(uint32_t value);   // "0"/"1", most significant bit first
std::string BinWord(uint32_t value);   // sixteen characters, most significant bit first
std::string Bin9(uint32_t value);      // nine characters, least significant bit first

// Value of a string of "0"/"1" (most significant first); -1 when empty, longer than maxLength or
// holding any other character.
int64_t ParseBinary(std::string_view text, std::size_t maxLength);

// Value of a hex number (digits only, either case); -1 when empty, not hex or above maxValue.
int64_t ParseHex(std::string_view text, int64_t maxValue);

}  // namespace zepa
