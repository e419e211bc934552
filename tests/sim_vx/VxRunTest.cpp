// Running the emulated target: pacing, event breaks loaded through the option registers, trigger
// out, stopwatch, trace overflow, prescaler, sleep and the application-side signals.

#include "TraceDecode.h"
#include "VxTargetRig.h"

using namespace zepa::sim;
using namespace vxtest;

namespace {

constexpr const char* kEndless = "    org 0\nloop: goto loop";

}  // namespace

TEST_F(VxTarget628, PacedRunFollowsTheLoadedClockAndTheFakeClock)
{
    Load(kEndless);
    wire.Run();
    EXPECT_EQ(wire.ReadStopwatch(), 0u);  // no time has passed
    rig.clock.Advance(1);
    EXPECT_EQ(wire.ReadStopwatch(), 1000u);
    rig.clock.Advance(3);
    EXPECT_EQ(wire.ReadStopwatch(), 4000u);
    wire.Halt();
    rig.clock.Advance(5);
    EXPECT_EQ(wire.ReadStopwatch(), 4000u);

    // 20 MHz: five thousand instruction cycles per millisecond.
    ASSERT_TRUE(wire.SetClock(20000000));
    wire.Run();
    rig.clock.Advance(2);
    EXPECT_EQ(wire.ReadStopwatch(), 14000u);

    // As fast as it goes: a fixed rate whatever the clock.
    Box().SetPacing(VxPacing::Fast);
    rig.clock.Advance(1);
    EXPECT_EQ(wire.ReadStopwatch(), 34000u);

    // A stalled host does not make the target run for ages in one access.
    Box().SetPacing(VxPacing::Paced);
    rig.clock.Advance(60000);
    EXPECT_EQ(wire.ReadStopwatch(), 34000u + 500u * 5000u);
}

TEST_F(VxTarget628, RegisterBreaksStopAfterTheAccessingInstruction)
{
    const std::string program = R"(
    org 0
    movlw 0x35      ; 0
    movwf 0x20      ; 1: write 0x35
    movf 0x21, w    ; 2: read
    movlw 0x5A      ; 3
    movwf 0x20      ; 4: write 0x5A
    goto $          ; 5
)";
    struct Case {
        const char* what;
        uint16_t enables, address;
        uint8_t value, mask;
        uint16_t pc, cause;
    };
    const Case cases[] = {
        {"read", 0x001, 0x21, 0, 0xFF, 3, 0x01},
        {"write", 0x002, 0x20, 0, 0xFF, 2, 0x02},
        {"value", 0x004, 0x20, 0x5A, 0xFF, 5, 0x04},
        {"value under mask", 0x004, 0x20, 0x05, 0x0F, 2, 0x04},
        {"bank 1 mirror is another register", 0x002, 0xA0, 0, 0xFF, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        VxHostWire::Options o;
        o.breakEn = c.enables;
        o.fiBrkAdr = c.address;
        o.fiBrkVal = c.value;
        o.fiBrkMsk = c.mask;
        Load(program, o);
        wire.Run();
        rig.clock.Advance(1);
        if (c.pc == 0xFFFF) {
            EXPECT_EQ(Status0() & 0x6, 0) << c.what;
            continue;
        }
        EXPECT_EQ(Status0() & 0x6, 0x6) << c.what;
        EXPECT_EQ(Cause(), c.cause) << c.what;
        EXPECT_EQ(Pc(), c.pc) << c.what;
    }
}

TEST_F(VxTarget628, OverflowBreaksReportTheirCause)
{
    struct Case {
        const char* what;
        std::string program;
        VxHostWire::Options options;
        uint16_t cause;
    };
    VxHostWire::Options tmr0, stack, wdt;
    tmr0.breakEn = 0x020;
    stack.breakEn = 0x040;
    wdt.breakEn = 0x080;
    wdt.setUpProc = 0x0010;  // watchdog on
    wdt.wdgTime = 1;         // 3 ms
    const Case cases[] = {
        {"timer 0", "    org 0\n    bsf STATUS, RP0\n    movlw 0x08\n    movwf OPTION_REG ^ 0x80\n"
                    "    bcf STATUS, RP0\n    clrf TMR0\nloop: goto loop", tmr0, 0x10},
        {"stack", "    org 0\nrec: call rec", stack, 0x20},
        {"watchdog", "    org 0\n    bsf STATUS, RP0\n    clrf OPTION_REG ^ 0x80\n    bcf STATUS, RP0\nloop: goto loop",
         wdt, 0x40},
    };
    for (const Case& c : cases) {
        Load(c.program, c.options);
        wire.Run();
        rig.clock.Advance(2);
        if (c.cause == 0x40) {
            EXPECT_EQ(Status0() & 0x4, 0) << "the watchdog waits 3 ms";
            rig.clock.Advance(2);
        }
        EXPECT_EQ(Status0() & 0x6, 0x6) << c.what;
        EXPECT_EQ(Cause(), c.cause) << c.what;
    }
}

