#pragma once
// The trace record as the trace window reads it from four trace words.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxtest {

struct TraceLine {
    bool marker = false;
    uint32_t cycle = 0;
    uint8_t input = 0;
    uint8_t output = 0;
    int bank = 0;          // bit 4 of w2, or bits 3-4 for the 16C5x
    bool t = false;
    bool c = false;
    uint16_t next = 0;
};

inline TraceLine DecodeTrace(const uint16_t* w, bool wideAddress, bool family3)
{
    TraceLine l;
    l.marker = w[3] & 0x8000;
    l.cycle = uint32_t(((w[3] >> 8) & 0x7F) << 24) | uint32_t((w[2] >> 8) << 16) | uint32_t((w[1] >> 8) << 8) |
              uint32_t(w[0] >> 8);
    l.input = uint8_t(w[0]);
    l.output = uint8_t(w[3]);
    l.bank = family3 ? (w[2] >> 3) & 3 : (w[2] >> 4) & 1;
    l.t = w[2] & 0x20;
    l.c = w[2] & 0x80;
    l.next = uint16_t(((w[2] & (wideAddress ? 7 : 3)) << 8) | (w[1] & 0xFF));
    return l;
}

// The records of a trace read back oldest first, skipping never-written (all zero) records.
inline std::vector<TraceLine> TraceLines(const std::vector<uint16_t>& words, bool wideAddress, bool family3 = false)
{
    std::vector<TraceLine> lines;
    for (std::size_t i = 0; i + 3 < words.size(); i += 4) {
        if (!words[i] && !words[i + 1] && !words[i + 2] && !words[i + 3]) continue;
        lines.push_back(DecodeTrace(&words[i], wideAddress, family3));
    }
    return lines;
}

}  // namespace vxtest
