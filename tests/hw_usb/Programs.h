#pragma once
// Test programs for the VXUSB, assembled with gpasm at test time. Both have the same layout:
//   0 clrf count / 1 loop: incf count / 2 movf count,w / 3 call sub / 4 goto loop / 5 sub: nop / 6 return
// with EEPROM bytes 1, 2, 3. The 16F628 has 11 program address bits (the unit's fast program write),
// the 16F84A 10 (the write frame bit by bit).

#include <cstdint>

namespace zepa::test {

constexpr uint16_t kCountRegister = 0x20;
constexpr int kLoopFirst = 1;
constexpr int kLoopLast = 4;
constexpr uint16_t kCallAddress = 3;
constexpr uint16_t kSubAddress = 5;
constexpr uint16_t kBreakAddress = 6;

#define ZEPA_TEST_LOOP_BODY \
    "count equ 0x20\n"      \
    "    org 0\n"           \
    "    clrf count\n"      \
    "loop:\n"               \
    "    incf count, f\n"   \
    "    movf count, w\n"   \
    "    call sub\n"        \
    "    goto loop\n"       \
    "sub:\n"                \
    "    nop\n"             \
    "    return\n"          \
    "    org 0x2100\n"      \
    "    de 1, 2, 3\n"      \
    "    end\n"

inline constexpr const char* kProgram628 =
    "    list p=16f628\n"
    "    #include <p16f628.inc>\n"
    "    __config _XT_OSC & _WDT_OFF & _PWRTE_ON & _LVP_OFF\n" ZEPA_TEST_LOOP_BODY;

inline constexpr const char* kProgram84A =
    "    list p=16f84a\n"
    "    #include <p16f84a.inc>\n"
    "    __config _XT_OSC & _WDT_OFF & _PWRTE_ON\n" ZEPA_TEST_LOOP_BODY;

#undef ZEPA_TEST_LOOP_BODY

}  // namespace zepa::test
