#pragma once
// Further USB ids for the D2XX library over libftdi1 to list, from the environment.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zepa::ftdi {

inline constexpr const char* kExtraIdsVariable = "ZEPA_FTDI_IDS";

// "0403:6001,a600:a002" (hexadecimal vendor:product) -> the pairs; malformed entries and vendor 0
// are left out.
std::vector<std::pair<uint16_t, uint16_t>> ParseUsbIds(const std::string& text);

}  // namespace zepa::ftdi