TEST_F(VxTarget628, WatchdogFollowsTheProcessorSetupWord)
{
    const std::string program =
        "    org 0\n    bsf STATUS, RP0\n    clrf OPTION_REG ^ 0x80\n    bcf STATUS, RP0\nloop: goto loop";
    VxHostWire::Options on;
    on.setUpProc = 0x0010;
    on.wdgTime = 1;
    Load(program, on);
    EXPECT_EQ(Box().Emulation().ConfigWord() & 0x0004, 0x0004);
    wire.Run();
    rig.clock.Advance(4);
    // Without its break the watchdog resets the target: TO reads 0.
    EXPECT_EQ(Status0() & 0x4, 0);
    EXPECT_EQ(wire.RdDebug(3, 8).value_or(0xFF) & 0x10, 0);

    Load(program);  // watchdog off
    EXPECT_EQ(Box().Emulation().ConfigWord() & 0x0004, 0);
    wire.Run();
    rig.clock.Advance(50);
    EXPECT_EQ(wire.RdDebug(3, 8).value_or(0) & 0x10, 0x10);
}

TEST_F(VxTarget628, ExternalBreakOnTheChosenEdge)
{
    VxHostWire::Options rising, falling;
    rising.breakEn = 0x008;
    falling.breakEn = 0x018;
    Load(kEndless, rising);
    wire.Run();
    Box().SetExternalBreakInput(true);
    EXPECT_EQ(Status0() & 0x6, 0x6);
    EXPECT_EQ(Cause(), 0x08);
    EXPECT_EQ(wire.StatusRead(1, 8) & 0x04, 0x04u);

    Load(kEndless, falling);
    Box().SetExternalBreakInput(false);
    wire.Run();
    Box().SetExternalBreakInput(true);
    EXPECT_EQ(Status0() & 0x4, 0);
    Box().SetExternalBreakInput(false);
    EXPECT_EQ(Cause(), 0x08);
}

TEST_F(VxTarget628, TraceOverflowSetsTheFlagAndBreaksWhenAsked)
{
    Load(kEndless, {}, {}, true);
    wire.Run();
    rig.clock.Advance(1);  // 500 traced instructions: the memory wrapped
    EXPECT_EQ(Status0() & 0x104, 0x100);
    wire.ControlWrite(13, 1);
    EXPECT_EQ(Status0() & 0x100, 0);

    VxHostWire::Options o;
    o.breakEn = 0x100;
    Load(kEndless, o, {}, true);
    wire.Run();
    rig.clock.Advance(1);
    EXPECT_EQ(Status0() & 0x106, 0x106);
    EXPECT_EQ(Cause(), 0x80);
    EXPECT_EQ(wire.StatusRead(7, 10), 0u);
    EXPECT_EQ(wire.ReadStopwatch(), 512u);  // 256 gotos of two cycles filled the memory
}

TEST_F(VxTarget628, TriggerOutMarksTheTraceAndClearsTheStopwatch)
{
    const std::string program = "    org 0\n    nop\n    nop\n    nop\n    goto 0";
    VxHostWire::Options o;
    o.trigOut = 0x8002;
    o.setUpEquip = 0x0008;  // clear stopwatch by trigger out
    Load(program, o, {}, true);
    wire.Run();
    rig.clock.Advance(1);
    wire.Halt();
    // Five cycles per round; the stopwatch counts from the last pass over address 2.
    EXPECT_LT(wire.ReadStopwatch(), 5u);
    EXPECT_EQ(Box().Emulation().TriggerPulses(), 200u);
    wire.ControlWrite(4, 1);
    const auto lines = TraceLines(wire.ReadTrace(uint16_t(wire.StatusRead(7, 10) & 0x3FC)), true);
    int triggers = 0;
    for (const TraceLine& l : lines) {
        EXPECT_EQ(l.t, l.next == 3) << l.next;
        triggers += l.t;
    }
    EXPECT_GT(triggers, 0);

    o.setUpEquip = 0;  // trigger without the stopwatch option
    Load(program, o);
    wire.Run();
    rig.clock.Advance(1);
    EXPECT_EQ(wire.ReadStopwatch(), 1000u);
}

TEST_F(VxTarget628, ResetClearsTheStopwatchOnlyWithItsOption)
{
    for (bool option : {false, true}) {
        VxHostWire::Options o;
        o.setUpEquip = option ? 0x0004 : 0;
        Load(kEndless, o);
        wire.Run();
        rig.clock.Advance(1);
        wire.Halt();
        wire.Reset();
        EXPECT_EQ(wire.ReadStopwatch(), option ? 0u : 1000u) << option;
        EXPECT_EQ(Pc(), 0);
    }
}

