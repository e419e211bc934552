/*
 * Checks how a local calendar time is packed into a 32-bit DOS date-and-time value, and how that
 * value is read from a file's modification time. Local builds the std::tm inputs, and a missing
 * path or a directory yields kNoFileTime.
 */
#include "core/platform/FileTime.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace zepa {
namespace {

std::tm Local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies, so Local always means
    // wall-clock time.
    t.tm_isdst = -1;
    return t;
}

TEST(DosFileTime, PacksDateAboveTime)
{
    struct Case {
        std::tm time;
        uint32_t packed;
    };
    // Worked case: 2008-06-27 13:45:30 packs the date 28<<9 | 6<<5 | 27 = 0x38DB above the time
    // 13<<11 | 45<<5 | 30/2 = 0x6DAF. At 31 seconds the halving also gives 15. Years outside the
    // range clamp to 1980-01-01 or to 0xFF9FBF7D, which is 2107-12-31 23:59:58.
    const Case cases[] = {
        {Local(1980, 1, 1, 0, 0, 0), 0x00210000},
        {Local(2008, 6, 27, 13, 45, 30), 0x38DB6DAF},
        {Local(2008, 6, 27, 13, 45, 31), 0x38DB6DAF},  // two-second resolution
        {Local(2024, 12, 31, 23, 59, 58), 0x599FBF7D},
        {Local(1979, 12, 31, 23, 59, 59), 0x00210000},  // before the epoch of the format
        {Local(2108, 1, 1, 0, 0, 0), 0xFF9FBF7D},        // after its end
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(PackDosDateTime(c.time)), c.packed) << std::hex << c.packed;
}

TEST(DosFileTime, OfAFileIsItsLocalModificationTime)
{
    test::TempDir dir;
    const std::string path = dir.File("Example.COD");
    test::WriteFile(path, "x");
    std::tm when = Local(2008, 6, 27, 13, 45, 30);
    const std::time_t seconds = std::mktime(&when);
    // Both the access and the modification time are set from mktime's local reading, so a match
    // shows that DosFileTime packs local time, not UTC.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(static_cast<uint32_t>(DosFileTime(path)), 0x38DB6DAFu);
}

TEST(DosFileTime, MissingFileOrDirectoryIsMinusOne)
{
    test::TempDir dir;
    EXPECT_EQ(DosFileTime(dir.File("missing.asm")), kNoFileTime);
    EXPECT_EQ(DosFileTime(dir.Path()), kNoFileTime);
    EXPECT_EQ(kNoFileTime, -1);
}

}  // namespace
}  // namespace zepa
