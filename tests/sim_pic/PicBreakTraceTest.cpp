// What the emulator observes: code breaks, register and overflow event breaks, trace records.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace zepa::sim::test {
namespace {

// Each pass from loop to goto loop is six one-cycle instructions and a two-cycle goto, eight
// cycles, so after the clrf at cycle 0 passes start at cycles 1, 9, 17 and 25. Only 0x0C and 0x0D
// are written; 0x0E is only read, through 0x8E.
const char* kCounting = R"(
        org 0
        clrf 0x0C
loop    incf 0x0C,f
        movf 0x0C,w
        movwf 0x0D
        bsf STATUS,RP0
        movf 0x8E,w         ; 0x0E through its bank-1 mirror
        bcf STATUS,RP0
        goto loop
)";

TEST(PicBreaks, CodeBreakStopsBeforeTheInstructionAndResumes) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", kCounting);
    auto& c = *l.core;
    // loop + 1 is the movf 0x0C,w, so a break there stops with the incf done and the movwf to 0x0D
    // not yet run.
    const uint16_t at = static_cast<uint16_t>(l.program.Address("loop") + 1);
    c.SetAttributes(at, AddressAttr::CodePresent | AddressAttr::Break);
    EXPECT_EQ(c.Run(1000), StopReason::Break);
    EXPECT_EQ(c.Pc(), at);
    EXPECT_TRUE(c.LastBreak().code);
    EXPECT_EQ(c.LastBreak().cause, 0);
    EXPECT_EQ(c.ReadRegister(0x0C), 1);
    EXPECT_EQ(c.ReadRegister(0x0D), 0);  // the break address did not run
    EXPECT_EQ(c.Run(1000), StopReason::Break);  // resumes through the break, stops on the next pass
    EXPECT_EQ(c.ReadRegister(0x0C), 2);
    EXPECT_EQ(c.ReadRegister(0x0D), 1);
    c.Step();  // a step passes a code break
    EXPECT_EQ(c.Pc(), at + 1);
    // With Break cleared and CodePresent kept, the run uses all its cycles and LastBreak is no
    // longer active.
    c.SetAttributes(at, AddressAttr::CodePresent);
    EXPECT_EQ(c.Run(1000), StopReason::Cycles);
    EXPECT_FALSE(c.LastBreak().active);
}

TEST(PicBreaks, RegisterEventBreaks) {
    struct Case { uint16_t enables; uint16_t address; uint8_t value; uint8_t mask; uint8_t cause; uint8_t counter; };
    const Case cases[] = {
        {BreakEnable::RegisterWrite, 0x0D, 0, 0xFF, BreakCause::RegisterWrite, 1},
        {BreakEnable::RegisterRead, 0x0C, 0, 0xFF, BreakCause::RegisterRead, 1},    // incf reads first
        {BreakEnable::RegisterRead, 0x8E, 0, 0xFF, BreakCause::RegisterRead, 1},    // watched through a mirror
        {BreakEnable::RegisterValue, 0x0D, 0x05, 0xFF, BreakCause::RegisterValue, 5},
        {BreakEnable::RegisterValue, 0x0D, 0x04, 0x07, BreakCause::RegisterValue, 4},  // under the mask
    };
    // Each case builds a fresh core, so the counter at the stop counts passes: the write and read
    // cases stop in the first pass, and the value cases stop when 0x0D first holds 5, or first has
    // 4 in its low three bits under mask 0x07. A counter of 1 for the read of 0x0C means the stop
    // comes after the incf, and the clrf before the loop does not trigger it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.enables * 1000 + k.address);
        auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", kCounting);
        auto& c = *l.core;
        c.SetEventBreaks({k.enables, k.address, k.value, k.mask});
        EXPECT_EQ(c.Run(10000), StopReason::Break);
        EXPECT_FALSE(c.LastBreak().code);
        EXPECT_EQ(c.LastBreak().cause, k.cause);
        EXPECT_EQ(c.ReadRegister(0x0C), k.counter);
    }
    // Without enables nothing stops, and the watch leaves no trace on the register.
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", kCounting);
    l.core->SetEventBreaks({BreakEnable::RegisterWrite, 0x0D, 0, 0xFF});
    // Setting the enables back to 0 replaces the earlier watch, so the run uses all 1000 cycles.
    l.core->SetEventBreaks({0, 0x0D, 0, 0xFF});
    EXPECT_EQ(l.core->Run(1000), StopReason::Cycles);
}

