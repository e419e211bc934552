// Run control through the module and the debug executive: reset, halt, run to a breakpoint,
// single steps, the debug-state capture and register writes.

#include "TornikRig.h"

#include "sim/tornik/TornikProtocol.h"

#include <gtest/gtest.h>

#include <random>

namespace tktest {
namespace {

namespace S = zepa::sim::TornikStatus;
namespace Ev = zepa::sim::TornikEvent;

constexpr uint8_t kHaltedBits = S::Power | S::McLrHigh | S::InDebug;
constexpr uint8_t kRunningBits = S::Power | S::McLrHigh | S::Running;
constexpr uint8_t kStateMask = S::Power | S::McLrHigh | S::InDebug | S::Running;

uint16_t Pc(const std::vector<uint8_t>& state) { return uint16_t((state[0] << 8) | state[1]); }
uint8_t W(const std::vector<uint8_t>& state) { return state[2]; }
uint8_t Reg(const std::vector<uint8_t>& state, uint16_t address) { return state[3 + address]; }
uint8_t Ee(const std::vector<uint8_t>& state, uint16_t address) { return state[3 + 512 + address]; }

const char* const kCounter = R"(
counter equ 0x20
acc     equ 0x21
        org 0
        goto start
        org 4
        retfie
start   clrf counter
        clrf acc
        movlw 5
loop    incf counter, f
        addwf acc, f
        bsf STATUS, RP0
        movwf 0xA0
        bcf STATUS, RP0
        goto loop
)";

struct Loaded {
    Rig rig;
    Program program;
    explicit Loaded(const std::string& body, const std::string& config = "")
        : program(config.empty() ? AssembleForIcd(body) : AssembleForIcd(body, config))
    {
        EXPECT_TRUE(program.ok) << program.log;
        EXPECT_TRUE(rig.Load(program));
    }
    // Lets the target run for `ms` on the clock and reads the status.
    uint8_t RunFor(uint32_t ms)
    {
        rig.clock.Advance(ms);
        return rig.Status();
    }
};

TEST(TornikDebug, ResetHaltsAtTheResetVector)
{
    Loaded t(kCounter);
    EXPECT_EQ(t.rig.Status() & kStateMask, kHaltedBits);
    EXPECT_EQ(t.rig.host.Read(21), Ev::ResetVector);
    EXPECT_EQ(Pc(t.rig.Capture()), 0);
    // Halted, the program does not go on however long the PC waits.
    EXPECT_EQ(t.RunFor(500) & kStateMask, kHaltedBits);
    EXPECT_EQ(Pc(t.rig.Capture()), 0);
}

TEST(TornikDebug, SingleStepsFollowTheProgram)
{
    Loaded t(kCounter);
    const uint16_t start = t.program.Label("start");
    const uint16_t loop = t.program.Label("loop");
    const std::vector<uint16_t> expected = {start, uint16_t(start + 1), uint16_t(start + 2), loop,
                                            uint16_t(loop + 1), uint16_t(loop + 2), uint16_t(loop + 3),
                                            uint16_t(loop + 4), uint16_t(loop + 5), loop};
    for (uint16_t pc : expected) {
        ASSERT_TRUE(t.rig.host.Step(kPcMask));
        EXPECT_EQ(t.rig.Status() & kStateMask, kHaltedBits);
        EXPECT_EQ(t.rig.host.Read(21), Ev::SingleStep);
        EXPECT_EQ(Pc(t.rig.Capture()), pc);
    }
    const auto state = t.rig.Capture();
    EXPECT_EQ(Reg(state, 0x20), 1);
    EXPECT_EQ(Reg(state, 0x21), 5);
    EXPECT_EQ(Reg(state, 0xA0), 5);
    EXPECT_EQ(W(state), 5);
    EXPECT_EQ(Reg(state, 0x03) & 0x60, 0);  // back in bank 0
}

TEST(TornikDebug, RunToTheHaltAddressAndOn)
{
    Loaded t(kCounter);
    const uint16_t loop = t.program.Label("loop");
    ASSERT_TRUE(t.rig.host.Run(loop));
    EXPECT_EQ(t.rig.Status() & kStateMask, kRunningBits);
    EXPECT_EQ(t.RunFor(1) & kStateMask, kHaltedBits);
    EXPECT_EQ(t.rig.host.Read(21), Ev::Breakpoint);
    auto state = t.rig.Capture();
    EXPECT_EQ(Pc(state), loop);
    EXPECT_EQ(Reg(state, 0x20), 0);  // stopped before the instruction at the address
    // Running on from the halt address passes it once and stops there on the next round.
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(t.rig.host.Run(loop));
        EXPECT_EQ(t.RunFor(1) & kStateMask, kHaltedBits);
        state = t.rig.Capture();
        EXPECT_EQ(Pc(state), loop);
        EXPECT_EQ(Reg(state, 0x20), round);
        EXPECT_EQ(Reg(state, 0x21), 5 * round);
    }
}