TEST_F(VxTarget628, PrescalerSequencerStepsToTheWantedValue)
{
    Load(kEndless);
    wire.WritePrescaler(0x37);
    EXPECT_EQ(wire.StatusRead(4, 8), 0x37u);
    EXPECT_EQ(Box().Emulation().Core()->Prescaler(), 0x37);
    wire.WritePrescaler(0x37);  // already there: one pass, no increment
    EXPECT_EQ(wire.StatusRead(4, 8), 0x37u);
    wire.WritePrescaler(0x02);  // wraps through 0xFF
    EXPECT_EQ(wire.StatusRead(4, 8), 0x02u);
}

TEST_F(VxTarget628, SleepShowsInTheStatusAndWakeUpEndsIt)
{
    Load("    org 0\n    sleep\n    incf 0x20, f\n    goto $");
    wire.Run();
    rig.clock.Advance(1);
    EXPECT_EQ(Status0() & 0x0A, 0x08);  // sleeping, not halted
    wire.ControlWrite(10, 1);
    EXPECT_EQ(Status0() & 0x09, 0);     // awake, and no reset
    rig.clock.Advance(1);
    // A 14-bit core goes on after SLEEP: TO = 1, PD = 0 as SLEEP left them.
    EXPECT_EQ(wire.RdDebug(0x20, 8).value_or(0), 1);
    EXPECT_EQ(Pc(), 2);
    EXPECT_EQ(wire.RdDebug(3, 8).value_or(0) & 0x18, 0x10);
}

TEST_F(VxTarget628, WatchdogResetSetsTheResetFlag)
{
    VxHostWire::Options o;
    o.setUpProc = 0x0010;  // watchdog on, no watchdog break
    o.wdgTime = 1;         // 3 ms
    Load("    org 0\n    bsf STATUS, RP0\n    clrf OPTION_REG ^ 0x80\n    bcf STATUS, RP0\nloop: goto loop", o);
    wire.Run();
    rig.clock.Advance(2);
    EXPECT_EQ(Status0() & 0x01, 0);
    rig.clock.Advance(2);
    EXPECT_EQ(Status0() & 0x01, 0x01);
    wire.ControlWrite(11, 1);
    EXPECT_EQ(Status0() & 0x01, 0);
}

TEST_F(VxTarget628, McLrFromTheApplicationSetsTheResetFlag)
{
    VxHostWire::Options o;
    o.setUpEquip = 0x0002;  // -MCLR reset
    o.setUpProc = 0x0040;   // -MCLR is not an I/O pin
    Load(kEndless, o);
    wire.Run();
    rig.clock.Advance(1);
    Box().SetMcLrInput(true);
    EXPECT_EQ(Status0() & 0x01, 0x01);
    EXPECT_EQ(wire.StatusRead(1, 8) & 0x01, 0u);
    rig.clock.Advance(1);
    EXPECT_EQ(Pc(), 0);  // held in reset
    const uint32_t held = wire.ReadStopwatch();
    wire.ControlWrite(11, 1);
    EXPECT_EQ(Status0() & 0x01, 0x01);  // still held
    Box().SetMcLrInput(false);
    EXPECT_EQ(Status0() & 0x01, 0);
    rig.clock.Advance(1);
    EXPECT_EQ(wire.ReadStopwatch(), held + 1000u);  // running again

    Box().SetMcLrInput(true);
    Box().SetMcLrInput(false);
    EXPECT_EQ(Status0() & 0x01, 0x01);  // a reset pulse is remembered until cleared
    wire.ControlWrite(11, 1);
    EXPECT_EQ(Status0() & 0x01, 0);

    Load(kEndless);  // -MCLR as an I/O pin: the pin does not reset the target
    Box().SetMcLrInput(true);
    EXPECT_EQ(Status0() & 0x01, 0);
}

TEST_F(VxTarget628, StepOnlyWhileHalted)
{
    Load("    org 0\n    nop\n    nop\n    goto $");
    wire.Run();
    EXPECT_FALSE(wire.SingleStep());  // never ready while running
    wire.Halt();
    EXPECT_TRUE(wire.SingleStep());
    EXPECT_TRUE(wire.SingleStep());
    EXPECT_EQ(Pc(), 2);
}

TEST_F(VxTarget628, CodeBreakIsNotPassedWhereATimeSliceEnded)
{
    Load("    org 0\nloop: nop\n    nop\n    nop\n    goto loop", {}, {2});
    // Let the first slice end exactly before the break address, resume, and it must still stop.
    wire.Run();
    VxEmulation& e = Box().Emulation();
    e.ClearBreak();
    e.RunFor(2);
    EXPECT_EQ(Pc(), 2);
    EXPECT_FALSE(e.BreakLatched());
    e.RunFor(10);
    EXPECT_TRUE(e.BreakLatched());
    EXPECT_EQ(Pc(), 2);
    EXPECT_EQ(e.Stopwatch(), 2u);  // stopped at once, not one round later
    // Clearing the break while still running resumes past it.
    wire.ClearBreak();
    e.RunFor(3);
    EXPECT_FALSE(e.BreakLatched());
    EXPECT_NE(Pc(), 2);
}
