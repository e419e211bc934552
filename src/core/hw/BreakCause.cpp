/*
 * Turns a break-cause byte into report lines, one per set cause bit in a fixed report order.
 */
#include "core/hw/BreakCause.h"

#include <array>

namespace zepa {

namespace {

struct CauseLine {
    uint8_t bit;
    const char* text;
};

// The report's order, which is not the order of the bits.
constexpr std::array<CauseLine, 8> kCauseLines = {{
    {BreakCauseBit::RegisterRead, " -> Register Read"},
    {BreakCauseBit::RegisterWrite, " -> Register Write"},
    {BreakCauseBit::RegisterValue, " -> Register Write Value & Mask"},
    {BreakCauseBit::Trace, " -> Trace"},
    {BreakCauseBit::External, " -> External"},
    {BreakCauseBit::Stack, " -> Stack"},
    {BreakCauseBit::Watchdog, " -> Watchdog Timer"},
    {BreakCauseBit::Timer0, " -> Timer0"},
}};

constexpr const char* kCodeLine = " -> CODE";

}  // namespace

std::vector<std::string> BreakCauseLines(uint8_t cause)
{
    // A code break yields only the CODE line, whatever other bits are set.
    if (IsCodeBreak(cause)) return {kCodeLine};
    std::vector<std::string> lines;
    for (const CauseLine& line : kCauseLines)
        if (cause & line.bit) lines.emplace_back(line.text);
    // Empty when no listed bit is set and it is not a code break.
    return lines;
}

}  // namespace zepa
