// The stepping commands: DEMO's fixed moves, and on the simulated VX Beta step over a CALL with the
// temporary break, step out with its depth rule, the high-level step, and Esc ending the long loops.

#include "RunRig.h"

#include "core/hw/HwCtrl.h"
#include "core/session/SessionEquipment.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

class Steps : public ::testing::Test {
protected:
    explicit Steps(Equipment equipment = Equipment::VxBeta) : rig(equipment) {}

    void SetUp() override
    {
        const std::string failure = rig.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }

    void Do(DebugCommand command, const CommandContext& context = {}) { rig.engine.Execute(command, context); }
    bool Running() { return rig.session.Run().running; }
    // Esc pressed while the loop lets events through for the n-th time.
    void EscAtPump(int n)
    {
        rig.ui.onPendingEvents = [this, n](int call) {
            if (call == n) rig.session.Run().escapeRequest = true;
        };
    }

    RunRig rig;
};

class DemoSteps : public Steps {
protected:
    DemoSteps() : Steps(Equipment::Demo) {}
};

TEST_F(DemoSteps, FixedMovesMaskedToProgramMemory)
{
    const uint16_t mask = rig.session.Processor().programTop;
    ASSERT_EQ(mask, 0x7FF);
    rig.SetPc(0x7FC);
    Do(DebugCommand::StepOver);
    EXPECT_EQ(rig.Pc(), 4);
    rig.SetPc(0x7FE);
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Pc(), 2);
    rig.SetPc(0x7FF);
    Do(DebugCommand::AsmStep);
    EXPECT_EQ(rig.Pc(), 0);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Over", "Step Out", "Step"}));
}

TEST_F(DemoSteps, HighLevelStepFindsTheNextLineInOnePass)
{
    // Lines at 0 .. 10 only: from the last one the search wraps to 0.
    rig.SetPc(prog::kSpin);
    rig.session.Project().ProjectType = 1;
    Do(DebugCommand::Step, {ActiveView::SourceCode, 0, false, kNoLine});
    EXPECT_EQ(rig.Lines(), Lines{"Step (High Level)"});
    EXPECT_EQ(rig.Pc(), 0);
    rig.session.Debug().lineMap[1] = kNoLine;
    Do(DebugCommand::Step, {ActiveView::SourceCode, 0, false, kNoLine});
    EXPECT_EQ(rig.Pc(), 2);

    // No line anywhere: one pass, and the PC stays.
    rig.session.Debug().lineMap.fill(kNoLine);
    rig.SetPc(prog::kSub);
    Do(DebugCommand::Step, {ActiveView::SourceCode, 0, false, kNoLine});
    EXPECT_EQ(rig.Pc(), prog::kSub);
}

TEST_F(Steps, StepOverAnInstructionTakesOneStep)
{
    rig.SetPc(0);
    Do(DebugCommand::StepOver);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Over", "Done in 1 step(s)."}));
    EXPECT_EQ(rig.Pc(), 1);
    EXPECT_FALSE(Running());
}

TEST_F(Steps, StepOverACallRunsToTheNextAddress)
{
    rig.SetPc(prog::kCallSub);
    Do(DebugCommand::StepOver);
    EXPECT_EQ(rig.Lines(), Lines{"Step Over"});
    EXPECT_TRUE(Running());
    EXPECT_TRUE(rig.session.Hw().TemporaryBreakPending());
    // The return address had no break request of its own, and keeps none.
    rig.RunFor(50);
    rig.Refresh();
    EXPECT_EQ(rig.Lines(), (Lines{"Step Over", "Stopped."}));
    EXPECT_FALSE(Running());
    EXPECT_EQ(rig.Pc(), prog::kGotoLoop);
    EXPECT_FALSE(rig.session.Hw().TemporaryBreakPending());
    EXPECT_FALSE(rig.session.Image().HasAttribute(prog::kGotoLoop, AddressAttribute::Break));
    EXPECT_TRUE(rig.ui.BreakWindows().empty());
}

TEST_F(Steps, StepOutOnAReturnTakesOneStep)
{
    // Into sub through its call first, so the return has somewhere to go.
    rig.SetPc(prog::kCallSub);
    Do(DebugCommand::AsmStep);
    rig.SetPc(prog::kReturn);
    rig.ClearConsole();
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Out", "Done in 1 step."}));
    EXPECT_EQ(rig.Pc(), prog::kGotoLoop);
}

TEST_F(Steps, StepOutStopsOnTheReturnWhereTheDepthDropsBelowOne)
{
    rig.SetPc(prog::kCallSub);
    Do(DebugCommand::AsmStep);  // into sub
    ASSERT_EQ(rig.Pc(), prog::kSub);
    rig.ClearConsole();
    // sub: nop, call inner (depth 1), inner: nop, retlw (depth 0): the walk stops before the retlw.
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Out", "Done in 3 step(s)."}));
    EXPECT_EQ(rig.Pc(), prog::kRetlw);
    // A second step out steps over it, a third one over sub's return.
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Pc(), prog::kReturn);
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Pc(), prog::kGotoLoop);
    EXPECT_EQ(rig.Lines().back(), "Done in 1 step.");
}

TEST_F(Steps, StepOutFromACallCountsItsDepth)
{
    // call sub (1), nop, call inner (2), nop, retlw (1: goes on), return (0).
    rig.SetPc(prog::kCallSub);
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Out", "Done in 5 step(s)."}));
    EXPECT_EQ(rig.Pc(), prog::kReturn);
}

