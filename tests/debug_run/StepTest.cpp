// The stepping commands: DEMO's fixed moves, and on the simulated VX Beta step over a CALL with the
// temporary break, step out with its depth rule, the high-level step, and Esc ending the long loops.

#include "RunRig.h"

#include "core/hw/HwCtrl.h"
#include "core/session/SessionEquipment.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <gtest/gtest.h>

#include <functional>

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

TEST_F(Steps, StepOutReturnsToTheCallerOfTheRoutine)
{
    struct Case {
        const char* name;
        uint16_t from;  // inside sub, which the call at kCallSub entered
        const char* done;
    };
    // A nested call and its return (or RETLW) inside sub do not end the walk; sub's own return does.
    const Case cases[] = {
        {"from sub's first instruction", prog::kSub, "Done in 5 step(s)."},        // nop, call, nop, retlw, return
        {"from the nested call", prog::kCallInner, "Done in 4 step(s)."},          // call, nop, retlw, return
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.SetPc(prog::kCallSub);
        Do(DebugCommand::AsmStep);  // into sub: its return address is on the stack
        ASSERT_EQ(rig.Pc(), prog::kSub);
        rig.SetPc(c.from);
        rig.ClearConsole();
        Do(DebugCommand::StepOut);
        EXPECT_EQ(rig.Lines(), (Lines{"Step Out", c.done}));
        EXPECT_EQ(rig.Pc(), prog::kGotoLoop);
    }
}

// A routine interrupted on its way: the interrupt's entry counts as a call, so neither the handler's
// nested return nor its RETFIE ends the walk.
constexpr const char* kInterruptProgram = R"(; step out across an interrupt
    list p=16f628
    #include <p16f628.inc>
    __config _XT_OSC & _WDT_OFF & _PWRTE_ON & _LVP_OFF
count equ 0x20
    org 0
    goto start
    org 4
    call ack
    retfie
ack:
    bcf INTCON, T0IF
    return
start:
    bsf STATUS, RP0
    movlw 0x08
    movwf OPTION_REG
    bcf STATUS, RP0
main:
    call work
    goto main
work:
    movlw 0xF8
    movwf TMR0
    bcf INTCON, T0IF
    bsf INTCON, T0IE
    bsf INTCON, GIE
    movlw d'20'
    movwf count
wloop:
    decfsz count, f
    goto wloop
    bcf INTCON, GIE
    return
    end
)";

