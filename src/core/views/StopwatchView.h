#pragma once
// The texts of the stopwatch window: the two cycle counters and their times. Counter 1 is the
// equipment's cycle count; counter 2 counts from the base that "Clear Stopwatch (#2 only)" took. A time
// is the count of machine cycles (four oscillator clocks each) in microseconds.

#include "core/base/TargetSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

namespace StopwatchText {
inline constexpr const char* kCaption = "Stopwatch";
inline constexpr const char* kTime1 = "Time1:";
inline constexpr const char* kTime2 = "Time2:";
inline constexpr const char* kCycles1 = "us  Cyc1:";
inline constexpr const char* kCycles2 = "us  Cyc2:";
inline constexpr const char* kOverflow = " OFL!";
inline constexpr const char* kNoOverflow = "     ";
}  // namespace StopwatchText

constexpr std::size_t kStopwatchTimeWidth = 20;  // times are left-padded with blanks to this

struct StopwatchTexts {
    std::string counter1;
    std::string counter2;
    // Without a known frequency there is no time: the window keeps what it showed.
    std::optional<std::string> time1;
    std::optional<std::string> time2;
    bool operator==(const StopwatchTexts&) const = default;
};

StopwatchTexts StopwatchValues(const TargetSnapshot& target);

// Counter 1: the decimal count, then " OFL!" when it overflowed, else five blanks.
std::string CycleCounterText(uint32_t cycles, bool overflow);

// count x 4000000 / frequency microseconds, grouped, two decimals, left-padded to 20 characters;
// std::nullopt when the frequency is not known (0 when not set, negative when it could not be measured).
std::optional<std::string> StopwatchTime(int64_t count, int32_t frequencyHz);

}  // namespace zepa
