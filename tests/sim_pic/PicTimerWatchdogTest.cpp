// Timer 0 and its prescaler, the watchdog, sleep and the reset values, against the data sheets.

#include "PicTestTools.h"

#include <gtest/gtest.h>

namespace zepa::sim::test {
namespace {

// With the prescaler on timer 0, TMR0 counts once per 2^(PS+1) cycles.
TEST(PicTimer0, PrescalerRatios) {
    for (int ps = 0; ps < 8; ++ps) {
        SCOPED_TRACE(ps);
        auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC",
                       "        org 0\n        bsf STATUS,RP0\n        movlw D'" + std::to_string(0xC0 | ps) + "'" +
                           "\n        movwf OPTION_REG\n        bcf STATUS,RP0\nstart   clrf TMR0\ndone    goto done\n");
        auto& c = *l.core;
        c.RunTo(l.program.Address("start"), 100);
        const uint64_t written = c.Cycles();
        c.Step();
        const uint64_t ratio = 2ull << ps;
        // Counting resumes three cycles after the write (write cycle and two inhibited ones).
        for (uint64_t span : {5 * ratio, 3 * ratio + 1, 7 * ratio}) {
            c.Run(span);
            EXPECT_EQ(c.ReadRegister(0x01), static_cast<uint8_t>((c.Cycles() - written - 3) / ratio));
        }
    }
}

// The three instructions after a write to TMR0 read the written value (data sheet timing diagram).
TEST(PicTimer0, WriteInhibitsTwoCycles) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        bsf STATUS,RP0
        movlw 0xC8          ; prescaler on the watchdog: TMR0 counts every cycle
        movwf OPTION_REG
        bcf STATUS,RP0
        movlw 0x40
        movwf TMR0
        movf TMR0,w
        movwf 0x0C
        movf TMR0,w
        movwf 0x0D
        movf TMR0,w
        movwf 0x0E
done    goto done
)");
    ASSERT_TRUE(RunToDone(*l.core, l.program, 100));
    EXPECT_EQ(l.core->ReadRegister(0x0C), 0x40);  // read in the cycle after the write
    EXPECT_EQ(l.core->ReadRegister(0x0D), 0x40);  // third cycle after it: still the written value
    EXPECT_EQ(l.core->ReadRegister(0x0E), 0x42);  // counting since the third cycle
}

// T0CKI: rising edges count with T0SE = 0, falling edges with T0SE = 1, through the prescaler.
TEST(PicTimer0, ExternalClockEdges) {
    struct Case { const char* proc; const char* gpasm; const char* config; uint8_t option; int edges; uint8_t expect; };
    const Case cases[] = {
        {"16F84A", "16f84a", "_WDT_OFF & _XT_OSC", 0xE8, 5, 5},   // rising edges, no prescaler
        {"16F84A", "16f84a", "_WDT_OFF & _XT_OSC", 0xF8, 5, 5},   // falling edges
        {"16F84A", "16f84a", "_WDT_OFF & _XT_OSC", 0xE0, 6, 3},   // 1:2
        {"16C54C", "16c54c", "_WDT_OFF & _XT_OSC", 0x28, 4, 4},   // dedicated T0CKI pin
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.proc) + " option " + std::to_string(k.option));
        auto l = Build(k.proc, k.gpasm, k.config, "        org 0\ndone    goto done\n");
        auto& c = *l.core;
        c.WriteRegister(0x81, k.option);
        c.WriteRegister(0x01, 0);
        c.SetPrescaler(0);
        bool falling = k.option & 0x10;
        c.SetT0ckiInput(falling);
        for (int i = 0; i < k.edges; ++i) {
            c.SetT0ckiInput(!falling);
            c.SetT0ckiInput(falling);
        }
        c.Run(50);  // the instruction clock does not count
        EXPECT_EQ(c.ReadRegister(0x01), k.expect);
    }
}

TEST(PicTimer0, OverflowSetsT0ifAndInterrupts) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        goto start
        org 4
        incf 0x0C,f
        bcf INTCON,T0IF
        retfie
start   bsf STATUS,RP0
        movlw 0xC8
        movwf OPTION_REG
        bcf STATUS,RP0
        movlw 0xA0
        movwf INTCON
done    goto done
)");
    auto& c = *l.core;
    c.Run(256 * 10 + 20);
    EXPECT_EQ(c.ReadRegister(0x0C), 10);
}

// ---- Watchdog, sleep, resets -------------------------------------------------------------------

TEST(PicWatchdog, TimeoutResetsWithToClear) {
    auto l = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        incf 0x0C,f
done    goto done
)");
    auto& c = *l.core;
    EXPECT_EQ(c.WatchdogBaseCycles(), 18000u);  // 18 ms at 4 MHz
    EXPECT_EQ(c.ReadRegister(0x81), 0xFF);      // powers up with the prescaler on the watchdog, 1:128
    c.WriteRegister(0x81, 0xC0);                // prescaler to timer 0: the watchdog runs 1:1
    c.Run(17990);
    EXPECT_EQ(c.ReadRegister(0x0C), 1);
    c.Run(20);
    EXPECT_EQ(c.Pc(), 1);  // reset at 18000 and ran the first instruction again
    EXPECT_EQ(c.ReadRegister(0x0C), 2);  // registers keep their contents
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x08);  // TO = 0, PD = 1
}