TEST(StepOutAcrossAnInterrupt, EndsInTheCallerNotInTheHandler)
{
    RunRig rig(Equipment::VxBeta);
    const std::string failure = rig.Start(kInterruptProgram);
    ASSERT_TRUE(failure.empty()) << failure;
    // 0 goto start, 4 call ack, 5 retfie, 6 ack, 7 return, 8 start .. 11, 12 main: call work,
    // 13 goto main, 14 work.
    constexpr uint16_t kCallWork = 12;
    constexpr uint16_t kGotoMain = 13;
    constexpr uint16_t kWork = 14;
    rig.SetPc(0);
    for (int i = 0; i < 6; ++i) rig.engine.Execute(DebugCommand::AsmStep, {});  // start, then the call
    ASSERT_EQ(rig.Pc(), kWork);
    rig.ClearConsole();
    rig.engine.Execute(DebugCommand::StepOut, {});
    EXPECT_EQ(rig.Pc(), kGotoMain);
    ASSERT_EQ(rig.Lines().size(), 2u);
    EXPECT_EQ(rig.Lines()[0], "Step Out");
    // work alone is 48 steps: 7 to set up, 20 decfsz and 19 goto, bcf and return; the handler's call,
    // bcf, return and retfie ran on the way.
    EXPECT_EQ(rig.Lines()[1], "Done in 52 step(s).");
    EXPECT_EQ(rig.session.Image().words[kCallWork] & 0x3800, 0x2000);  // the layout is as assumed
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

TEST_F(Steps, LongWalksKeepOneProgressLine)
{
    // The spin loop never returns and has no source line: each walk goes on until Esc (or its count).
    rig.session.Debug().lineMap[prog::kSpin] = kNoLine;
    rig.session.Project().ProjectType = 1;
    struct Case {
        const char* name;
        std::function<void()> walk;
        Lines lines;
    };
    const Case cases[] = {
        {"step out", [this] { EscAtPump(12); Do(DebugCommand::StepOut); },
         {"Step Out", "<Esc> to HALT. Steps done: 3000", "Done in 3071 step(s)."}},
        {"high-level step", [this] { EscAtPump(12); Do(DebugCommand::Step, {ActiveView::SourceCode, 0, false, kNoLine}); },
         {"Step (High Level)", "  <Esc> to HALT. Steps done: 3000", "  Done in 3071 step(s)."}},
        {"counted step", [this] { rig.ui.QueueInput("3500"); Do(DebugCommand::CountedStep); },
         {"Number of Steps", "<Esc> to HALT. Steps done: 3000", "Done in 3500 step(s)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.SetPc(prog::kSpin);
        rig.ClearConsole();
        rig.ui.onPendingEvents = nullptr;
        c.walk();
        EXPECT_EQ(rig.Lines(), c.lines);
    }
    // A line written between two reports is kept: the next report comes after it.
    rig.SetPc(prog::kSpin);
    rig.ClearConsole();
    rig.ui.onPendingEvents = [this](int call) {
        if (call == 5) rig.session.Console().Add("Note");
        if (call == 8) rig.session.Run().escapeRequest = true;
    };
    Do(DebugCommand::StepOut);
    EXPECT_EQ(rig.Lines(), (Lines{"Step Out", "<Esc> to HALT. Steps done: 1000", "Note",
                                  "<Esc> to HALT. Steps done: 2000", "Done in 2047 step(s)."}));
}

TEST_F(Steps, StepOverReportsABreakInsideTheRoutine)
{
    // A code break request at inner, which sub calls: the run stops there, not at the return address.
    rig.session.Hw().ToggleBreakRequest(prog::kInner);
    rig.SetPc(prog::kCallSub);
    Do(DebugCommand::StepOver);
    rig.ui.QueueBreakAnswer(BreakAnswer::Continue);
    rig.RunFor(50);
    rig.Refresh();
    EXPECT_EQ(rig.Lines(), (Lines{"Step Over", "BREAK DETECTED!", " -> CODE", "Break cleared."}));
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0});
    // Let go on, the step over still ends at the return address, quietly.
    EXPECT_TRUE(Running());
    EXPECT_TRUE(rig.session.Hw().TemporaryBreakPending());
    rig.RunFor(50);
    rig.Refresh();
    EXPECT_EQ(rig.Lines().back(), "Stopped.");
    EXPECT_EQ(rig.Pc(), prog::kGotoLoop);
    EXPECT_FALSE(rig.session.Image().HasAttribute(prog::kGotoLoop, AddressAttribute::Break));

    // Halted at the break instead, the return address gives its temporary break back.
    rig.SetPc(prog::kCallSub);
    rig.ClearConsole();
    Do(DebugCommand::StepOver);
    rig.ui.QueueBreakAnswer(BreakAnswer::Halt);
    rig.RunFor(50);
    rig.Refresh();
    EXPECT_EQ(rig.Lines(), (Lines{"Step Over", "BREAK DETECTED!", " -> CODE", "Break cleared, emulation halted."}));
    EXPECT_EQ(rig.Pc(), prog::kInner);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(rig.session.Hw().TemporaryBreakPending());
    EXPECT_FALSE(rig.session.Image().HasAttribute(prog::kGotoLoop, AddressAttribute::Break));
}

TEST_F(Steps, GotoCursorReportsAnEventBreakOnTheWay)
{
    // A register write break on count: the clrf at 0 writes it long before the cursor is reached.
    rig.session.Project().BreakEn = 0x0002;
    rig.session.Project().FiBrkAdr = prog::kCount;
    rig.session.Hw().ApplyOptionWrites();
    rig.SetPc(0);
    Do(DebugCommand::GotoCursor, rig.InProgramMemory(prog::kSpin));
    rig.ui.QueueBreakAnswer(BreakAnswer::Halt);
    rig.RunFor(50);
    rig.Refresh();
    EXPECT_EQ(rig.Lines(),
              (Lines{"Going to address: 000A", "BREAK DETECTED!", " -> Register Write", "Break cleared, emulation halted."}));
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0x02});
    EXPECT_EQ(rig.Pc(), 1);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(rig.session.Hw().TemporaryBreakPending());
}

TEST_F(DemoSteps, GotoCursorMovesThePc)
{
    rig.SetPc(0);
    Do(DebugCommand::GotoCursor, rig.InProgramMemory(prog::kInner));
    EXPECT_EQ(rig.Lines(), Lines{"Going to address: 0008"});
    EXPECT_EQ(rig.Pc(), prog::kInner);
    EXPECT_FALSE(Running());
    // So the next step goes on from there.
    Do(DebugCommand::AsmStep);
    EXPECT_EQ(rig.Pc(), prog::kRetlw);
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
