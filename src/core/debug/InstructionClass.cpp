#include "core/debug/InstructionClass.h"

namespace zepa {

namespace {

bool FourteenBit(uint8_t family) { return family == 1 || family == 4 || family == 5; }
bool TwelveBit(uint8_t family) { return family == 2 || family == 3; }

// 14-bit: RETURN 0x0008 and RETFIE 0x0009 differ in bit 0 only; RETLW is 0x34kk..0x37kk.
constexpr uint16_t kReturnMask14 = 0x3FFE;
constexpr uint16_t kReturn14 = 0x0008;
constexpr uint16_t kRetlwMask14 = 0x3C00;
constexpr uint16_t kRetlw14 = 0x3400;
constexpr uint16_t kCallMask14 = 0x3800;
constexpr uint16_t kCall14 = 0x2000;
// 12-bit: RETLW 0x8kk, CALL 0x9kk.
constexpr uint16_t kOpcodeMask12 = 0x0F00;
constexpr uint16_t kRetlw12 = 0x0800;
constexpr uint16_t kCall12 = 0x0900;
// 14-bit GOTO and CALL share bit 13; the target is the low 11 bits.
constexpr uint16_t kJumpBit14 = 0x2000;
constexpr uint16_t kJumpMask14 = 0x3000;
constexpr uint16_t kJumpTarget14 = 0x07FF;
// Byte and bit instructions (bit 13 clear) name a register in the low 7 bits; PCL is register 2.
constexpr uint16_t kFileMask14 = 0x007F;
constexpr uint16_t kPcl = 0x02;
constexpr uint16_t kInterruptVector = 0x0004;

}  // namespace

bool IsReturnInstruction(uint16_t word, uint8_t coreFamily)
{
    if (FourteenBit(coreFamily)) return (word & kReturnMask14) == kReturn14 || (word & kRetlwMask14) == kRetlw14;
    if (TwelveBit(coreFamily)) return (word & kOpcodeMask12) == kRetlw12;
    return false;
}

bool IsCallInstruction(uint16_t word, uint8_t coreFamily)
{
    if (FourteenBit(coreFamily)) return (word & kCallMask14) == kCall14;
    if (TwelveBit(coreFamily)) return (word & kOpcodeMask12) == kCall12;
    return false;
}

bool IsInterruptEntry(uint16_t from, uint16_t word, uint16_t to, uint8_t coreFamily, uint16_t programMask)
{
    if (!FourteenBit(coreFamily) || to != kInterruptVector) return false;
    if (((from + 1) & programMask) == to || ((from + 2) & programMask) == to) return false;
    if (IsReturnInstruction(word, coreFamily)) return false;
    if ((word & kJumpMask14) == kJumpBit14) return (word & kJumpTarget14) != kInterruptVector;
    if ((word & kJumpBit14) != 0) return true;  // literal instructions go on to the next address
    return (word & kFileMask14) != kPcl;
}

}  // namespace zepa
