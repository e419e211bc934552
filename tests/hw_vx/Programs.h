#pragma once
// Test programs for the emulators, assembled with gpasm at test time. Both have the same layout:
//   0 clrf count / 1 loop: incf count / 2 movf count,w / 3 call sub / 4 goto loop / 5 sub: nop / 6 return
// with EEPROM bytes 1, 2, 3.

#include <cstdint>

namespace zepa::test {

constexpr uint16_t kCountRegister = 0x20;
constexpr int kLoopFirst = 1;       // trace requests over the loop body
constexpr int kLoopLast = 4;
constexpr uint16_t kCallAddress = 3;
constexpr uint16_t kSubAddress = 5;
constexpr uint16_t kBreakAddress = 6;  // the return

inline constexpr const char* kProgram628 = R"(
    list p=16f628
    #include <p16f628.inc>
    __config _XT_OSC & _WDT_OFF & _PWRTE_ON & _LVP_OFF
count equ 0x20
    org 0
    clrf count
loop:
    incf count, f
    movf count, w
    call sub
    goto loop
sub:
    nop
    return
    org 0x2100
    de 1, 2, 3
    end
)";

inline constexpr const char* kProgram84A = R"(
    list p=16f84a
    #include <p16f84a.inc>
    __config _XT_OSC & _WDT_OFF & _PWRTE_ON
count equ 0x20
    org 0
    clrf count
loop:
    incf count, f
    movf count, w
    call sub
    goto loop
sub:
    nop
    return
    org 0x2100
    de 1, 2, 3
    end
)";

}  // namespace zepa::test
