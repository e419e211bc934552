/*
 * Splits a comma-separated text of hexadecimal "vendor:product" pairs into number pairs in the
 * order they appear, skipping any entry that does not parse whole or that names vendor 0.
 */
#include "ftdi/UsbIds.h"

#include <charconv>
#include <string_view>

namespace zepa::ftdi {

std::vector<std::pair<uint16_t, uint16_t>> ParseUsbIds(const std::string& text)
{
    std::vector<std::pair<uint16_t, uint16_t>> ids;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        // With no comma left, this entry is the last one and the loop ends after it; an empty
        // entry between two commas has no colon and is skipped below.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        uint16_t vendor = 0;
        uint16_t product = 0;
        const std::string_view v = entry.substr(0, colon);
        const std::string_view p = entry.substr(colon + 1);
        const auto rv = std::from_chars(v.data(), v.data() + v.size(), vendor, 16);
        const auto rp = std::from_chars(p.data(), p.data() + p.size(), product, 16);
        // from_chars takes no sign, space or "0x": "0x0403:6001" parses only the first "0" of the
        // vendor, so the end-pointer test drops it, and "0403:10000" overflows uint16_t and fails
        // on its error code.
        if (v.empty() || p.empty() || rv.ec != std::errc() || rv.ptr != v.data() + v.size() ||
            rp.ec != std::errc() || rp.ptr != p.data() + p.size() || vendor == 0)
            continue;
        ids.emplace_back(vendor, product);
    }
    return ids;
}

}  // namespace zepa::ftdi
