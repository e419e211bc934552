// Timer 1 and timer 2 against the data sheets and against gpsim, which simulates them on the
// 16F628, 16F877 and 12F675 (timer 1 only there).

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace zepa::sim::test {
namespace {

constexpr uint16_t kPir1 = 0x0C, kTmr1L = 0x0E, kTmr1H = 0x0F, kT1con = 0x10, kTmr2 = 0x11, kT2con = 0x12,
                   kPr2 = 0x92;

struct Part {
    const char* ours;
    const char* gpasm;
    const char* config;
    bool timer2;
};

const std::vector<Part> kParts = {
    {"16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF & _PWRTE_ON", true},
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF & _PWRTE_ON", true},
    {"12F675", "12f675", "_WDT_OFF & _XT_OSC & _MCLRE_ON & _PWRTE_ON", false},
};

// Reads of both timers while they run, the cycles their flags take, an interrupt from each.
const char* kTimerProgram = R"(
        cblock 0x20
        r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, isrc1, isrc2, wsave, ssave
        endc
        org 0
        goto main
        org 4
isr     movwf wsave
        swapf STATUS,w
        movwf ssave
        bcf STATUS,RP0
        btfss PIR1,TMR1IF
        goto isr2
        bcf PIR1,TMR1IF
        incf isrc1,f
isr2
#ifdef HAS_T2
        btfss PIR1,TMR2IF
        goto isrx
        bcf PIR1,TMR2IF
        incf isrc2,f
#endif
isrx    swapf ssave,w
        movwf STATUS
        swapf wsave,f
        swapf wsave,w
        retfie

main    clrf TMR1L
        movlw 0xFF
        movwf TMR1H         ; 0xFF00: 512 cycles to the overflow at 1:2
        movlw 0x11          ; 1:2, TMR1ON
        movwf T1CON
        nop
        movf TMR1L,w
        movwf r0
wait1   btfss PIR1,TMR1IF
        goto wait1
        movf TMR1L,w
        movwf r1
        movf TMR1H,w
        movwf r2
        bcf PIR1,TMR1IF
        movlw 0x30          ; stop it, 1:8
        movwf T1CON
        movf TMR1L,w
        movwf r3
#ifdef HAS_T2
        bsf STATUS,RP0
        movlw 0x0F
        movwf PR2
        bcf STATUS,RP0
        clrf TMR2
        movlw 0x1D          ; postscaler 1:4, TMR2ON, prescaler 1:4
        movwf T2CON
        movf TMR2,w
        movwf r4
wait2   btfss PIR1,TMR2IF
        goto wait2
        movf TMR2,w
        movwf r5
        bcf PIR1,TMR2IF
wait3   btfss PIR1,TMR2IF
        goto wait3
        movf TMR2,w
        movwf r6
        bsf STATUS,RP0
        movlw 0x05          ; PR2 below TMR2: it runs to 0xFF and round again
        movwf PR2
        bcf STATUS,RP0
        movlw 0x20
        movwf TMR2
        movlw 0x04          ; 1:1, 1:1
        movwf T2CON
        bcf PIR1,TMR2IF
wait4   btfss PIR1,TMR2IF
        goto wait4
        movf TMR2,w
        movwf r7
#endif
        ; interrupts: timer 1 from 0xFFF0 at 1:1, timer 2 at 1:16 with PR2 = 0xFF
intpart bsf STATUS,RP0
        bsf PIE1,TMR1IE
#ifdef HAS_T2
        bsf PIE1,TMR2IE
        movlw 0xFF
        movwf PR2
#endif
        bcf STATUS,RP0
        clrf PIR1
        movlw 0xF0
        movwf TMR1L
        movlw 0xFF
        movwf TMR1H
        movlw 0x01
        movwf T1CON
#ifdef HAS_T2
        clrf TMR2
        movlw 0x06          ; prescaler 1:16, 1:1: a flag every 4096 cycles
        movwf T2CON
#endif
        movlw 0xC0
        movwf INTCON        ; GIE, PEIE
        clrf r8
loop    incf r8,f
        btfss r8,7
        goto loop
        bcf INTCON,GIE
        movf TMR1L,w
        movwf r9
done    goto done
)";

std::string Program(const Part& p) {
    return std::string(p.timer2 ? "#define HAS_T2\n" : "") + kTimerProgram;
}

TEST(PicTimer12, DataSheetValues16F628) {
    auto l = Build("16F628", "16f628", kParts[0].config, Program(kParts[0]));
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 100000));
    EXPECT_EQ(c.ReadRegister(0x22), 0x00);  // r2: TMR1H after the overflow wrapped to 0
    EXPECT_EQ(c.ReadRegister(0x26) , c.ReadRegister(0x25));  // r6 == r5: the same phase, 4 matches later
    EXPECT_LE(c.ReadRegister(0x25), 0x0F);  // never above PR2
    EXPECT_LE(c.ReadRegister(0x27), 0x05);  // r7: reset after the wrap past PR2
    EXPECT_EQ(c.ReadRegister(0x2A), 1);      // one timer 1 interrupt (0xFFF0 at 1:1)
    EXPECT_EQ(c.ReadRegister(kT1con), 0x01);
}

