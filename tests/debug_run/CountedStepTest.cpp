// The counted step: its input box and the answers it refuses, counting instructions or the emulator's
// machine cycles (a two-cycle instruction over the target stops at target + 1), and Esc.

#include "RunRig.h"

#include "core/hw/HwCtrl.h"

#include <gtest/gtest.h>

#include <optional>

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

class CountedSteps : public ::testing::TestWithParam<Equipment> {
protected:
    void SetUp() override
    {
        // Start assembles and loads the program and brings the equipment up. A non-empty result is
        // the reason it failed, and the assertion stops the test with that text before any step
        // runs.
        const std::string failure = rig.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }
    // Queues the answer that the scripted input box will return, then runs the command that asks
    // for it, so the answer has to be queued first. A nullopt answer plays the user cancelling the
    // box.
    void Count(CountMode mode, std::optional<std::string> answer)
    {
        rig.ui.QueueInput(std::move(answer));
        rig.engine.Execute(mode == CountMode::Steps ? DebugCommand::CountedStep : DebugCommand::CycleStep, {});
    }

    RunRig rig{GetParam()};
};

struct Answer {
    std::optional<std::string> text;
    const char* outcome;  // the last console line
    uint16_t steps;       // how far the PC moved through the spin-free code from 0 (DEMO: +steps)
};

TEST_P(CountedSteps, AnswersAndTheirOutcome)
{
    // Each row starts from PC 0 with an empty console. Accepted counts are decimal, or hex after
    // '$' ("$2" is 2), and surrounding blanks are trimmed. Zero, negatives, anything above
    // 1000000, stray characters and a bare '$' are refused. An empty answer and a cancelled box
    // both cancel the command. Counts of 1 to 3 leave the PC equal to the count, because the first
    // jump is the call at address 3.
    const std::vector<Answer> answers = {
        {"1", "Done in 1 step(s).", 1},
        {"3", "Done in 3 step(s).", 3},
        {"$2", "Done in 2 step(s).", 2},
        {" 2 ", "Done in 2 step(s).", 2},
        {"0", "Invalid input!", 0},
        {"-1", "Invalid input!", 0},
        {"1000001", "Invalid input!", 0},
        {"99999999999999999999", "Invalid input!", 0},
        {"12a", "Invalid input!", 0},
        {"$", "Invalid input!", 0},
        {"1.5", "Invalid input!", 0},
        {"", "Command cancelled.", 0},
        {std::nullopt, "Command cancelled.", 0},
    };
    for (const Answer& answer : answers) {
        const std::string name = answer.text ? "\"" + *answer.text + "\"" : "cancel";
        rig.SetPc(0);
        rig.ClearConsole();
        Count(CountMode::Steps, answer.text);
        const Lines lines = rig.Lines();
        // Exactly two lines: the caption written before the box opens, then the outcome. Counts
        // this small print no progress line.
        ASSERT_EQ(lines.size(), 2u) << name;
        EXPECT_EQ(lines[0], "Number of Steps") << name;
        EXPECT_EQ(lines[1], answer.outcome) << name;
        EXPECT_EQ(rig.Pc(), answer.steps) << name;
    }
    // Every row opens the same box, so checking the last one is enough. No unused answers means
    // each queued answer, the nullopt included, was taken.
    ASSERT_FALSE(rig.ui.Inputs().empty());
    EXPECT_EQ(rig.ui.Inputs().back().caption, "Input value");
    EXPECT_EQ(rig.ui.Inputs().back().prompt, "Enter required number of steps.");
    EXPECT_EQ(rig.ui.Inputs().back().initial, "");
    EXPECT_EQ(rig.ui.UnusedAnswers(), 0u);
}

TEST_P(CountedSteps, CycleCaptionAndPrompt)
{
    rig.SetPc(0);
    // The cycle count has its own caption and prompt. "x" is refused, so the PC stays at 0.
    Count(CountMode::Cycles, "x");
    EXPECT_EQ(rig.Lines(), (Lines{"Machine Cycle Number Step", "Invalid input!"}));
    ASSERT_EQ(rig.ui.Inputs().size(), 1u);
    EXPECT_EQ(rig.ui.Inputs()[0].prompt, "Enter required number of instruction cycles.");
    EXPECT_EQ(rig.Pc(), 0);
}

