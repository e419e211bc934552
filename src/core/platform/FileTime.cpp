/*
 * Converts a broken-down local time or a file's modification time into the packed 32-bit DOS
 * date/time form. Years outside 1980..2107 are clamped to the ends of the range.
 */
#include "core/platform/FileTime.h"

#include <sys/stat.h>

namespace zepa {

int32_t PackDosDateTime(const std::tm& local)
{
    const int year = local.tm_year + 1900;
    // Year 0, month 1, day 1 in the date half; the time half is zero.
    if (year < 1980) return (1 << 5 | 1) << 16;  // 1980-01-01 00:00:00
    if (year > 2107) return static_cast<int32_t>(0xFF9FBF7Du);  // 2107-12-31 23:59:58
    // Example: 2024-03-15 gives 44<<9 | 3<<5 | 15 = 0x586F.
    const uint32_t date = static_cast<uint32_t>(year - 1980) << 9 | static_cast<uint32_t>(local.tm_mon + 1) << 5 |
                          static_cast<uint32_t>(local.tm_mday);
    // 14:30:45 gives 14<<11 | 30<<5 | 22 = 0x73D6, so the packed value is 0x586F73D6. A leap
    // second of 60 is clamped to 59 before halving. From 2044 on bit 31 is set and the int32 is
    // negative. It still cannot equal kNoFileTime for a valid tm, since a month field of 15 never
    // arises.
    const uint32_t time = static_cast<uint32_t>(local.tm_hour) << 11 | static_cast<uint32_t>(local.tm_min) << 5 |
                          static_cast<uint32_t>(local.tm_sec > 59 ? 59 : local.tm_sec) / 2;
    return static_cast<int32_t>(date << 16 | time);
}

int32_t DosFileTime(const std::string& path)
{
    struct stat st {};
    // stat follows links. Directories and other non-regular files count as absent, just like a
    // failed stat.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kNoFileTime;
    std::tm local{};
    const std::time_t seconds = st.st_mtime;
    // localtime_r applies the process's time zone, so the same file can pack differently under
    // another TZ setting.
    if (!::localtime_r(&seconds, &local)) return kNoFileTime;
    return PackDosDateTime(local);
}

}  // namespace zepa