TEST(TornikDebug, HaltWhileRunningKeepsTheProgramsContext)
{
    Loaded t(kCounter);
    const uint16_t loop = t.program.Label("loop");
    uint8_t lastCounter = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(t.rig.host.Run(kPcMask));
        EXPECT_EQ(t.RunFor(7) & kStateMask, kRunningBits);
        ASSERT_TRUE(t.rig.host.Halt());
        EXPECT_EQ(t.rig.Status() & kStateMask, kHaltedBits);
        EXPECT_EQ(t.rig.host.Read(21), Ev::HaltRequest);
        const auto state = t.rig.Capture();
        const uint16_t pc = Pc(state);
        ASSERT_GE(pc, loop);
        ASSERT_LE(pc, loop + 5);
        const uint8_t counter = Reg(state, 0x20);
        EXPECT_NE(counter, lastCounter);
        lastCounter = counter;
        // W stays 5 across the halts; acc lags counter by one round until addwf has run.
        EXPECT_EQ(W(state), 5);
        const int rounds = pc == loop + 1 ? counter - 1 : counter;
        EXPECT_EQ(Reg(state, 0x21), uint8_t(5 * rounds)) << "pc " << pc;
        EXPECT_EQ(Reg(state, 0x03) & 0x20, (pc == loop + 3 || pc == loop + 4) ? 0x20 : 0);
    }
}

TEST(TornikDebug, CaptureShowsWhatTheChipHolds)
{
    Loaded t(kCounter);
    auto& core = t.rig.tornik->Target().Core();
    // Random contents in every general-purpose register the program leaves to the debugger.
    std::mt19937 random(7);
    auto isExecutiveRam = [](uint16_t a) { return (a & 0x7F) == 0x70 || (a >= 0x1EB && a <= 0x1EF); };
    for (uint16_t a = 0; a < 512; ++a) {
        if ((a & 0x7F) >= 0x20 && core.IsImplemented(a) && !isExecutiveRam(a)) core.WriteRegister(a, uint8_t(random()));
    }
    for (uint16_t n = 0; n < 256; ++n) core.SetEeprom(n, uint8_t(random()));
    // A write through the debugger invalidates what the module read before.
    ASSERT_TRUE(t.rig.host.WriteRegister(0x20, 0x20));
    const auto state = t.rig.Capture();
    for (uint16_t a = 0; a < 512; ++a) {
        if ((a & 0x7F) < 0x20 || isExecutiveRam(a)) continue;
        EXPECT_EQ(Reg(state, a), core.ReadRegister(a)) << std::hex << a;
    }
    for (uint16_t n = 0; n < 256; ++n) EXPECT_EQ(Ee(state, n), core.Eeprom(n)) << n;
    // Special registers the executive does not touch read as they are.
    for (uint16_t a : {0x05, 0x07, 0x08, 0x0C, 0x81, 0x85, 0x8C, 0x10F, 0x18C})
        EXPECT_EQ(Reg(state, a), core.ReadRegister(a)) << std::hex << a;
    // Single cells read the same way.
    EXPECT_EQ(t.rig.host.ReadCell(0x1A5), core.ReadRegister(0x1A5));
    EXPECT_EQ(t.rig.host.ReadCell(0x300 + 17), core.Eeprom(17));
}