// From the spin loop the count would not finish on its own. The pending-event hook runs once per
// thousand steps and sets the escape request there, so the count stops at 1000 and prints the
// progress line before the result.
TEST_P(CountedSteps, EscEndsTheCountAtItsThousandthStep)
{
    rig.SetPc(prog::kSpin);
    rig.ui.onPendingEvents = [this](int) { rig.session.Run().escapeRequest = true; };
    Count(CountMode::Steps, "1000000");
    EXPECT_EQ(rig.Lines(), (Lines{"Number of Steps", "<Esc> to HALT. Steps done: 1000", "Done in 1000 step(s)."}));
    EXPECT_EQ(rig.ui.PendingEventCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(RunControl, CountedSteps, ::testing::Values(Equipment::Demo, Equipment::VxBeta),
                         [](const auto& info) { return info.param == Equipment::Demo ? "Demo" : "VxBeta"; });

TEST(CountedStepsDemo, LargestCountAndCyclesAsSteps)
{
    RunRig rig(Equipment::Demo);
    ASSERT_EQ(rig.Start(), "");
    rig.ui.QueueInput("1000000");
    rig.engine.Execute(DebugCommand::CountedStep, {});
    EXPECT_EQ(rig.Lines().back(), "Done in 1000000 step(s).");
    // In DEMO each step advances the PC by one, wrapping within 11 bits. A million steps therefore
    // leave it at 1000000 & 0x7FF, which is 576.
    EXPECT_EQ(rig.Pc(), 1000000 & 0x7FF);
    // There is one pending-event call per thousand steps: 1000000 / 1000 = 1000.
    EXPECT_EQ(rig.ui.PendingEventCalls(), 1000);
    // No stopwatch without equipment: each step counts as one cycle.
    rig.SetPc(0);
    rig.ui.QueueInput("7");
    rig.engine.Execute(DebugCommand::CycleStep, {});
    EXPECT_EQ(rig.Lines().back(), "Done in 7 step(s).");
    EXPECT_EQ(rig.Pc(), 7);
}

// Running totals from 0 are 1, 2, 3, 5, 6. A target of 3 ends after movf (3 steps, PC 3). A target
// of 4 is overshot by the two-cycle call to 5 (4 steps, PC 5). A target of 5 is met exactly by the
// same call. A target of 6 ends after the nop in sub (5 steps, PC 6).
TEST(CountedStepsVxBeta, MachineCyclesStopAtTargetOrOneBeyond)
{
    RunRig rig(Equipment::VxBeta);
    ASSERT_EQ(rig.Start(), "");
    struct CycleCase {
        const char* cycles;
        const char* outcome;
        uint16_t pc;
    };
    // From 0: clrf (1), incf (2), movf (3), call (5), nop (6) ...
    for (const CycleCase& c : {CycleCase{"3", "Done in 3 step(s).", prog::kCallSub},
                               CycleCase{"4", "Done in 4 step(s).", prog::kSub},  // inside the call: 5 = 4 + 1
                               CycleCase{"5", "Done in 4 step(s).", prog::kSub},
                               CycleCase{"6", "Done in 5 step(s).", prog::kCallInner}}) {
        rig.SetPc(0);
        // Clearing the stopwatch makes every case count from zero, so the totals above apply.
        rig.session.Hw().ClearStopwatch();
        rig.ui.QueueInput(c.cycles);
        rig.engine.Execute(DebugCommand::CycleStep, {});
        EXPECT_EQ(rig.Lines().back(), c.outcome) << c.cycles;
        EXPECT_EQ(rig.Pc(), c.pc) << c.cycles;
    }
    // From a counter that is not zero.
    rig.SetPc(prog::kCallSub);
    rig.ui.QueueInput("2");
    rig.engine.Execute(DebugCommand::CycleStep, {});
    EXPECT_EQ(rig.Lines().back(), "Done in 1 step(s).");
    EXPECT_EQ(rig.Pc(), prog::kSub);
}

}  // namespace
}  // namespace zepa::test
