/*
 * Builds and checks the XICD-TK configuration stream: a four-byte magic, one format byte,
 * pseudo-random filler and a little-endian CRC-32 over all preceding bytes. MakeTornikHwxFile
 * prefixes the identification text and its 0x7F end byte. CheckTornikConfiguration repeats the
 * size, magic, format and CRC tests, so any byte MakeTornikConfiguration produces passes.
 */
#include "sim/tornik/TornikDesign.h"

#include <array>
#include <string_view>

namespace zepa::sim {

namespace {

constexpr std::string_view kMagic = "ZTKC";
constexpr uint8_t kFormat = 1;
// Magic plus format byte.
constexpr std::size_t kHeaderBytes = 5;
constexpr std::size_t kCrcBytes = 4;
constexpr uint8_t kIdEnd = 0x7F;

uint32_t Crc32(std::span<const uint8_t> data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        // Reflected CRC-32: 0u - (crc & 1) is all ones only when the low bit is set, so the
        // polynomial is XORed in just then.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

std::vector<uint8_t> MakeTornikConfiguration()
{
    std::vector<uint8_t> data(kTornikConfigBytes);
    for (std::size_t i = 0; i < kMagic.size(); ++i) data[i] = uint8_t(kMagic[i]);
    data[kMagic.size()] = kFormat;
    // The filler only has to look like a bit stream: a fixed pseudo-random sequence.
    uint32_t x = 0x2F00A5C3u;
    // With 5302 bytes the filler covers indices 5 through 5297.
    for (std::size_t i = kHeaderBytes; i < data.size() - kCrcBytes; ++i) {
        x = x * 1664525u + 1013904223u;
        // Linear congruential step; the top byte of each state is kept.
        data[i] = uint8_t(x >> 24);
    }
    const uint32_t crc = Crc32(std::span(data).first(data.size() - kCrcBytes));
    for (std::size_t i = 0; i < kCrcBytes; ++i) data[data.size() - kCrcBytes + i] = uint8_t(crc >> (8 * i));
    return data;
}

std::vector<uint8_t> MakeTornikHwxFile()
{
    const std::string_view title = kTornikHwxTitle;
    std::vector<uint8_t> file(title.begin(), title.end());
    file.push_back(kIdEnd);
    const std::vector<uint8_t> config = MakeTornikConfiguration();
    file.insert(file.end(), config.begin(), config.end());
    return file;
}

bool CheckTornikConfiguration(std::span<const uint8_t> data)
{
    // Checking the size first keeps the magic, format and CRC reads in range.
    if (data.size() != kTornikConfigBytes) return false;
    if (std::string_view(reinterpret_cast<const char*>(data.data()), kMagic.size()) != kMagic) return false;
    if (data[kMagic.size()] != kFormat) return false;
    uint32_t stored = 0;
    for (std::size_t i = 0; i < kCrcBytes; ++i) stored |= uint32_t(data[data.size() - kCrcBytes + i]) << (8 * i);
    return Crc32(data.first(data.size() - kCrcBytes)) == stored;
}

}  // namespace zepa::sim
