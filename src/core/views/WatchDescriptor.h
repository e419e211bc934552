#pragma once
// What a watch slot's numbers mean. The descriptor packs, one nibble each, the validity (bits 0-3),
// format (12-15), byte order (16-19), size (20-23), type (24-27) and source (28-31); the parameter holds
// the single bit's number, or the bit array's lowest bit (bits 0-3) and width (bits 16-23). Stored
// projects may hold any code, so the fields are kept as numbers and compared with the named codes.

#include "core/settings/ProjectSettings.h"

#include <cstdint>

namespace zepa {

enum class WatchSource { Symbol = 0, Sfr = 1, Extra = 2, Fixed = 3 };
enum class WatchType { Integer = 0, SingleBit = 1, MaskedBits = 2, BitArray = 3 };
enum class WatchFormat { Hex = 0, Binary = 1, Unsigned = 2, Signed = 3, Char = 4 };
enum class WatchOrder { LsbFirst = 0, MsbFirst = 1 };

namespace WatchValidity {
constexpr int Valid = 0xA;
constexpr int Undefined = 0xE;
}  // namespace WatchValidity

// Size codes are the number of bytes less one.
namespace WatchSize {
constexpr int OneByte = 0;
constexpr int TwoBytes = 1;
constexpr int FourBytes = 3;
}  // namespace WatchSize

// Addresses of the data space a watch can name: registers, extra registers and 0x300 + EEPROM byte.
constexpr uint32_t kWatchAddressLimit = 1024;

template <typename E>
constexpr int Code(E value)
{
    return static_cast<int>(value);
}

struct WatchFields {
    int validity = WatchValidity::Valid;
    int format = 0;
    int order = 0;
    int size = 0;
    int type = 0;
    int source = 0;

    bool operator==(const WatchFields&) const = default;
};

WatchFields DecodeWatch(uint32_t descriptor);
// The descriptor of the fields; bits 4-11 are 0.
uint32_t EncodeWatch(const WatchFields& fields);

namespace WatchDescriptorBits {
constexpr uint32_t Validity = 0x0000000F;
constexpr uint32_t Layout = 0x0FFFF000;  // format, byte order, size and type
}  // namespace WatchDescriptorBits

// Parameter fields.
constexpr uint32_t kWatchParameterBits = 0x00FF000F;  // what a slot keeps of the parameter
inline int SingleBitNumber(uint32_t parameter) { return static_cast<int>(parameter & 0x1F); }
inline int BitArrayLowest(uint32_t parameter) { return static_cast<int>(parameter & 0xF); }
inline int BitArrayCount(uint32_t parameter) { return static_cast<int>(parameter >> 16 & 0xFF); }
inline uint32_t BitArrayParameter(int lowest, int count)
{
    return static_cast<uint32_t>(lowest & 0xF) | static_cast<uint32_t>(count & 0xFF) << 16;
}

// Bits a masked bit array or bit array of that size spans: 8 for one byte, 16 for two.
inline int WatchBitWidth(int size) { return size == WatchSize::TwoBytes ? 16 : 8; }

// Bytes a size code covers; 0 for codes that name no size.
inline int WatchByteCount(int size) { return size >= WatchSize::OneByte && size <= WatchSize::FourBytes ? size + 1 : 0; }

}  // namespace zepa
