// A debugging session on a simulated VXUSB through the equipment layer: run to a code break, the poll
// with its debug reads in one request, the break report, step, register, W and PC writes, the trace
// in one request, the stopwatch, run-to-address stops and wake-up.

#include "Programs.h"
#include "UsbRig.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/VxPollPlan.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

class UsbDebugSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.UseProject(Proc::PIC16F628);
        const LoadedProgram program = rig.LoadProgram("16f628", kProgram628);
        ASSERT_TRUE(program.ok) << program.log;
        // Trace requests only over the loop body.
        for (uint8_t& attributes : rig.image->addressAttributes) attributes &= ~AddressAttribute::Trace;
        rig.image->addressAttributes[kBreakAddress] |= AddressAttribute::Break;
        for (int a = kLoopFirst; a <= kLoopLast; ++a) rig.image->addressAttributes[a] |= AddressAttribute::Trace;
        rig.ui.QueueAnswer(MsgAnswer::Ok);
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        rig.console.Clear();
        rig.ui.ClearRecords();
    }

    void RunAndPoll()
    {
        rig.ctrl.Run();
        rig.Wait(50);
        ASSERT_TRUE(rig.ctrl.PollEquipment());
    }

    uint16_t Cell(uint16_t address) const { return rig.ctrl.Data().Get(address); }

    UsbRig rig;
};

TEST_F(UsbDebugSession, RunToACodeBreakPollStepAndWrite)
{
    rig.ctrl.Run();
    rig.Wait(50);
    rig.ClearWrites();
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    // The link check, every debug read in one request, six status reads and the stopwatch request; the
    // status shows a new break, so the debug reads, status reads and stopwatch follow once more (the
    // first reads may be from before the stop).
    EXPECT_EQ(rig.Writes().size(), 9u + 8u);
    EXPECT_TRUE(rig.running);
    EXPECT_TRUE(rig.ctrl.BreakPending());
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "BREAK!");
    EXPECT_EQ(rig.ctrl.BreakCause(), 0);
    EXPECT_EQ(Cell(DataAddress::Pc), kBreakAddress);
    EXPECT_EQ(Cell(kCountRegister), 1);
    EXPECT_EQ(Cell(DataAddress::W), 1);
    EXPECT_EQ(Cell(DataAddress::Stack), kCallAddress + 1);

    // Every value of the poll is what the emulator holds at that debug address.
    const sim::VxEmulation& emulation = rig.Box().Emulation();
    int cells = 0;
    for (const DebugRange& range : MakeVxPollPlan(rig.processor).reads)
        for (uint32_t a = range.first; a <= range.last; ++a, ++cells) {
            const auto address = static_cast<uint16_t>(a);
            const uint16_t mask = static_cast<uint16_t>((1u << VxDebugWidth(address, rig.processor)) - 1);
            ASSERT_EQ(Cell(address), emulation.ReadDebug(address) & mask) << "debug address " << a;
        }
    EXPECT_EQ(cells, 335 + 48 + 16 + 1 + 2 + 1 + 8 + 1 + 128);  // the 8 stack levels and their count
    EXPECT_EQ(Cell(0x300), 1);
    EXPECT_EQ(rig.ctrl.Readings().stackPointer, rig.Box().StatusValue(3) & 7);
    EXPECT_EQ(rig.ctrl.Readings().tracePointer, rig.Box().StatusValue(7));
    EXPECT_EQ(rig.ctrl.Readings().stopwatch, static_cast<uint32_t>(emulation.Stopwatch()));
    EXPECT_GT(rig.ctrl.Readings().stopwatch, 0u);

    rig.ui.QueueBreakAnswer(BreakAnswer::Halt);
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"BREAK DETECTED!", " -> CODE", "Break cleared, emulation halted."}));
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0});
    EXPECT_FALSE(rig.running);
    EXPECT_FALSE(emulation.BreakLatched());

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
    EXPECT_TRUE(rig.Lines().size() == 3u);  // nothing timed out
}

TEST_F(UsbDebugSession, TraceInOneRequest)
{
    RunAndPoll();
    rig.ctrl.Halt();
    EXPECT_EQ(rig.ctrl.ReadTracePointer(), 12);
    rig.ClearWrites();
    const std::vector<uint16_t> trace = rig.ctrl.ReadTraceMemory();
    // The pointer, then 1024 fast trace reads of 6 bytes in one transfer.
    ASSERT_EQ(rig.Writes().size(), 2u);
    ASSERT_EQ(rig.Writes()[1].size(), 1024u * 6);
    // Address 12 (the pointer, the oldest entry): nibbles C, 0 and the top two bits 0.
    EXPECT_EQ(Bytes(rig.Writes()[1].begin(), rig.Writes()[1].begin() + 6), (Bytes{0x4C, 0x40, 0x20, 0x51, 0x1F, 0x0D}));
    ASSERT_EQ(trace.size(), 1024u);
    const sim::VxTraceMemory& memory = rig.Box().Emulation().Trace();
    for (uint32_t i = 0; i < 1024; ++i)
        ASSERT_EQ(trace[i], memory.Read(static_cast<uint16_t>((12 + i) % 1024))) << "entry " << i;
    // One record of four words per traced instruction (1, 2 and the call at 3), the newest last; each
    // holds the address after its instruction's own, the call's too.
    std::vector<int> next;
    for (std::size_t i = 1024 - 12; i < 1024; i += 4) next.push_back(((trace[i + 2] & 7) << 8) | (trace[i + 1] & 0xFF));
    EXPECT_EQ(next, (std::vector<int>{2, 3, kCallAddress + 1}));
}

