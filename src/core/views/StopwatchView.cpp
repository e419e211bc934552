#include "core/views/StopwatchView.h"

#include "core/views/StatusTexts.h"

namespace zepa {

namespace {
// Four oscillator clocks per machine cycle, in microseconds; times are kept in hundredths.
constexpr unsigned __int128 kHundredthsPerCycleHz = 4'000'000ULL * 100ULL;
constexpr int kHundredths = 100;
}  // namespace

std::string CycleCounterText(uint32_t cycles, bool overflow)
{
    return std::to_string(cycles) + (overflow ? StopwatchText::kOverflow : StopwatchText::kNoOverflow);
}

std::optional<std::string> StopwatchTime(int64_t count, int32_t frequencyHz)
{
    if (frequencyHz <= 0)
        return std::nullopt;
    // Whole-number arithmetic: a double would lose the last digits of long counts.
    const bool negative = count < 0;
    const unsigned __int128 magnitude = negative ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    const auto frequency = static_cast<unsigned __int128>(frequencyHz);
    const unsigned __int128 scaled = magnitude * kHundredthsPerCycleHz;
    const auto hundredths = static_cast<uint64_t>((scaled + frequency / 2) / frequency);
    std::string text = negative && hundredths != 0 ? "-" : "";
    const uint64_t fraction = hundredths % kHundredths;
    text += GroupedNumber(hundredths / kHundredths) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
    if (text.size() < kStopwatchTimeWidth)
        text.insert(0, kStopwatchTimeWidth - text.size(), ' ');
    return text;
}

StopwatchTexts StopwatchValues(const TargetSnapshot& target)
{
    // Counter 1 is the equipment's 32-bit count held in 64 bits: the base may lie above it.
    const auto counter1 = static_cast<int64_t>(target.cycles);
    const int64_t counter2 = counter1 - static_cast<int64_t>(target.cycles2Base);
    StopwatchTexts texts;
    texts.counter1 = CycleCounterText(target.cycles, target.cycleOverflow);
    texts.counter2 = std::to_string(counter2);
    texts.time1 = StopwatchTime(counter1, target.frequency);
    texts.time2 = StopwatchTime(counter2, target.frequency);
    return texts;
}

}  // namespace zepa
