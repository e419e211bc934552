// A debugging session on the simulated VX Beta through the equipment layer: run to a code break, the
// poll, the break report, step, register, W and PC writes, the trace, run-to-address stops, event
// breaks that continue, and the settings the box holds (prescaler, clock, signature, kit line).

#include "EquipmentRig.h"
#include "Programs.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/VxPollPlan.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

class DebugSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        rig.options.BetaModeLPT = 2;
        const LoadedProgram program = rig.LoadProgram("16f628", kProgram628);
        ASSERT_TRUE(program.ok) << program.log;
        // Trace requests only over the loop body (the debug file's reader requests them everywhere).
        for (uint8_t& attributes : rig.image->addressAttributes) attributes &= ~AddressAttribute::Trace;
        rig.image->addressAttributes[kBreakAddress] |= AddressAttribute::Break;
        for (int a = kLoopFirst; a <= kLoopLast; ++a) rig.image->addressAttributes[a] |= AddressAttribute::Trace;
        rig.ui.QueueAnswer(MsgAnswer::Ok);
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        rig.console.Clear();
        rig.ui.ClearRecords();
    }

    // Runs from where the target is and polls once it had time to stop.
    void RunAndPoll()
    {
        rig.ctrl.Run();
        rig.Wait(50);
        ASSERT_TRUE(rig.ctrl.PollEquipment());
    }

    uint16_t Cell(uint16_t address) const { return rig.ctrl.Data().Get(address); }

    EquipmentRig rig;
};

TEST_F(DebugSession, RunToACodeBreakPollStepAndWrite)
{
    RunAndPoll();
    EXPECT_TRUE(rig.running);
    EXPECT_TRUE(rig.ctrl.BreakPending());
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "BREAK!");
    EXPECT_EQ(rig.ctrl.BreakCause(), 0);
    EXPECT_EQ(Cell(DataAddress::Pc), kBreakAddress);  // stopped before the return
    EXPECT_EQ(Cell(kCountRegister), 1);
    EXPECT_EQ(Cell(DataAddress::W), 1);
    EXPECT_EQ(Cell(DataAddress::Stack), kCallAddress + 1);  // the call's return address

    // Every value of the poll is what the box holds at that debug address.
    const sim::VxEmulation& emulation = rig.Beta().Emulation();
    int cells = 0;
    for (const DebugRange& range : MakeVxPollPlan(rig.processor).reads)
        for (uint32_t a = range.first; a <= range.last; ++a, ++cells) {
            const auto address = static_cast<uint16_t>(a);
            const uint16_t mask = static_cast<uint16_t>((1u << VxDebugWidth(address, rig.processor)) - 1);
            ASSERT_EQ(Cell(address), emulation.ReadDebug(address) & mask) << "debug address " << a;
        }
    EXPECT_EQ(cells, 335 + 48 + 16 + 1 + 2 + 1 + 8 + 1 + 128);  // the 8 stack levels and their count
    EXPECT_EQ(Cell(0x300), 1);  // EEPROM byte 0
    EXPECT_EQ(rig.ctrl.Readings().stackPointer, rig.Beta().StatusValue(3) & 7);
    EXPECT_EQ(Cell(0x260), rig.ctrl.Readings().stackPointer);
    EXPECT_EQ(rig.ctrl.Readings().stopwatch, static_cast<uint32_t>(emulation.Stopwatch()));

    rig.ui.QueueBreakAnswer(BreakAnswer::Halt);
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"BREAK DETECTED!", " -> CODE", "Break cleared, emulation halted."}));
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0});
    EXPECT_FALSE(rig.running);
    EXPECT_FALSE(emulation.BreakLatched());
    // Reported once.
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines().size(), 3u);

    rig.ctrl.SingleStep();  // the return
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(Cell(DataAddress::Pc), kCallAddress + 1);
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "Halted...");

    rig.ctrl.WriteDataRegister(kCountRegister, 0x55);
    rig.ctrl.WriteW(0x42);
    rig.ctrl.WritePc(kSubAddress);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(Cell(kCountRegister), 0x55);
    EXPECT_EQ(Cell(DataAddress::W), 0x42);
    EXPECT_EQ(rig.ctrl.ReadPc(), kSubAddress);
    EXPECT_EQ(emulation.ReadDebug(kCountRegister), 0x55);

    // The trace: one record of four words per traced instruction that ran (1, 2 and the call at 3),
    // oldest first at the end of the memory; the record holds the address after the instruction's own,
    // also for the call, whose instruction the trace window then shows at "next address - 1".
    EXPECT_EQ(rig.ctrl.ReadTracePointer(), 12);
    const std::vector<uint16_t> trace = rig.ctrl.ReadTraceMemory();
    ASSERT_EQ(trace.size(), 1024u);
    std::vector<int> next;
    for (std::size_t i = 1024 - 12; i < 1024; i += 4) next.push_back(((trace[i + 2] & 7) << 8) | (trace[i + 1] & 0xFF));
    EXPECT_EQ(next, (std::vector<int>{2, 3, kCallAddress + 1}));
    EXPECT_EQ(trace[1024 - 12 + 3] & 0x8000, 0x8000);  // first record after the start
}

