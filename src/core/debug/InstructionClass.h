#pragma once
// What the step commands need to know of an instruction word: whether it calls a subroutine or
// returns from one. 14-bit cores (families 1, 4, 5) and 12-bit cores (families 2, 3) differ; a processor
// without parameters (family 0) has neither.

#include <cstdint>

namespace zepa {

// RETURN, RETFIE or RETLW.
bool IsReturnInstruction(uint16_t word, uint8_t coreFamily);
// CALL.
bool IsCallInstruction(uint16_t word, uint8_t coreFamily);
// A single step from `from` (instruction `word`) that ended at `to` was the entry of an interrupt: the
// 14-bit cores' vector, reached neither by the instruction's own flow (next, skip, its jump target,
// a return or a write to PCL) nor on a 12-bit core, which has no interrupts.
bool IsInterruptEntry(uint16_t from, uint16_t word, uint16_t to, uint8_t coreFamily, uint16_t programMask);

}  // namespace zepa
