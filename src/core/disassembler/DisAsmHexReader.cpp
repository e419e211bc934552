/*
 * Reads Intel HEX text line by line into a byte image, taking the count, address, type and data
 * fields at fixed character offsets. Only records of type "00" are stored, at their 16-bit address
 * with no extended addressing. Digit errors stop the reading with the line number, while bytes
 * outside the image are dropped silently.
 */
#include "core/disassembler/DisAsmHexReader.h"

#include <string>

namespace zepa {

namespace {

constexpr const char* kEndRecord = ":00000001FF";
constexpr std::size_t kEndRecordLength = 11;
constexpr std::size_t kCountAt = 1;
constexpr std::size_t kAddressAt = 3;
constexpr std::size_t kTypeAt = 7;
constexpr std::size_t kDataAt = 9;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte written as two hex digits at pos; -1 when a digit is bad or the line ends first.
int ByteAt(const std::string& line, std::size_t pos)
{
    // A line cut off inside a byte also fails, for example when the count promises more data than
    // the line holds.
    if (pos + 2 > line.size())
        return -1;
    const int hi = HexValue(line[pos]);
    const int lo = HexValue(line[pos + 1]);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

}  // namespace

std::vector<uint8_t> BlankDisAsmImage() { return std::vector<uint8_t>(kDisAsmImageSize, 0xFF); }

DisAsmHexLoadResult LoadDisAsmHex(std::istream& in, std::vector<uint8_t>& image)
{
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // A byte order mark of an editor that saves UTF-8 is not part of the first record.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        if (line.empty() || line[0] != ':')
            continue;
        // Only the first 11 characters are compared, so characters after the end record do not
        // prevent the stop.
        if (line.compare(0, kEndRecordLength, kEndRecord) == 0)
            break;
        // A line shorter than 9 characters cannot hold the type field, so it is skipped.
        if (line.size() < kDataAt || line.compare(kTypeAt, 2, "00") != 0)
            continue;

        const int count = ByteAt(line, kCountAt);
        const int addrHi = ByteAt(line, kAddressAt);
        const int addrLo = ByteAt(line, kAddressAt + 2);
        if (count < 0 || addrHi < 0 || addrLo < 0)
            return {false, lineNumber};
        // For example, address bytes 0x42 and 0x00 give byte address 0x4200, the first EEPROM byte
        // of the disassembler image.
        const std::size_t address = static_cast<std::size_t>(addrHi * 256 + addrLo);
        for (int i = 0; i < count; ++i) {
            const int value = ByteAt(line, kDataAt + 2 * static_cast<std::size_t>(i));
            if (value < 0)
                return {false, lineNumber};
            const std::size_t at = address + static_cast<std::size_t>(i);
            // A byte past the image end is dropped, and reading goes on with the rest of the
            // record.
            if (at < image.size())
                image[at] = static_cast<uint8_t>(value);
        }
    }
    // Reaching the end of the text or the end record is a success.
    return {};
}

}  // namespace zepa