TEST(TornikDebug, RegisterWritesReachTheProgram)
{
    Loaded t(kCounter);
    const uint16_t loop = t.program.Label("loop");
    ASSERT_TRUE(t.rig.host.Run(loop));
    t.RunFor(1);
    // counter := 0x40, W := 3 (the program adds W to acc), acc := 0x10, EEPROM 9 := 0x5A,
    // bank 2 and 3 registers, and C set in STATUS.
    for (auto [cell, value] : std::vector<std::pair<uint16_t, uint8_t>>{
             {0x20, 0x40}, {0x200, 3}, {0x21, 0x10}, {0x309, 0x5A}, {0x120, 0xA1}, {0x1A0, 0xB2}, {0x03, 0x19}}) {
        ASSERT_TRUE(t.rig.host.WriteRegister(cell, value)) << cell;
    }
    auto state = t.rig.Capture();
    EXPECT_EQ(Reg(state, 0x20), 0x40);
    EXPECT_EQ(W(state), 3);
    EXPECT_EQ(Ee(state, 9), 0x5A);
    EXPECT_EQ(Reg(state, 0x120), 0xA1);
    EXPECT_EQ(Reg(state, 0x1A0), 0xB2);
    EXPECT_EQ(Reg(state, 0x83), 0x19);  // STATUS in every bank
    auto& core = t.rig.tornik->Target().Core();
    EXPECT_EQ(core.Eeprom(9), 0x5A);
    EXPECT_EQ(core.ReadRegister(0x120), 0xA1);

    ASSERT_TRUE(t.rig.host.Run(loop));
    t.RunFor(1);
    state = t.rig.Capture();
    EXPECT_EQ(Reg(state, 0x20), 0x41);
    EXPECT_EQ(Reg(state, 0x21), 0x13);
    EXPECT_EQ(Reg(state, 0xA0), 3);
    // PCL cannot be written: the program goes on where it halted.
    ASSERT_TRUE(t.rig.host.WriteRegister(0x02, 0x00));
    EXPECT_EQ(Pc(t.rig.Capture()), loop);
}

TEST(TornikDebug, InterruptsWaitWhileHalted)
{
    Loaded t(R"(
ticks   equ 0x22
main    equ 0x23
        org 0
        goto start
        org 4
        incf ticks, f
        bcf INTCON, T0IF
        retfie
start   clrf ticks
        clrf main
        bsf STATUS, RP0
        movlw 0x07
        movwf OPTION_REG        ; timer 0 on the instruction clock, prescaler 1:256
        bcf STATUS, RP0
        movlw 0xA0
        movwf INTCON            ; GIE, T0IE
idle    incf main, f
        goto idle
)");
    ASSERT_TRUE(t.rig.host.Run(kPcMask));
    t.RunFor(200);  // 200 000 cycles: three overflows of the 65 536-cycle period
    ASSERT_TRUE(t.rig.host.Halt());
    auto state = t.rig.Capture();
    const uint8_t ticks = Reg(state, 0x22);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(Reg(state, 0x0B) & 0x80, 0x80);  // the program's GIE
    // Halted for long: timer 0 overflows, but the interrupt waits for the program.
    t.RunFor(500);
    t.rig.host.WriteRegister(0x21, 0);  // a write makes the module read the state again
    state = t.rig.Capture();
    EXPECT_EQ(Reg(state, 0x22), ticks);
    EXPECT_EQ(Reg(state, 0x0B) & 0x84, 0x84);  // GIE as the program set it, T0IF pending
    ASSERT_TRUE(t.rig.host.Step(kPcMask));
    state = t.rig.Capture();
    EXPECT_EQ(Pc(state), 5);  // the first step goes into the interrupt routine
    ASSERT_TRUE(t.rig.host.Run(kPcMask));
    t.RunFor(10);
    ASSERT_TRUE(t.rig.host.Halt());
    EXPECT_EQ(Reg(t.rig.Capture(), 0x22), uint8_t(ticks + 1));
}

TEST(TornikDebug, WatchdogWaitsWhileHalted)
{
    // The program clears the watchdog in its loop; the executive never does.
    Loaded t(R"(
boots   equ 0x24
        org 0
        incf boots, f
        bsf STATUS, RP0
        movlw 0x08
        movwf OPTION_REG        ; prescaler to timer 0: the watchdog's own 18 ms
        bcf STATUS, RP0
loop    clrwdt
        goto loop
)",
             "_CP_OFF & _DEBUG_ON & _WDT_ON & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF");
    ASSERT_TRUE(t.rig.host.Run(kPcMask));
    t.RunFor(100);
    ASSERT_TRUE(t.rig.host.Halt());
    EXPECT_EQ(Reg(t.rig.Capture(), 0x24), 1);
    // Halted far longer than the watchdog period (18 ms): no reset, the executive still answers.
    EXPECT_EQ(t.RunFor(2000) & kStateMask, kHaltedBits);
    ASSERT_TRUE(t.rig.host.WriteRegister(0x25, 1));
    EXPECT_EQ(Reg(t.rig.Capture(), 0x24), 1);
    ASSERT_TRUE(t.rig.host.Run(kPcMask));
    t.RunFor(100);
    ASSERT_TRUE(t.rig.host.Halt());
    EXPECT_EQ(Reg(t.rig.Capture(), 0x24), 1);
}

