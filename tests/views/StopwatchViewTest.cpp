#include "core/views/StopwatchView.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

std::string Padded(const std::string& text)
{
    return std::string(kStopwatchTimeWidth - text.size(), ' ') + text;
}

TEST(StopwatchView, TimesAreMicrosecondsOfFourClockCycles)
{
    struct Case {
        int64_t count;
        int32_t frequency;
        std::string time;
    };
    const Case cases[] = {
        {0, 4000000, Padded("0.00")},
        {1234, 4000000, Padded("1 234.00")},
        {1000, 3276800, Padded("1 220.70")},    // 1220.703125
        {1, 3000000, Padded("1.33")},           // 1.333...
        {2, 3000000, Padded("2.67")},           // 2.666... rounds up
        {5, 20000000, Padded("1.00")},
        {4294967295LL, 20000, Padded("858 993 459 000.00")},
        // Exact to the last digit where a double would not be; wider than the field, nothing is cut.
        {4294967295LL, 7, "2 454 267 025 714 285.71"},
        {-100, 4000000, Padded("-100.00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StopwatchTime(c.count, c.frequency), c.time) << c.count << " at " << c.frequency;
}

TEST(StopwatchView, NoTimeWithoutAKnownFrequency)
{
    EXPECT_EQ(StopwatchTime(1234, 0), std::nullopt);   // not set
    EXPECT_EQ(StopwatchTime(1234, -1), std::nullopt);  // could not be measured
}

TEST(StopwatchView, CountersFromTheTarget)
{
    TargetSnapshot t;
    t.cycles = 1234;
    t.cycles2Base = 1000;
    t.frequency = 4000000;
    StopwatchTexts texts = StopwatchValues(t);
    EXPECT_EQ(texts.counter1, "1234     ");
    EXPECT_EQ(texts.counter2, "234");
    EXPECT_EQ(texts.time1, Padded("1 234.00"));
    EXPECT_EQ(texts.time2, Padded("234.00"));

    t.cycleOverflow = true;
    EXPECT_EQ(StopwatchValues(t).counter1, "1234 OFL!");

    // The full 32-bit count, and a base above it (the equipment cleared counter 1 on its own).
    t.cycles = 0xFFFFFFFF;
    t.cycles2Base = 0;
    t.cycleOverflow = false;
    EXPECT_EQ(StopwatchValues(t).counter1, "4294967295     ");
    EXPECT_EQ(StopwatchValues(t).counter2, "4294967295");
    t.cycles = 10;
    t.cycles2Base = 110;
    EXPECT_EQ(StopwatchValues(t).counter2, "-100");
    EXPECT_EQ(StopwatchValues(t).time2, Padded("-100.00"));

    t.frequency = 0;
    texts = StopwatchValues(t);
    EXPECT_EQ(texts.counter1, "10     ");
    EXPECT_EQ(texts.time1, std::nullopt);
    EXPECT_EQ(texts.time2, std::nullopt);
}

}  // namespace
}  // namespace zepa
