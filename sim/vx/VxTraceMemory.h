#pragma once
// The VX box's trace memory: 1024 words of 16 bits, written four at a time for each executed
// instruction that carries a trace request, at a 10-bit pointer that wraps around. The wrap sets the
// overflow flag.
//
// The four words of a record (w0..w3), as the trace window decodes them:
//   w0  bits 0-7 input byte (pins of the main port)    bits 8-15 cycle bits 0-7
//   w1  bits 0-7 next address bits 0-7                 bits 8-15 cycle bits 8-15
//   w2  bits 0-2 next address bits 8-10                bits 8-15 cycle bits 16-23
//       bits 3-4 data bank (16C5x: FSR bits 6-5; others: bit 4 only, RP0 or FSR bit 5)
//       bit 5 T: the instruction was the trigger-out address    bit 7 C: the carry flag after it
//   w3  bits 0-7 output byte (latch of the main port)  bits 8-14 cycle bits 24-30
//       bit 15 marker: first record after the target was started from a halt

#include <array>
#include <cstdint>

namespace zepa::sim {

struct VxTraceEntry {
    uint32_t cycle = 0;        // stopwatch count before the instruction (31 bits kept)
    uint16_t nextAddress = 0;
    uint8_t input = 0;
    uint8_t output = 0;
    uint8_t bank = 0;          // 0-3
    bool bankIsNumber = false; // 16C5x: both bank bits; otherwise bit 0 of `bank` only
    bool trigger = false;
    bool carry = false;
    bool marker = false;
};

std::array<uint16_t, 4> EncodeTraceEntry(const VxTraceEntry& e);

class VxTraceMemory {
public:
    static constexpr uint16_t kWords = 1024;
    static constexpr uint16_t kPointerMask = kWords - 1;

    void Clear();

    // Stores a record at the pointer. True when the pointer wrapped (the memory overflowed).
    bool Record(const VxTraceEntry& e);

    uint16_t Read(uint16_t address) const { return words_[address & kPointerMask]; }
    void Write(uint16_t address, uint16_t word) { words_[address & kPointerMask] = word; }

    uint16_t Pointer() const { return pointer_; }
    bool Overflow() const { return overflow_; }
    void ClearOverflow() { overflow_ = false; }

private:
    std::array<uint16_t, kWords> words_{};
    uint16_t pointer_ = 0;
    bool overflow_ = false;
};

}  // namespace zepa::sim
