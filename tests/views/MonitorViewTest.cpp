/*
 * Checks that one monitored byte becomes one table row with its index, name, hex, decimal, binary
 * and character columns, and that MonitorRows pairs each monitored value with the name at the same
 * index.
 */
#include "core/views/MonitorView.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

TEST(MonitorView, RowShowsTheValueFourWays)
{
    struct Case {
        uint8_t value;
        MonitorRow row;
    };
    // The cases cover a printable letter, zero, the last control code, the space and the top byte
    // value, so each edge of the character column is pinned.
    const Case cases[] = {
        {0x41, {"3", "Sensor", "41", "65", "01000001", "A"}},
        {0x00, {"3", "Sensor", "00", "0", "00000000", " "}},
        {0x1F, {"3", "Sensor", "1F", "31", "00011111", " "}},  // control characters show a blank
        {0x20, {"3", "Sensor", "20", "32", "00100000", " "}},
        {0xFF, {"3", "Sensor", "FF", "255", "11111111", "\xFF"}},  // a Windows-1250 character
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorRowOf(3, "Sensor", c.value), c.row) << int(c.value);
}

TEST(MonitorView, EightRowsWithTheirNames)
{
    MonitorNames names;
    MonitorValues values{};
    // Each value 0x30 + i is the digit character of its own index, e.g. i = 7 gives 0x37, 55 and
    // 00110111, shown as "7".
    for (int i = 0; i < kMonitorValues; ++i) {
        names[static_cast<std::size_t>(i)] = "Monitored Value " + std::to_string(i);
        values[static_cast<std::size_t>(i)] = static_cast<uint8_t>(0x30 + i);
    }
    const auto rows = MonitorRows(names, values);
    EXPECT_EQ(rows[0], (MonitorRow{"0", "Monitored Value 0", "30", "48", "00110000", "0"}));
    EXPECT_EQ(rows[7], (MonitorRow{"7", "Monitored Value 7", "37", "55", "00110111", "7"}));
}

}  // namespace
}  // namespace zepa