TEST_F(Steps, EscEndsStepOutAtAPump)
{
    // The spin loop never returns; Esc comes with the fourth pump, at step 1023.
    rig.SetPc(prog::kSpin);
    rig.session.Run().escapeRequest = true;  // an old Esc does not end the next walk at once
    EscAtPump(4);
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Out", "<Esc> to HALT. Steps done: 1000", "Done in 1023 step(s)."}));
    EXPECT_EQ(rig.ui.PendingEventCalls(), 4);
    EXPECT_EQ(rig.Pc(), prog::kSpin);
}

TEST_F(Steps, HighLevelStepWalksToTheNextLine)
{
    rig.session.Project().ProjectType = 1;
    for (int a = 0; a < 3; ++a) rig.session.Debug().lineMap[a] = kNoLine;
    rig.SetPc(0);
    Do(DebugCommand::Step, {ActiveView::SourceCode, 0, false, kNoLine});
    EXPECT_EQ(rig.Lines(), (Lines{"Step (High Level)", "  Done in 3 step(s)."}));
    EXPECT_EQ(rig.Pc(), prog::kCallSub);
}

TEST_F(Steps, EscEndsTheHighLevelStep)
{
    rig.session.Debug().lineMap[prog::kSpin] = kNoLine;
    rig.SetPc(prog::kSpin);
    EscAtPump(1);
    rig.session.Project().ProjectType = 1;
    Do(DebugCommand::Step, {ActiveView::SourceCode, 0, false, kNoLine});
    EXPECT_EQ(rig.Lines(), (Lines{"Step (High Level)", "  Done in 255 step(s)."}));
    EXPECT_EQ(rig.Pc(), prog::kSpin);
}

TEST_F(Steps, HighLevelStepWithoutAnySourceLineLeavesThePc)
{
    rig.session.Debug().lineMap.fill(kNoLine);
    rig.SetPc(0);
    rig.run.HighLevelStep();
    EXPECT_EQ(rig.Lines(), (Lines{"Step (High Level)", "  Done in 0 step(s)."}));
    EXPECT_EQ(rig.Pc(), 0);
}

TEST_F(Steps, ClassificationGivesUpAfter8192Polls)
{
    // The emulator runs although run control thinks it halted: it never reports ready for a step.
    rig.SetPc(prog::kCallSub);
    rig.session.Hw().Run();
    rig.session.Run().running = false;
    sim::VxBox& box = rig.session.Equipment().SimulatedPorts().Beta();
    const uint32_t statusReads = box.FramesOf(sim::VxFrameKind::StatusRead);
    const uint32_t debugReads = box.FramesOf(sim::VxFrameKind::DebugRead);
    EXPECT_FALSE(rig.run.CallAtPc());
    EXPECT_EQ(box.FramesOf(sim::VxFrameKind::StatusRead) - statusReads, 8192u);
    EXPECT_TRUE(rig.run.ReturnAtPc());
    EXPECT_EQ(box.FramesOf(sim::VxFrameKind::StatusRead) - statusReads, 2 * 8192u);
    EXPECT_EQ(box.FramesOf(sim::VxFrameKind::DebugRead), debugReads);  // the PC is not read

    // Halted, the first poll answers and the word at the PC is classified.
    rig.SetPc(prog::kCallSub);
    EXPECT_TRUE(rig.run.CallAtPc());
    EXPECT_FALSE(rig.run.ReturnAtPc());
    rig.SetPc(prog::kRetlw);
    EXPECT_FALSE(rig.run.CallAtPc());
    EXPECT_TRUE(rig.run.ReturnAtPc());
}

TEST_F(Steps, GotoCursorStopsAtTheAddress)
{
    rig.SetPc(0);
    Do(DebugCommand::GotoCursor, rig.InSourceAt(prog::kInner));
    EXPECT_EQ(rig.Lines(), Lines{"Going to address: 0008"});
    EXPECT_TRUE(Running());
    rig.RunFor(50);
    rig.Refresh();
    EXPECT_EQ(rig.Lines().back(), "Stopped.");
    EXPECT_EQ(rig.Pc(), prog::kInner);
    EXPECT_FALSE(Running());
}

TEST_F(Steps, StopwatchCounterTwoCountsFromItsClear)
{
    rig.SetPc(0);
    Do(DebugCommand::ClearStopwatch);
    for (int i = 0; i < 4; ++i) Do(DebugCommand::AsmStep);  // clrf, incf, movf, call: 5 cycles
    rig.engine.Poll();
    EXPECT_EQ(rig.engine.Target().cycles, 5u);
    EXPECT_EQ(rig.engine.Target().cycles2Base, 0u);
    Do(DebugCommand::ClearStopwatch2);
    Do(DebugCommand::AsmStep);
    rig.engine.Poll();
    const TargetSnapshot target = rig.engine.Target();
    EXPECT_EQ(target.cycles, 6u);  // counter 1 goes on
    EXPECT_EQ(target.cycles - target.cycles2Base, 1u);
    Do(DebugCommand::ClearStopwatch);
    rig.engine.Poll();
    EXPECT_EQ(rig.engine.Target().cycles, 0u);
    EXPECT_EQ(rig.engine.Target().cycles2Base, 0u);
}

}  // namespace
}  // namespace zepa::test