// The timer 2 flag comes every (PR2 + 1) x prescaler x postscaler cycles.
TEST(PicTimer12, Timer2PeriodFromPr2AndScalers) {
    struct Row {
        uint8_t t2con;
        uint8_t pr2;
        uint64_t period;
    };
    for (const Row& row : {Row{0x04, 0x09, 10}, Row{0x05, 0x09, 40}, Row{0x06, 0x09, 160}, Row{0x0C, 0x09, 20},
                           Row{0x7F, 0xFF, 256 * 16 * 16}}) {
        SCOPED_TRACE(row.t2con);
        auto c = MakeCore("16F877");
        c->WriteRegister(kPr2, row.pr2);
        c->WriteRegister(kT2con, row.t2con);
        c->Run(1);
        c->WriteRegister(kPir1, 0);
        uint64_t first = 0;
        uint64_t at = c->Cycles();
        for (int n = 0; n < 3; ++n) {
            while (!(c->ReadRegister(kPir1) & 0x02)) c->Step();
            if (n) {
                EXPECT_EQ(c->Cycles() - at, row.period);
            }
            at = c->Cycles();
            if (!n) first = at;
            c->WriteRegister(kPir1, 0);
        }
        EXPECT_GT(first, 0u);
    }
}

// Timer 1 on its 32.768 kHz oscillator, not synchronised, counts on in sleep and its overflow
// wakes the core: the classic one-second tick (0x8000 counts) on a 4 MHz part.
TEST(PicTimer12, OscillatorCountsInSleepAndWakes) {
    auto l = Build("16F628", "16f628", kParts[0].config, R"(
        org 0
        bsf STATUS,RP0
        bsf PIE1,TMR1IE
        bcf STATUS,RP0
        bsf INTCON,PEIE
        clrf TMR1L
        movlw 0x80
        movwf TMR1H
        movlw 0x0F          ; T1OSCEN, not synchronised, external clock, TMR1ON
        movwf T1CON
        sleep
        incf 0x20,f
done    goto done
)");
    auto& c = *l.core;
    c.Run(100);
    ASSERT_TRUE(c.Sleeping());
    c.Run(990000);
    EXPECT_TRUE(c.Sleeping());
    ASSERT_TRUE(RunToDone(c, l.program, 20000));
    // 0x8000 ticks of 32768 Hz are one second: 1,000,000 instruction cycles at 4 MHz.
    EXPECT_NEAR(static_cast<double>(c.Cycles()), 1000000.0, 20.0);
    EXPECT_EQ(c.ReadRegister(0x20), 1);
}