TEST(PicWatchdog, PrescalerStretchesPeriodAndClrwdtRestarts) {
    auto l = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        bsf STATUS,RP0
        movlw 0xCA          ; prescaler 1:4 on the watchdog
        movwf OPTION_REG
        bcf STATUS,RP0
loop    clrwdt
        decfsz 0x0C,f
        goto loop
        incf 0x0D,f
        goto loop
)");
    auto& c = *l.core;
    c.Run(500000);
    EXPECT_GT(c.ReadRegister(0x0D), 0);
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x18);  // never timed out

    auto m = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        incf 0x0C,f
        bsf STATUS,RP0
        movlw 0xCA
        movwf OPTION_REG
        bcf STATUS,RP0
done    goto done
)");
    m.core->Run(71000);
    EXPECT_EQ(m.core->ReadRegister(0x0C), 1);
    m.core->Run(2000);
    EXPECT_EQ(m.core->ReadRegister(0x0C), 2);  // 4 x 18000 cycles
}

TEST(PicWatchdog, SleepWakesOnTimeout14BitAndResets12Bit) {
    auto l = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        sleep
        incf 0x0C,f
done    goto done
)");
    auto& c = *l.core;
    c.WriteRegister(0x81, 0xC0);
    c.Step();
    EXPECT_TRUE(c.Sleeping());
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x10);  // TO = 1, PD = 0
    c.Run(17000);
    EXPECT_TRUE(c.Sleeping());
    c.Run(2000);
    EXPECT_FALSE(c.Sleeping());
    EXPECT_EQ(c.ReadRegister(0x0C), 1);            // went on after SLEEP
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x00);  // TO = 0, PD = 0

    auto m = Build("12C508A", "12c508a", "_WDT_ON & _IntRC_OSC", R"(
        org 0
        incf 0x10,f
        sleep
        incf 0x11,f
done    goto done
)");
    auto& k = *m.core;
    k.SetPc(0);
    k.Run(10);
    EXPECT_TRUE(k.Sleeping());
    k.Step();  // asleep, a step waits for the timeout
    EXPECT_FALSE(k.Sleeping());
    EXPECT_EQ(k.Pc(), 0x1FF);
    EXPECT_EQ(k.ReadRegister(0x11), 0);            // a 12-bit core wakes through reset
    EXPECT_EQ(k.ReadRegister(0x10), 1);
    EXPECT_EQ(k.ReadRegister(0x03) & 0x18, 0x00);  // TO = 0, PD = 0
}

TEST(PicReset, ToPdAfterEachKindOfReset) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        sleep
done    goto done
)");
    auto& c = *l.core;
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x18);     // power-on: TO = PD = 1
    EXPECT_EQ(c.ReadRegister(0x8E) & 0x03, 0x01);     // PCON: POR = 0
    c.WriteRegister(0x8E, 0x0B);
    c.Step();
    c.Reset(ResetKind::Mclr);                          // -MCLR during sleep
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x10);
    EXPECT_EQ(c.ReadRegister(0x8E) & 0x03, 0x03);     // PCON unchanged
    c.Reset(ResetKind::Mclr);                          // -MCLR in normal operation: unchanged
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x10);
    c.Reset(ResetKind::BrownOut);
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x18);
    EXPECT_EQ(c.ReadRegister(0x8E) & 0x03, 0x02);     // BOR = 0
}

TEST(PicReset, RegisterValuesAfterPowerOnAndMclr) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    auto& c = *l.core;
    EXPECT_EQ(c.ReadRegister(0x81), 0xFF);  // OPTION
    EXPECT_EQ(c.ReadRegister(0x85), 0x1F);  // TRISA
    EXPECT_EQ(c.ReadRegister(0x86), 0xFF);  // TRISB
    EXPECT_EQ(c.ReadRegister(0x0C), 0x00);  // general-purpose registers power up clear
    c.WriteRegister(0x0C, 0x5A);
    c.WriteRegister(0x81, 0x00);
    c.WriteRegister(0x86, 0x00);
    c.WriteRegister(0x0A, 0x03);
    c.SetPc(0x10);
    c.Reset(ResetKind::Mclr);
    EXPECT_EQ(c.Pc(), 0);
    EXPECT_EQ(c.ReadRegister(0x0C), 0x5A);  // kept
    EXPECT_EQ(c.ReadRegister(0x81), 0xFF);
    EXPECT_EQ(c.ReadRegister(0x86), 0xFF);
    EXPECT_EQ(c.ReadRegister(0x0A), 0x00);

    c.SetRandomPowerOnRam(true, 7);
    c.Reset(ResetKind::PowerOn);
    int nonZero = 0;
    for (uint16_t a = 0x0C; a <= 0x4F; ++a) nonZero += c.ReadRegister(a) != 0;
    EXPECT_GT(nonZero, 40);
    uint8_t first = c.ReadRegister(0x0C);
    c.Reset(ResetKind::PowerOn);
    EXPECT_EQ(c.ReadRegister(0x0C), first);  // the same seed gives the same contents
}

