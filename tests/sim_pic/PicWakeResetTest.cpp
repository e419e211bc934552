// The emulator's wake-up of a sleeping core, and the reset notification with its causes.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace zepa::sim::test {
namespace {

TEST(PicWakeUp, FourteenBitCoreGoesOnAfterSleep) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        goto start
        org 4
        incf 0x21,f         ; the vector must not be reached
        retfie
start   bsf INTCON,GIE      ; interrupts on, but no source enabled
        sleep
        incf 0x20,f
done    goto done
)");
    auto& c = *l.core;
    std::vector<ResetCause> resets;
    c.SetResetSink([&](ResetCause cause) { resets.push_back(cause); });
    c.Run(50);
    ASSERT_TRUE(c.Sleeping());
    const uint16_t afterSleep = l.program.Address("start") + 2;
    EXPECT_EQ(c.Pc(), afterSleep);

    c.WakeUp();
    EXPECT_FALSE(c.Sleeping());
    EXPECT_EQ(c.Pc(), afterSleep);
    EXPECT_EQ(c.ReadRegister(0x03) & 0x18, 0x10);  // TO = 1, PD = 0 as SLEEP left them
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x20), 1);
    EXPECT_EQ(c.ReadRegister(0x21), 0);
    EXPECT_TRUE(resets.empty());

    const uint16_t pc = c.Pc();
    c.WakeUp();  // awake: nothing to do
    EXPECT_EQ(c.Pc(), pc);
    EXPECT_EQ(c.ResetCount(ResetCause::Mclr), 0u);
}

// Asleep, time passes without instructions; woken, timer 0 counts again from the wake-up.
TEST(PicWakeUp, TimerZeroRunsAgainAfterTheWakeUp) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        bsf STATUS,RP0
        movlw 0x08          ; timer 0 on the instruction clock, no prescaler
        movwf OPTION_REG
        bcf STATUS,RP0
        clrf TMR0
        sleep
done    goto done
)");
    auto& c = *l.core;
    c.Run(20);
    ASSERT_TRUE(c.Sleeping());
    const uint8_t asleep = c.ReadRegister(0x01);
    c.Run(100);
    EXPECT_EQ(c.ReadRegister(0x01), asleep);  // the timer stops in sleep
    c.WakeUp();
    c.Run(10);
    EXPECT_GT(c.ReadRegister(0x01), asleep);
}

TEST(PicWakeUp, TwelveBitCoreWakesThroughReset) {
    auto l = Build("12C508A", "12c508a", "_WDT_OFF & _IntRC_OSC", R"(
        org 0
        incf 0x10,f
        sleep
        incf 0x11,f
done    goto done
)");
    auto& c = *l.core;
    std::vector<ResetCause> resets;
    c.SetResetSink([&](ResetCause cause) { resets.push_back(cause); });
    c.SetPc(0);
    c.Run(10);
    ASSERT_TRUE(c.Sleeping());

    c.WakeUp();
    EXPECT_FALSE(c.Sleeping());
    EXPECT_EQ(c.Pc(), 0x1FF);                      // reset vector
    EXPECT_EQ(c.ReadRegister(0x03) & 0x98, 0x10);  // TO = 1, PD = 0, GPWUF = 0
    EXPECT_EQ(c.ReadRegister(0x10), 1);            // registers kept
    EXPECT_EQ(c.ReadRegister(0x11), 0);            // the instruction after SLEEP never ran
    EXPECT_EQ(resets, std::vector<ResetCause>{ResetCause::Mclr});
}

TEST(PicResetNotice, EveryResetIsReportedWithItsCause) {
    // A 14-bit core: resets asked for from outside, then a watchdog time-out while awake (a reset)
    // and one while asleep (a wake-up, no reset).
    auto l = Build("16F84A", "16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        btfss STATUS,NOT_TO
        goto done
        sleep
done    goto done
)");
    auto& c = *l.core;
    EXPECT_EQ(c.ResetCount(ResetCause::PowerOn), 2u);  // creation and the load
    std::vector<ResetCause> resets;
    c.SetResetSink([&](ResetCause cause) { resets.push_back(cause); });
    c.Reset(ResetKind::Mclr);
    c.Reset(ResetKind::BrownOut);
    c.Reset(ResetKind::PowerOn);
    EXPECT_EQ(resets, (std::vector<ResetCause>{ResetCause::Mclr, ResetCause::BrownOut, ResetCause::PowerOn}));

    resets.clear();
    c.WriteRegister(0x81, 0xC0);  // prescaler to timer 0: the watchdog runs at its base period
    c.SetWatchdogPeriodCycles(1000);
    c.Run(100);
    ASSERT_TRUE(c.Sleeping());
    c.Run(1000);  // the time-out wakes it: no reset
    EXPECT_FALSE(c.Sleeping());
    EXPECT_TRUE(resets.empty());
    c.Run(1000);  // awake at "done": the next time-out resets it
    EXPECT_EQ(resets, std::vector<ResetCause>{ResetCause::Watchdog});
    EXPECT_EQ(c.ResetCount(ResetCause::Watchdog), 1u);
    EXPECT_EQ(c.ResetCount(ResetCause::Mclr), 1u);
    EXPECT_EQ(c.ResetCount(ResetCause::BrownOut), 1u);
    EXPECT_EQ(c.ResetCount(ResetCause::PowerOn), 3u);

    // A 12-bit core woken by a pin change resets with its own cause.
    auto m = Build("12C508A", "12c508a", "_WDT_OFF & _IntRC_OSC", R"(
        org 0
        movlw 0x40          ; wake-up on pin change on
        option
        movf GPIO,w
        sleep
done    goto done
)");
    auto& k = *m.core;
    std::vector<ResetCause> twelve;
    k.SetResetSink([&](ResetCause cause) { twelve.push_back(cause); });
    k.SetPc(0);
    k.Run(20);
    ASSERT_TRUE(k.Sleeping());
    k.SetPinInput(k.FindPort("GPIO"), 0, true);
    EXPECT_FALSE(k.Sleeping());
    EXPECT_EQ(twelve, std::vector<ResetCause>{ResetCause::WakeOnChange});
    EXPECT_EQ(k.ResetCount(ResetCause::WakeOnChange), 1u);
}

}  // namespace
}  // namespace zepa::sim::test
