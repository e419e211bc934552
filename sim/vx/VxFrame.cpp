/*
 * Decodes the frames the box has shifted in, reading every field back from the tail of the 64-bit
 * register so that bits shifted in before the frame are ignored. Latch frames are split by their
 * last two bits, and handshake frames need bits 1 and 2 set and use frameBits to size the value.
 */
#include "sim/vx/VxFrame.h"

namespace zepa::sim {

namespace {

constexpr uint64_t Field(uint64_t shift, int tail, int width, int before = 0)
{
    // `before`: further bits between this field and the tail (later fields of the same frame).
    const int low = 64 - tail - before - width;
    return (shift >> low) & ((uint64_t(1) << width) - 1);
}

constexpr bool Bit(uint64_t shift, int fromEnd) { return (shift >> (63 - fromEnd)) & 1; }

}  // namespace

VxFrame DecodeLatchFrame(uint64_t shift, const VxFrameWidths& widths)
{
    VxFrame f;
    const bool last = Bit(shift, 0);
    const bool previous = Bit(shift, 1);
    if (previous && last) {
        f.kind = VxFrameKind::ControlWrite;
        f.address = uint16_t(Field(shift, 2, kVxControlAddressBits));
        // Widths outside 1..16 fall back to one bit, so the mask shift stays in range and the
        // value fits uint16_t.
        int width = widths.controlWidth ? widths.controlWidth(f.address) : 1;
        if (width < 1 || width > 16) width = 1;
        f.value = uint16_t(Field(shift, 2, width, kVxControlAddressBits));
    } else if (previous && !last) {
        f.kind = VxFrameKind::StatusRead;
        f.address = uint16_t(Field(shift, 2, kVxStatusAddressBits));
    } else {
        const bool trace = Bit(shift, 2);
        const int bits = trace ? kVxTraceAddressBits : widths.programAddressBits;
        if (bits < 1 || bits > 16) return f;
        f.address = uint16_t(Field(shift, 3, bits));
        if (last) {
            f.kind = trace ? VxFrameKind::TraceWrite : VxFrameKind::ProgramWrite;
            f.value = uint16_t(Field(shift, 3, kVxWordBits, bits));
        } else {
            f.kind = trace ? VxFrameKind::TraceRead : VxFrameKind::ProgramRead;
        }
    }
    return f;
}

VxFrame DecodeHandshakeFrame(uint64_t shift, int frameBits)
{
    VxFrame f;
    if (!Bit(shift, 1) || !Bit(shift, 2)) return f;
    f.address = uint16_t(Field(shift, 3, kVxDebugAddressBits));
    if (!Bit(shift, 0)) {
        f.kind = VxFrameKind::DebugRead;
    } else if (frameBits >= (kVxDataWriteBits + kVxWordWriteBits) / 2) {
        f.kind = VxFrameKind::WordWrite;
        const uint64_t low = Field(shift, 3, 8, kVxDebugAddressBits);
        // The high byte lies 8 bits further from the tail, so it was clocked in before the low
        // byte.
        const uint64_t high = Field(shift, 3, 8, kVxDebugAddressBits + 8);
        f.value = uint16_t((high << 8) | low);
    } else {
        f.kind = VxFrameKind::DataWrite;
        f.value = uint16_t(Field(shift, 3, 8, kVxDebugAddressBits));
    }
    return f;
}

}  // namespace zepa::sim