// Time passes on the cable while a poll reads the box: every 100th status read lets 1 ms of emulation
// run, as the many reads of a poll take time on a real port.
class SlowCable final : public sim::LptDevice {
public:
    SlowCable(sim::LptDevice& box, FakeClock& clock) : box_(box), clock_(clock) {}
    void DataWritten(uint8_t data) override { box_.DataWritten(data); }
    uint8_t StatusRead() override
    {
        if (++reads_ % 100 == 0) clock_.Advance(1);
        return box_.StatusRead();
    }

private:
    sim::LptDevice& box_;
    FakeClock& clock_;
    uint64_t reads_ = 0;
};

// Counts to 4 x 256 and stops at a code break on `stop` (address 7), a few milliseconds after the start.
constexpr const char* kSlowProgram = R"(
    list p=16f628
    #include <p16f628.inc>
    __config _XT_OSC & _WDT_OFF & _PWRTE_ON & _LVP_OFF
count equ 0x20
count2 equ 0x21
    org 0
    clrf count
    clrf count2
loop:
    incfsz count, f
    goto loop
    incf count2, f
    btfss count2, 2
    goto loop
stop:
    nop
    goto stop
    end
)";

TEST(PollAtABreak, ShowsTheRegistersOfTheStoppedTarget)
{
    constexpr uint16_t kStop = 7;
    EquipmentRig rig;
    rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
    rig.options.BetaModeLPT = 2;
    const LoadedProgram program = rig.LoadProgram("16f628", kSlowProgram);
    ASSERT_TRUE(program.ok) << program.log;
    rig.image->addressAttributes[kStop] |= AddressAttribute::Break;
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());

    SlowCable cable(rig.Beta(), rig.clock);
    rig.ports->Bus().Plug(0x278, &cable);
    rig.ctrl.Run();
    int polls = 0;
    do {
        ASSERT_TRUE(rig.ctrl.PollEquipment());
        ASSERT_LT(++polls, 50);
    } while (!rig.ctrl.BreakPending());
    rig.ports->Bus().Plug(0x278, &rig.Beta());

    // The poll that saw the break shows the target as it stopped, cell for cell.
    const sim::VxEmulation& emulation = rig.Beta().Emulation();
    EXPECT_EQ(rig.ctrl.Data().Pc(), kStop);
    EXPECT_EQ(rig.ctrl.Data().Get(0x21), 4);
    for (const DebugRange& range : MakeVxPollPlan(rig.processor).reads)
        for (uint32_t a = range.first; a <= range.last; ++a) {
            const auto address = static_cast<uint16_t>(a);
            const uint16_t mask = static_cast<uint16_t>((1u << VxDebugWidth(address, rig.processor)) - 1);
            ASSERT_EQ(rig.ctrl.Data().Get(address), emulation.ReadDebug(address) & mask) << "debug address " << a;
        }
    EXPECT_EQ(rig.ctrl.Readings().stopwatch, static_cast<uint32_t>(emulation.Stopwatch()));
}

TEST_F(DebugSession, StepDoesNothingWhileRunning)
{
    rig.ctrl.Run();
    const uint32_t stepsBefore = rig.Beta().FramesOf(sim::VxFrameKind::ControlWrite);
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.Beta().FramesOf(sim::VxFrameKind::ControlWrite), stepsBefore);
}

TEST_F(DebugSession, RunToAddressStopsQuietlyAndGivesTheAddressBack)
{
    // From the reset vector: 0, 1, 2, the call at 3, then the stop at sub (5), before the break at 6.
    EXPECT_EQ(rig.ctrl.SetTemporaryBreak(kSubAddress), kSubAddress);
    EXPECT_TRUE(rig.ctrl.TemporaryBreakPending());
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(kSubAddress) & 0x4000, 0x4000);
    RunAndPoll();
    EXPECT_EQ(Cell(DataAddress::Pc), kSubAddress);
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Stopped."});
    EXPECT_TRUE(rig.ui.BreakWindows().empty());
    EXPECT_FALSE(rig.running);
    EXPECT_FALSE(rig.ctrl.TemporaryBreakPending());
    EXPECT_EQ(rig.image->addressAttributes[kSubAddress] & AddressAttribute::Break, 0);
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(kSubAddress) & 0x4000, 0);

    // At an address with a break request of its own, the request stays.
    rig.ctrl.SetTemporaryBreak(kBreakAddress);
    RunAndPoll();
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines().back(), "Stopped.");
    EXPECT_NE(rig.image->addressAttributes[kBreakAddress] & AddressAttribute::Break, 0);
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(kBreakAddress) & 0x4000, 0x4000);
}

