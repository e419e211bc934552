#pragma once
// Intel HEX input of the disassembler: data records into a 64K byte image indexed by byte address.

#include <cstdint>
#include <istream>
#include <vector>

namespace zepa {

constexpr std::size_t kDisAsmImageSize = 0x10000;

struct DisAsmHexLoadResult {
    bool ok = true;
    int failedLine = 0;  // 1-based line of the first bad record
};

// A fresh image: every byte 0xFF.
std::vector<uint8_t> BlankDisAsmImage();

// Stores the data records (type "00") of the text into the image. Lines not starting with ":" and other
// record types are skipped; ":00000001FF" ends the reading; the checksum is not checked. A bad digit in
// the count, address or data fails at that line. Bytes beyond the 64K image are dropped.
DisAsmHexLoadResult LoadDisAsmHex(std::istream& in, std::vector<uint8_t>& image);

}  // namespace zepa