TEST_F(UsbDebugSession, StopwatchTakesTheTripleWithAgreeingHighWords)
{
    RunAndPoll();
    rig.ctrl.Halt();
    rig.ClearWrites();
    EXPECT_EQ(rig.ctrl.ReadStopwatch(), static_cast<uint32_t>(rig.Box().Emulation().Stopwatch()));
    // Status 6, 5, 6, 6, 5, 6 in one request.
    ASSERT_EQ(rig.Writes().size(), 1u);
    EXPECT_EQ(rig.Writes()[0].size(), 6u * 10);

    // The second triple counts when its high words agree, else the first. Answer words: high, low,
    // high, high, low, high.
    struct Case {
        const char* label;
        std::vector<uint16_t> words;
        uint32_t expected;
    };
    const Case cases[] = {
        {"both agree", {0x0001, 0x1111, 0x0001, 0x0002, 0x0005, 0x0002}, 0x00020005},
        {"first changed", {0x0001, 0xFFFF, 0x0002, 0x0002, 0x0005, 0x0002}, 0x00020005},
        {"only the first agrees", {0x0002, 0x0010, 0x0002, 0x0002, 0xFFFF, 0x0003}, 0x00020010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        rig.afterRead = [&](std::span<uint8_t> bytes) {
            if (bytes.size() != 12) return;
            for (std::size_t i = 0; i < 6; ++i) {
                bytes[2 * i] = static_cast<uint8_t>(c.words[i]);
                bytes[2 * i + 1] = static_cast<uint8_t>(c.words[i] >> 8);
            }
        };
        EXPECT_EQ(rig.ctrl.ReadStopwatch(), c.expected);
    }
    rig.afterRead = nullptr;
}

TEST_F(UsbDebugSession, StepWaitsForReadyAtMost200MsThenStepsAnyway)
{
    rig.ClearWrites();
    // A board that never reports ready for a step: status register 1 reads 0.
    rig.afterRead = [](std::span<uint8_t> bytes) {
        if (bytes.size() == 2) bytes[0] = 0;
    };
    const uint32_t before = rig.clock.TickCount();
    rig.ctrl.SingleStep();
    rig.afterRead = nullptr;
    EXPECT_GE(rig.clock.TickCount() - before, 200u);
    EXPECT_LT(rig.clock.TickCount() - before, 210u);
    // The step went out all the same: value 1, address 8.
    ASSERT_FALSE(rig.Writes().empty());
    EXPECT_EQ(rig.Writes().back(), (Bytes{0x09, 0x08, 0x08, 0x08, 0x09, 0x08, 0x08, 0x09, 0x09, 0x0A}));
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(Cell(DataAddress::Pc), 1);
}

TEST_F(UsbDebugSession, StepDoesNothingWhileRunning)
{
    rig.ctrl.Run();
    rig.ClearWrites();
    rig.ctrl.SingleStep();
    EXPECT_TRUE(rig.Writes().empty());
}

TEST_F(UsbDebugSession, RunToAddressStopsQuietly)
{
    EXPECT_EQ(rig.ctrl.SetTemporaryBreak(kSubAddress), kSubAddress);
    EXPECT_EQ(rig.Box().Emulation().ReadProgram(kSubAddress) & 0x4000, 0x4000);
    RunAndPoll();
    EXPECT_EQ(Cell(DataAddress::Pc), kSubAddress);
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Stopped."});
    EXPECT_FALSE(rig.running);
    EXPECT_EQ(rig.Box().Emulation().ReadProgram(kSubAddress) & 0x4000, 0);
}

TEST_F(UsbDebugSession, WakeUpWaits10Ms)
{
    const uint64_t before = rig.clock.TotalSlept();
    rig.ctrl.WakeUp();
    EXPECT_EQ(rig.clock.TotalSlept() - before, 10u);
}

TEST_F(UsbDebugSession, ClockSetGivesUpAfter999Reads)
{
    // An emulator that never reports halted: status register 0 reads 0.
    rig.afterRead = [](std::span<uint8_t> bytes) {
        if (bytes.size() == 2) bytes[0] = bytes[1] = 0;
    };
    rig.ClearWrites();
    rig.ctrl.SetClock();
    rig.afterRead = nullptr;
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"INTERNAL ERROR: TIMEOUT DURING CLOCK SET ATTEMPT!"});
    // The halt, 999 status reads, no clock load.
    EXPECT_EQ(rig.Writes().size(), 1u + 999u);
}

TEST_F(UsbDebugSession, ClockAndPrescaler)
{
    rig.project.Frequency = 4000000;
    rig.ctrl.SetClock();
    EXPECT_EQ(rig.Box().ClockGenerator().Value(), 104858u);
    rig.ctrl.WritePrescaler(0x37);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Readings().prescaler, 0x37);
    EXPECT_EQ(Cell(DataAddress::Prescaler), 0x37);
}

}  // namespace
}  // namespace zepa::test