TEST_F(DebugSession, EventBreakThatContinuesKeepsRunning)
{
    rig.project.BreakEn = 0x0002;  // register write
    rig.project.FiBrkAdr = kCountRegister;
    rig.ctrl.ApplyOptionWrites();
    RunAndPoll();
    // The clrf at 0 writes the register: the target stops after it.
    EXPECT_EQ(rig.ctrl.BreakCause(), 0x02);
    EXPECT_EQ(Cell(DataAddress::Pc), 1);
    rig.ui.QueueBreakAnswer(BreakAnswer::Continue);
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"BREAK DETECTED!", " -> Register Write", "Break cleared."}));
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0x02});
    EXPECT_TRUE(rig.running);
    // The target went on, up to the next write (the incf at 1).
    rig.Wait(50);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_TRUE(rig.ctrl.BreakPending());
    EXPECT_EQ(rig.ctrl.BreakCause(), 0x02);
    EXPECT_EQ(Cell(DataAddress::Pc), 2);
    EXPECT_EQ(Cell(kCountRegister), 1);
}

TEST_F(DebugSession, CodeBreakWithoutTheWindowHalts)
{
    rig.project.ShowCodeBrkWin = false;
    RunAndPoll();
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"BREAK DETECTED!", " -> CODE", "Break cleared, emulation halted."}));
    EXPECT_TRUE(rig.ui.BreakWindows().empty());
    EXPECT_FALSE(rig.running);
}

TEST_F(DebugSession, ToggledRequestsReachTheBoxWord)
{
    rig.ctrl.ToggleBreakRequest(2);
    rig.ctrl.ToggleTraceRequest(kBreakAddress);
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(2) & 0xC000, 0xC000);  // traced loop body, now a break too
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(kBreakAddress) & 0xC000, 0xC000);
    rig.ctrl.ToggleBreakRequest(2);
    rig.ctrl.ToggleTraceRequest(kBreakAddress);
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(2) & 0xC000, 0x8000);
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(kBreakAddress) & 0xC000, 0x4000);
}

TEST_F(DebugSession, SettingsTheBoxHolds)
{
    sim::VxBox& box = rig.Beta();
    for (const uint8_t value : {0x37, 0x37, 0x00, 0xFF}) {
        rig.ctrl.WritePrescaler(value);
        EXPECT_EQ(box.Emulation().Prescaler(), value);
    }

    // A clock change while running loads the synthesizer and lets the target go on.
    rig.ctrl.Run();
    rig.project.Frequency = 4000000;
    rig.ctrl.SetClock();
    EXPECT_EQ(box.ClockGenerator().Value(), 104858u);
    EXPECT_FALSE(box.Emulation().Halted());
    rig.ctrl.Halt();
    EXPECT_TRUE(box.Emulation().Halted());

    rig.ctrl.WriteSignature(0xBEEF);
    EXPECT_EQ(rig.ctrl.ReadSignature(), 0xBEEF);

    rig.ctrl.WriteConfigRegister27(0x20);  // kit in use, nothing drives the line: the pull-up
    EXPECT_TRUE(rig.ctrl.ReadProgrammingDataLine());
    rig.ctrl.WriteConfigRegister27(0x00);
    EXPECT_FALSE(rig.ctrl.ReadProgrammingDataLine());

    rig.ctrl.Run();
    rig.Wait(5);
    rig.ctrl.Halt();
    EXPECT_EQ(rig.ctrl.ReadStopwatch(), static_cast<uint32_t>(box.Emulation().Stopwatch()));
    rig.ctrl.ClearStopwatch();
    EXPECT_EQ(rig.ctrl.ReadStopwatch(), 0u);

    // The oscillator nibble: processor setup bits 8, 7, 1, 0 for the 16F628's RA6/RA7 oscillator.
    for (const auto& [setUpProc, nibble] : {std::pair{0x0183, 0xF}, std::pair{0x0101, 0x9}, std::pair{0x0082, 0x6}}) {
        rig.project.SetUpProc = static_cast<uint16_t>(setUpProc);
        rig.ctrl.ApplyOptionWrites();
        EXPECT_EQ(box.Emulation().Oscillator(), nibble) << setUpProc;
    }

    rig.ctrl.SetTraceCapture(false);
    EXPECT_FALSE(rig.ctrl.TraceCaptureOn());
    EXPECT_EQ(box.ControlValue(4), 1);
    rig.ctrl.SettingsSync();  // keeps the remembered state
    EXPECT_EQ(box.ControlValue(4), 1);
}

}  // namespace
}  // namespace zepa::test
