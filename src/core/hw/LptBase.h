#pragma once
// I/O base addresses of the parallel ports LPT1-LPT4 as the system reports them: LPTn is the kernel's
// parportN-1, read from /proc/sys/dev/parport/parportN-1/base-addr, else from its line in
// /proc/ioports. The file system root is a parameter so that tests can give a made-up /proc tree.

#include <array>
#include <cstdint>
#include <string>

namespace zepa {

constexpr int kLptPortCount = 4;
// Entries 1-4 are LPT1-LPT4; 0 and 5-7 are never used and stay 0.
using LptBaseTable = std::array<uint16_t, 8>;

// A parallel port base is a multiple of 4 from 0x100 to 0xFFFC.
constexpr bool IsValidLptBase(int64_t base) { return base >= 0x100 && base <= 0xFFFC && base % 4 == 0; }

// Base of LPTn (n 1-4), or -1 when there is no such port or its base is not valid. `root` ends with "/".
int32_t FindLptBase(int n, const std::string& root = "/");

// Entries 1-4 from FindLptBase, 0 where it found nothing.
LptBaseTable ReadLptBaseTable(const std::string& root = "/");

}  // namespace zepa