// 12-bit parts wake from sleep on a change of GP0, GP1 or GP3 through a reset with GPWUF set.
TEST(PicWatchdog, TwelveBitWakeOnPinChange) {
    auto l = Build("12C508A", "12c508a", "_WDT_OFF & _IntRC_OSC", R"(
        org 0
        btfsc STATUS,GPWUF
        goto woke
        movlw 0x40          ; GPWU enabled (bit 7 = 0), pull-ups off
        option
        movf GPIO,w
        sleep
woke    incf 0x10,f
done    goto done
)");
    auto& c = *l.core;
    int gpio = c.FindPort("GPIO");
    ASSERT_GE(gpio, 0);
    c.SetPc(0);
    c.Run(20);
    ASSERT_TRUE(c.Sleeping());
    c.SetPinInput(gpio, 1, true);
    EXPECT_FALSE(c.Sleeping());
    EXPECT_EQ(c.Pc(), 0x1FF);
    EXPECT_EQ(c.ReadRegister(0x03) & 0x98, 0x90);  // GPWUF = 1, TO = 1, PD = 0
    c.SetPc(0);
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x10), 1);
}

// ---- Data EEPROM -------------------------------------------------------------------------------

const char* kEepromWrite = R"(
        org 0
        goto start
        org 4
        incf 0x0D,f
        bsf STATUS,RP0
        bcf EECON1,EEIF
        bcf STATUS,RP0
        retfie
start   movlw 0x07
        movwf EEADR
        movlw 0xC3
        movwf EEDATA
        bsf STATUS,RP0
        bsf EECON1,WREN
        movlw 0x55
        movwf EECON2
        movlw {SECOND}
        movwf EECON2
        bsf EECON1,WR
        bcf STATUS,RP0
        movlw 0xC0          ; GIE and EEIE
        movwf INTCON
wait    bsf STATUS,RP0
        btfsc EECON1,WR
        goto wait
        bcf STATUS,RP0
        incf 0x0C,f
done    goto done
)";

TEST(PicEeprom, WriteSequenceTimingAndInterrupt) {
    std::string body = kEepromWrite;
    body.replace(body.find("{SECOND}"), 8, "0xAA");
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", body);
    auto& c = *l.core;
    EXPECT_EQ(c.EepromWriteCycles(), 4000u);  // 4 ms at 4 MHz
    c.Run(1000);
    EXPECT_EQ(c.ReadRegister(0x88) & 0x02, 0x02);  // WR still set
    EXPECT_EQ(c.Eeprom(7), 0xFF);
    ASSERT_TRUE(RunToDone(c, l.program, 10000));
    EXPECT_EQ(c.Eeprom(7), 0xC3);
    EXPECT_EQ(c.ReadRegister(0x0D), 1);  // EEIF interrupt
    EXPECT_GE(c.Cycles(), 4000u);
}

TEST(PicEeprom, WrongSequenceDoesNotWrite) {
    std::string body = kEepromWrite;
    body.replace(body.find("{SECOND}"), 8, "0xAB");
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", body);
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 10000));
    EXPECT_EQ(c.Eeprom(7), 0xFF);
    EXPECT_EQ(c.ReadRegister(0x0D), 0);
    EXPECT_LT(c.Cycles(), 100u);  // WR never set
}

TEST(PicEeprom, ReadAndResetDuringWrite) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        banksel EEADR
        movlw 0x85          ; beyond 128 bytes: wraps to 5
        movwf EEADR
        bsf EECON1,RD
        movf EEDATA,w
        banksel 0
        movwf 0x20
        banksel EEADR
        movwf EEDATA
        bsf EECON1,WREN
        movlw 0x55
        movwf EECON2
        movlw 0xAA
        movwf EECON2
        bsf EECON1,WR
done    goto done
        org 0x2100
        de 0, 0, 0, 0, 0, 0x3C
)");
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x20), 0x3C);
    c.Reset(ResetKind::Mclr);
    EXPECT_EQ(c.ReadRegister(0x9C) & 0x0A, 0x08);  // WRERR set, WR clear
}

TEST(PicEeprom, ProgramMemoryReadOn16F877) {
    auto l = Build("16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        banksel EEADRH
        movlw high pdata
        movwf EEADRH
        movlw low pdata
        movwf EEADR
        banksel EECON1
        bsf EECON1,EEPGD
        bsf EECON1,RD
        nop
        nop
        banksel EEDATA
        movf EEDATA,w
        movwf 0x70
        movf EEDATH,w
        movwf 0x71
done    goto done
        org 0x1234
pdata   dw 0x2ABC
)");
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x70), 0xBC);
    EXPECT_EQ(c.ReadRegister(0x71), 0x2A);
}

}  // namespace
}  // namespace zepa::sim::test