// Timer 1 counting rising edges on T1CKI (RB6 on the 16F628, GP5 on the 12F675).
TEST(PicTimer12, ExternalClockCountsRisingEdges) {
    for (const auto& [part, port, bit] : {std::tuple{"16F628", "B", 6}, std::tuple{"12F675", "GPIO", 5}}) {
        SCOPED_TRACE(part);
        auto c = MakeCore(part);
        c->WriteRegister(kT1con, 0x07);  // external clock, not synchronised, on
        const int p = c->FindPort(port);
        for (int i = 0; i < 5; ++i) {
            c->SetPinInput(p, bit, true);
            c->Run(3);
            c->SetPinInput(p, bit, false);
            c->Run(3);
        }
        EXPECT_EQ(c->ReadRegister(kTmr1L), 5);
        EXPECT_EQ(c->ReadRegister(kTmr1H), 0);
    }
}

// The 12F675's gate: with TMR1GE set the timer counts only while T1G (GP4) is low.
TEST(PicTimer12, GateHoldsTimer1WhileT1gIsHigh) {
    auto c = MakeCore("12F675");
    c->WriteRegister(0x9F, 0x00);  // ANSEL: GP4 digital
    const int p = c->FindPort("GPIO");
    c->SetPinInput(p, 4, true);
    c->WriteRegister(kT1con, 0x41);  // TMR1GE, internal clock, on
    c->Run(100);
    EXPECT_EQ(c->ReadRegister(kTmr1L), 0);
    c->SetPinInput(p, 4, false);
    c->Run(100);
    const uint8_t counted = c->ReadRegister(kTmr1L);
    EXPECT_GE(counted, 99);
    EXPECT_LE(counted, 101);
}

// The same program in gpsim: up to "intpart" the reads, flags and cycles agree exactly; after the
// interrupts the counts of interrupts and the timers' registers agree, and the cycles within the
// interrupt entry's slack (gpsim's entry differs by a cycle between its processor models).
// Known gpsim fault: after PR2 is written below TMR2, gpsim's timer 2 misses the match once TMR2
// has rolled over from FFh, and counts on past PR2; the data sheets reset it at the match (r7 is
// checked against them in DataSheetValues16F628 instead).
TEST(PicTimer12, AgreesWithGpsim) {
    if (!ToolAvailable("gpsim")) GTEST_SKIP() << "gpsim not installed";
    constexpr uint16_t kR9 = 0x29;
    for (const Part& p : kParts) {
        SCOPED_TRACE(p.ours);
        auto l = Build(p.ours, p.gpasm, p.config, Program(p));
        auto& c = *l.core;
        c.RunTo(l.program.Address("intpart"), 200000);
        ASSERT_EQ(c.Pc(), l.program.Address("intpart"));
        GpsimResult mid = RunGpsim(l.program, "intpart", 200000);
        ASSERT_TRUE(mid.ok) << mid.log;
        EXPECT_EQ(c.Cycles(), mid.cycles);
        std::vector<uint16_t> regs = {kPir1, kTmr1L, kTmr1H, kT1con};
        for (uint16_t a = 0x20; a <= 0x26; ++a) regs.push_back(a);
        if (p.timer2) {
            regs.insert(regs.end(), {kTmr2, kT2con, kPr2});
            // PR2 below TMR2: see above. TMR2 and the flags depend on it until the next write.
            regs.erase(std::remove(regs.begin(), regs.end(), kTmr2), regs.end());
            regs.erase(std::remove(regs.begin(), regs.end(), kPir1), regs.end());
        }
        for (uint16_t a : regs) EXPECT_EQ(c.ReadRegister(a), mid.ram[a]) << "register 0x" << std::hex << a;

        ASSERT_TRUE(RunToDone(c, l.program, 200000));
        GpsimResult g = RunGpsim(l.program, "done", 200000);
        ASSERT_TRUE(g.ok) << g.log;
        const uint64_t entrySlack = 2;
        EXPECT_LE(std::max(c.Cycles(), g.cycles) - std::min(c.Cycles(), g.cycles), entrySlack);
        EXPECT_LE(std::abs(int{c.ReadRegister(kR9)} - int{g.ram[kR9]}), int{entrySlack});
        for (uint16_t a : {kTmr1H, kT1con, uint16_t{0x2A}, uint16_t{0x2B}})
            EXPECT_EQ(c.ReadRegister(a), g.ram[a]) << "register 0x" << std::hex << a;
    }
}

}  // namespace
}  // namespace zepa::sim::test
