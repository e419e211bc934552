#pragma once
// The frames of the VX parallel-port protocol, as the box reads them out of its input shift register.
//
// Bits arrive least significant first, field after field, and the newest bit enters the shift
// register at bit 63: a field of width w that ended `tail` bits before the close sits at bits
// 64 - tail - w .. 63 - tail. Frames closed by a latch pulse are told apart by their last two bits,
// frames closed by a handshake by their last three:
//
//   latch      ... address(6) 1 1          control write (value of the register's width before it)
//              ... address(5) 1 0          status read
//              ... address    flag 0 1     program write (flag 1: trace memory)
//              ... address    flag 0 0     program read (flag 0) / trace read (flag 1)
//   handshake  ... address(10) 1 1 1      data write (8-bit value) / word write (high, low byte)
//              ... address(10) 1 1 0      debug read (RdDebug)

#include <cstdint>

namespace zepa::sim {

enum class VxFrameKind : uint8_t {
    Invalid,
    ControlWrite,
    StatusRead,
    ProgramWrite,
    TraceWrite,
    ProgramRead,
    TraceRead,
    DataWrite,
    WordWrite,
    DebugRead,
};

struct VxFrame {
    VxFrameKind kind = VxFrameKind::Invalid;
    uint16_t address = 0;
    uint16_t value = 0;  // written value or word
};

constexpr int kVxStatusAddressBits = 5;
constexpr int kVxControlAddressBits = 6;
constexpr int kVxDebugAddressBits = 10;
constexpr int kVxTraceAddressBits = 10;
constexpr int kVxWordBits = 16;
// Frame bits of a data write and a word write; a handshake frame of at least the midpoint is a word.
constexpr int kVxDataWriteBits = 8 + kVxDebugAddressBits + 3;
constexpr int kVxWordWriteBits = 16 + kVxDebugAddressBits + 3;

// Widths the box knows and the sender must match: the value width of each control register and the
// address width of program frames (the processor's program address bits).
struct VxFrameWidths {
    int programAddressBits = 10;
    int (*controlWidth)(unsigned reg) = nullptr;  // nullptr: every register is one bit wide
};

// A frame closed by a latch pulse.
VxFrame DecodeLatchFrame(uint64_t shift, const VxFrameWidths& widths);

// A frame closed by a handshake; `frameBits` counts the bits clocked in since the last close
// (read cells excluded) and tells a data write from a word write.
VxFrame DecodeHandshakeFrame(uint64_t shift, int frameBits);

}  // namespace zepa::sim