TEST(TornikDebug, SleepingTargetHaltsWhenItWakes)
{
    // The watchdog wakes the target every 18 ms; it goes back to sleep at once.
    Loaded t(R"(
wakes   equ 0x26
        org 0
        clrf wakes
        bsf STATUS, RP0
        movlw 0x08
        movwf OPTION_REG        ; prescaler to timer 0: the watchdog's own 18 ms
        bcf STATUS, RP0
loop    sleep
        incf wakes, f
        goto loop
)",
             "_CP_OFF & _DEBUG_ON & _WDT_ON & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF");
    ASSERT_TRUE(t.rig.host.Run(kPcMask));
    t.RunFor(25);
    ASSERT_TRUE(t.rig.host.Halt());
    // Asleep: the request waits, the target still counts as running.
    EXPECT_EQ(t.rig.Status() & kStateMask, kRunningBits);
    EXPECT_EQ(t.rig.host.Read(21), Ev::None);
    EXPECT_EQ(t.RunFor(20) & kStateMask, kHaltedBits);
    EXPECT_EQ(t.rig.host.Read(21), Ev::HaltRequest);
    const auto state = t.rig.Capture();
    EXPECT_EQ(Pc(state), t.program.Label("loop") + 1);  // woken, before the instruction after SLEEP
    EXPECT_EQ(Reg(state, 0x26), 1);
}

TEST(TornikDebug, ResetWhileRunningRunsFromZero)
{
    Loaded t(kCounter);
    ASSERT_TRUE(t.rig.host.Run(kPcMask));
    t.RunFor(20);
    ASSERT_TRUE(t.rig.host.Reset(kPcMask));
    EXPECT_EQ(t.rig.Status() & kStateMask, kRunningBits);
    t.RunFor(1);
    ASSERT_TRUE(t.rig.host.Halt());
    const auto state = t.rig.Capture();
    EXPECT_GE(Pc(state), t.program.Label("loop"));
    // 1000 cycles since the reset: 5 to the loop, then rounds of 7 (before it: 2856 rounds).
    EXPECT_GE(Reg(state, 0x20), 142);
    EXPECT_LE(Reg(state, 0x20), 143);
    // And reset while halted halts at the reset vector again.
    ASSERT_TRUE(t.rig.host.Reset(kPcMask));
    EXPECT_EQ(t.rig.Status() & kStateMask, kHaltedBits);
    EXPECT_EQ(Pc(t.rig.Capture()), 0);
}

TEST(TornikDebug, ChipNotSetUpForDebuggingKeepsRunning)
{
    // DEBUG bit off: the chip ignores the halt request.
    Loaded off(kCounter, "_CP_OFF & _DEBUG_OFF & _WDT_OFF & _XT_OSC & _LVP_OFF");
    EXPECT_EQ(off.rig.Status() & kStateMask, kRunningBits);
    ASSERT_TRUE(off.rig.host.Halt());
    EXPECT_EQ(off.rig.Status() & kStateMask, kRunningBits);
    EXPECT_FALSE(off.rig.host.Run(kPcMask));  // the driver's access check refuses

    // The debug vector leads into erased memory: nothing answers the module.
    Rig rig;
    Program program = AssembleForIcd(kCounter);
    ASSERT_TRUE(program.ok) << program.log;
    std::fill(program.image.program.begin() + kExecutiveBase, program.image.program.end(), 0x3FFF);
    ASSERT_TRUE(rig.Load(program));
    EXPECT_EQ(rig.Status() & kStateMask, kRunningBits);
    EXPECT_EQ(rig.host.Read(21), Ev::ResetVector | Ev::NoExecutive);
}

}  // namespace
}  // namespace tktest