TEST(PicBreaks, StackOverflowAndUnderflow) {
    auto l = Build("16C54C", "16c54c", "_WDT_OFF & _XT_OSC", R"(
        org 0
        call s1
done    goto done
s1      call s2
        retlw 1
s2      call s3
        retlw 2
s3      retlw 3
)");
    auto& c = *l.core;
    c.SetPc(0);
    c.SetEventBreaks({BreakEnable::Stack, 0, 0, 0xFF});
    EXPECT_EQ(c.Run(100), StopReason::Break);  // third call on two levels
    EXPECT_EQ(c.LastBreak().cause, BreakCause::Stack);
    // The stop leaves the PC already at s3, so the overflowing call has executed.
    EXPECT_EQ(c.Pc(), l.program.Address("s3"));

    // A return with nothing on the stack is the underflow case.
    auto m = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", "        org 0\n        return\n");
    m.core->SetEventBreaks({BreakEnable::Stack, 0, 0, 0xFF});
    EXPECT_EQ(m.core->Run(100), StopReason::Break);
    EXPECT_EQ(m.core->LastBreak().cause, BreakCause::Stack);
}

TEST(PicBreaks, Timer0AndWatchdogOverflow) {
    auto l = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        bsf STATUS,RP0
        movlw 0xC8          ; timer 0 every cycle, watchdog 1:1
        movwf OPTION_REG
        bcf STATUS,RP0
loop    incf 0x0C,f
        goto loop
)");
    auto& c = *l.core;
    c.SetEventBreaks({BreakEnable::Timer0, 0, 0, 0xFF});
    EXPECT_EQ(c.Run(1000), StopReason::Break);
    EXPECT_EQ(c.LastBreak().cause, BreakCause::Timer0);
    // Timer 0 overflows after 256 counts; the bound leaves a few cycles for the set-up
    // instructions before counting starts.
    EXPECT_LE(c.Cycles(), 262u);

    c.SetEventBreaks({BreakEnable::Watchdog, 0, 0, 0xFF});
    EXPECT_EQ(c.Run(100000), StopReason::Break);
    EXPECT_EQ(c.LastBreak().cause, BreakCause::Watchdog);
    EXPECT_GE(c.Cycles(), 18000u);
    EXPECT_NE(c.Pc(), 0);  // stopped where it was instead of resetting
    // TO, bit 4 of STATUS, still reads 1 because the break stopped the core in place of the
    // watchdog reset.
    EXPECT_EQ(c.ReadRegister(0x03) & 0x10, 0x10);
}

TEST(PicBreaks, ExternalBreakOnTheChosenEdge) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", kCounting);
    auto& c = *l.core;
    c.SetEventBreaks({BreakEnable::External | BreakEnable::ExternalFalling, 0, 0, 0xFF});
    c.SetExternalBreakInput(true);  // rising: not the chosen edge
    EXPECT_EQ(c.Run(100), StopReason::Cycles);
    c.SetExternalBreakInput(false);
    EXPECT_EQ(c.Run(100), StopReason::Break);  // noted between runs, reported at once
    EXPECT_EQ(c.LastBreak().cause, BreakCause::External);
    // The falling edge is reported once; with the input left low, the next run finishes its
    // cycles.
    EXPECT_EQ(c.Run(100), StopReason::Cycles);
}

TEST(PicTrace, RecordsOnlyAddressesWithTheTraceAttribute) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", kCounting);
    auto& c = *l.core;
    std::vector<TraceRecord> records;
    c.SetTraceSink([&](const TraceRecord& r) { records.push_back(r); });
    const uint16_t loop = l.program.Address("loop");
    c.SetAttributes(loop, AddressAttr::Trace);
    c.SetAttributes(static_cast<uint16_t>(loop + 6), AddressAttr::Trace);  // goto loop
    // 27 cycles reach the start of the fourth pass at cycle 25: loop records at 1, 9, 17 and 25
    // plus goto records at 7, 15 and 23 make seven.
    c.Run(9 * 3);
    ASSERT_EQ(records.size(), 7u);  // passes start at cycles 1, 9, 17 and 25
    EXPECT_EQ(records[0].address, loop);
    EXPECT_EQ(records[0].nextAddress, loop + 1);
    EXPECT_EQ(records[0].word, c.ProgramWord(loop));
    EXPECT_EQ(records[0].cycle, 1u);
    EXPECT_EQ(records[1].address, loop + 6);
    EXPECT_EQ(records[1].nextAddress, loop);
    EXPECT_EQ(records[1].cycle, 7u);
    EXPECT_EQ(records[2].cycle, 9u);
    // records[3] is the second goto; W then holds what movf read from 0x8E, which is 0x0E in bank
    // 0, a register this program never writes.
    EXPECT_EQ(records[3].w, c.ReadRegister(0x0E));  // W after the goto: what the movf from 0x8E read
}

}  // namespace
}  // namespace zepa::sim::test
