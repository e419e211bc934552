// Rules of the data sheets that a plain instruction-set model gets wrong: STATUS as the destination
// of an instruction that affects the flags, and SLEEP with an enabled interrupt flag already set.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepa::sim::test {
namespace {

// "If the STATUS register is the destination for an instruction that affects the Z, DC or C bits,
// then the write to these three bits is disabled. These bits are set or cleared according to the
// device logic." The other bits are written from the result; TO and PD are not writable.
// gpsim writes the result's bits into Z, DC and C as well, so it is no oracle here.
struct StatusRow {
    const char* instruction;
    uint8_t w;          // W before the instruction
    uint8_t expected;   // STATUS after it, from STATUS = 0x1B (TO, PD, DC, C set)
};

const std::vector<StatusRow> kStatusRows14 = {
    {"clrf STATUS", 0x00, 0x1F},      // 000u u1uu: only Z by the logic, C and DC kept
    {"incf STATUS,f", 0x00, 0x1B},    // result 0x1C: Z clear by the logic, C and DC kept
    {"decf STATUS,f", 0x00, 0x1B},    // result 0x1A: C stays set although the result's bit 0 is 0
    {"comf STATUS,f", 0x00, 0xFB},    // result 0xE4: IRP, RP1, RP0 set, Z clear, C and DC kept
    {"andwf STATUS,f", 0xE0, 0x1F},   // result 0: Z set, C and DC kept
    {"iorwf STATUS,f", 0x20, 0x3B},   // result 0x3B: RP0 set
    {"xorwf STATUS,f", 0x1B, 0x1F},   // result 0: Z set
    {"rrf STATUS,f", 0x00, 0x9B},     // result 0x8D: IRP set, C from bit 0, Z and DC kept
    {"rlf STATUS,f", 0x00, 0x3A},     // result 0x37: RP0 set, C from bit 7 (0), Z and DC kept
    {"addwf STATUS,f", 0x05, 0x3A},   // result 0x20: RP0 set, C/DC/Z from the addition
    {"swapf STATUS,f", 0x00, 0xB9},   // affects no flag: every writable bit from the result
    {"movwf STATUS", 0x04, 0x1C},     // affects no flag: Z from W
};

std::string StatusProgram(const std::string& instruction, uint8_t w) {
    return "        org 0\n"
           "        movlw 0x03\n"
           "        movwf STATUS        ; DC and C set, Z clear\n"
           "        movlw D'" + std::to_string(w) + "'\n" +
           "        " + instruction + "\n" +
           "done    goto done\n";
}

TEST(PicDataSheetRules, StatusAsDestinationKeepsTheFlagWritesToTheLogic14Bit) {
    for (const StatusRow& row : kStatusRows14) {
        SCOPED_TRACE(row.instruction);
        auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", StatusProgram(row.instruction, row.w));
        ASSERT_TRUE(RunToDone(*l.core, l.program, 100));
        EXPECT_EQ(l.core->ReadRegister(0x03), row.expected);
    }
}

// The 12-bit cores follow the same rule (bits 7..5 are GPWUF, PA0 and an unimplemented bit on the
// 12C508A; the page bit written from a result would move the next GOTO, so only CLRF is used).
TEST(PicDataSheetRules, StatusAsDestinationKeepsTheFlagWritesToTheLogic12Bit) {
    auto l = Build("12C508A", "12c508a", "_WDT_OFF & _IntRC_OSC & _MCLRE_ON", R"(
        org 0
        movlw 0x03
        movwf STATUS        ; DC and C set
        clrf STATUS
done    goto done
)");
    ASSERT_TRUE(RunToDone(*l.core, l.program, 100));
    EXPECT_EQ(l.core->ReadRegister(0x03), 0x1F);  // 000u u1uu
}

// "If the interrupt occurs before the execution of a SLEEP instruction, the SLEEP instruction will
// complete as a NOP. Therefore, the WDT and WDT postscaler will not be cleared, the TO bit will not
// be set and PD bits will not be cleared." The program first lets the watchdog time out (TO = 0),
// then executes SLEEP with T0IE and T0IF set and GIE clear.
TEST(PicDataSheetRules, SleepWithAnEnabledFlagSetIsANop) {
    auto l = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        bsf STATUS,RP0
        movlw 0xC0          ; prescaler to timer 0: the watchdog runs 1:1
        movwf OPTION_REG
        bcf STATUS,RP0
        btfsc STATUS,NOT_TO
        goto wait           ; power-on: wait for the watchdog
        incf 0x0C,f         ; after the time-out: count the passes
        movlw (1<<T0IE)|(1<<T0IF)
        movwf INTCON        ; GIE clear
        sleep
        movf STATUS,w
        movwf 0x0D          ; STATUS right after the SLEEP
wait    goto wait
)");
    auto& c = *l.core;
    std::vector<uint64_t> resets;
    c.SetResetSink([&](ResetCause cause) {
        if (cause == ResetCause::Watchdog) resets.push_back(c.Cycles());
    });
    c.SetWatchdogPeriodCycles(1000);
    c.Run(1500);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_FALSE(c.Sleeping());
    EXPECT_EQ(c.ReadRegister(0x0C), 1);
    EXPECT_EQ(c.ReadRegister(0x0D) & 0x18, 0x08);  // TO still 0, PD still 1
    c.Run(1000);
    // Not cleared by the SLEEP: the next time-out comes one period after the first.
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[1] - resets[0], 1000u);
}

}  // namespace
}  // namespace zepa::sim::test
