#pragma once
// File times in the packed DOS form the debug information and the project file store:
// date << 16 | time, with date = (year - 1980) << 9 | month << 5 | day and
// time = hour << 11 | minute << 5 | second / 2, in local time.

#include <cstdint>
#include <ctime>
#include <string>

namespace zepa {

constexpr int32_t kNoFileTime = -1;  // the file does not exist

// Packs a broken-down local time. Times before 1980 give 1980-01-01 00:00:00, times after 2107 the
// last representable second, since the packed form cannot hold them.
int32_t PackDosDateTime(const std::tm& local);

// Packed modification time of a file, kNoFileTime when it is missing.
int32_t DosFileTime(const std::string& path);

}  // namespace zepa
