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

}  // namespace zepa
