/*
 * Keeps the list of parallel-port bases whose eight-address spans the service may touch, and
 * answers whether an address lies in one of them. The list starts with the standard bases, and
 * AddBase appends checked user bases. BaseOf scans the bases in list order, so the first base
 * whose span holds the address is the one reported. Free functions turn a base list into
 * comma-separated text and back, and read the user bases out of the global options file.
 */
#include "core/hw/PelmioPorts.h"

#include "core/hw/LptBase.h"
#include "core/settings/GlobalOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zepa::pelmio {

namespace {

// PCI configuration address and data registers.
constexpr uint32_t kPciConfigFirst = 0xCF8;
constexpr uint32_t kPciConfigLast = 0xCFF;

}  // namespace

PelmioPorts::PelmioPorts() : bases_(kStandardBases.begin(), kStandardBases.end()) {}

bool PelmioPorts::AddBase(uint16_t base)
{
    if (!IsValidLptBase(base)) return false;
    // Computed in 32 bits so that a base near 0xFFFF cannot wrap past zero and slip under the PCI
    // check below.
    const uint32_t last = uint32_t(base) + kSpan - 1;
    // Closed-range overlap test against 0xCF8..0xCFF: base 0xCF0 ends at 0xCF7 and is accepted,
    // while base 0xCF4 ends at 0xCFB and is refused.
    if (last >= kPciConfigFirst && base <= kPciConfigLast) return false;
    // A base already listed is not added twice, yet still reports success.
    if (std::find(bases_.begin(), bases_.end(), base) == bases_.end()) bases_.push_back(base);
    return true;
}

std::optional<uint16_t> PelmioPorts::BaseOf(uint16_t address) const
{
    for (const uint16_t base : bases_) {
        // The end is compared in 32 bits, so base 0xFFF8 has the end 0x10000 rather than 0.
        if (address >= base && uint32_t(address) < uint32_t(base) + kSpan) return base;
    }
    return std::nullopt;
}

bool PelmioPorts::Contains(uint16_t address) const { return BaseOf(address).has_value(); }

std::string FormatPortBases(const std::vector<uint16_t>& bases)
{
    std::string text;
    for (const uint16_t base : bases) {
        char item[8];
        // Pads to at least three hex digits: 0x80 becomes "0x080", and 0xFFFF gives "0xFFFF",
        // which with its NUL still fits in item.
        std::snprintf(item, sizeof item, "0x%03X", base);
        if (!text.empty()) text += ',';
        text += item;
    }
    return text;
}

bool ParsePortBases(const std::string& text, std::vector<uint16_t>& bases)
{
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        // Empty entries are skipped, so "0x278,,0x3BC," parses into two bases.
        if (item.empty()) continue;
        char* end = nullptr;
        // Base 0 lets strtoul take "0x" hex, leading-zero octal and plain decimal, so "0278" is
        // read as octal.
        const unsigned long value = std::strtoul(item.c_str(), &end, 0);
        // Rejects an entry with no digits, with anything after the number (a trailing space
        // included), or above 0xFFFF. Entries parsed before the bad one stay appended to bases.
        if (end == item.c_str() || *end != '\0' || value > 0xFFFF) return false;
        bases.push_back(static_cast<uint16_t>(value));
    }
    return true;
}

std::vector<uint16_t> UserPortBases(const std::string& globalOptionsPath)
{
    GlobalOptions options;
    if (!ReadGlobalOptions(options, globalOptionsPath)) return {};
    std::vector<uint16_t> bases;
    // Each of the three equipment connections contributes its base only when that base passes
    // IsValidLptBase.
    for (const int32_t base : {options.AlphaBaseLPTx, options.BetaBaseLPTx, options.TKBaseLPTx}) {
        if (IsValidLptBase(base)) bases.push_back(static_cast<uint16_t>(base));
    }
    return bases;
}

}  // namespace zepa::pelmio
