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

}  // namespace zepa
