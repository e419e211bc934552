// Run control's commands in DEMO and on the simulated VX Beta: each command's caption or refusal and
// their order, the PC they leave, New PC and Goto Cursor texts, the start-up code step after Reset,
// Step's choice, animation and randomized RAM.

#include "RunRig.h"

#include "core/debug/RunBuildHost.h"
#include "core/debug/RunTexts.h"
#include "core/hw/HwCtrl.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Same two-equipment fixture, with helpers for running commands, reading the run state and making
// start-up code that has no source lines.
class EachEquipment : public ::testing::TestWithParam<Equipment> {
protected:
    void SetUp() override
    {
        const std::string failure = rig.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }

    void Do(DebugCommand command, const CommandContext& context = {}) { rig.engine.Execute(command, context); }
    bool Running() { return rig.session.Run().running; }

    // A COD project whose compiler start-up code (addresses 0 to 2) has no source lines.
    void StartUpCodeWithoutLines()
    {
        // With ProjectType 1 and addresses 0 to 2 unmapped, address 3 (call sub) is the first
        // address with a source line. That is where the start-up code step stops.
        rig.session.Project().ProjectType = 1;
        for (int a = 0; a < 3; ++a) rig.session.Debug().lineMap[a] = kNoLine;
    }

    RunRig rig{GetParam()};
};

struct Refusal {
    const char* name;
    DebugCommand command;
    CommandContext context;
    Lines lines;
};

TEST_P(EachEquipment, RefusalsWhileRunningChangeNothing)
{
    // Both contexts point at 0x1A. Program Memory is a window that Goto Cursor and New PC accept.
    // Watches is refused by Goto Cursor before it even looks at the running state.
    const CommandContext programMemory{ActiveView::ProgramMemory, 0x1A, true, kNoLine};
    const CommandContext watches{ActiveView::Watches, 0x1A, true, kNoLine};
    // Most refusals print a single line. Step Out and Randomize print their caption first, and
    // Goto Cursor checks the window before the running state.
    const std::vector<Refusal> refusals = {
        {"asm step", DebugCommand::AsmStep, {}, {"CANNOT APPLY \"STEP\" WHILE RUNNING!"}},
        {"step", DebugCommand::Step, {}, {"CANNOT APPLY \"STEP\" WHILE RUNNING!"}},
        {"step over", DebugCommand::StepOver, {}, {"CANNOT APPLY \"STEP\" WHILE RUNNING!"}},
        {"step out: caption first", DebugCommand::StepOut, {}, {"Step Out", "CANNOT APPLY \"STEP\" WHILE RUNNING!"}},
        {"steps", DebugCommand::CountedStep, {}, {"CANNOT APPLY \"STEP\" WHILE RUNNING!"}},
        {"cycles", DebugCommand::CycleStep, {}, {"CANNOT APPLY \"STEP\" WHILE RUNNING!"}},
        {"goto cursor", DebugCommand::GotoCursor, programMemory, {"CANNOT APPLY \"GOTO CURSOR\" WHILE RUNNING!"}},
        {"goto cursor: window check first", DebugCommand::GotoCursor, watches,
         {"\"Goto Cursor\" can be used only in Program Memory or Source Code window."}},
        {"new pc", DebugCommand::NewPc, programMemory, {"CANNOT CHANGE PC WHILE RUNNING!"}},
        {"clear breaks", DebugCommand::ClearAllBreaks, {}, {"THIS FUNCTION IS NOT AVAILABLE WHILE RUNNING!"}},
        {"clear traces", DebugCommand::ClearAllTraces, {}, {"THIS FUNCTION IS NOT AVAILABLE WHILE RUNNING!"}},
        {"set traces", DebugCommand::SetAllTraces, {}, {"THIS FUNCTION IS NOT AVAILABLE WHILE RUNNING!"}},
        {"randomize: caption first", DebugCommand::RandomizeRam, {},
         {"Randomize RAM contents...", "Warning: Cannot Randomize memory while running!"}},
        {"toggle break", DebugCommand::ToggleBreak, programMemory, {"WARNING: Function not available while running!"}},
        {"toggle trace", DebugCommand::ToggleTrace, programMemory, {"WARNING: Function not available while running!"}},
    };
    // A spin loop: the running target stays where it is.
    rig.SetPc(prog::kSpin);
    // Running from the spin loop keeps the target at kSpin, so the PC after the final Halt shows
    // no refusal moved it.
    Do(DebugCommand::Run);
    ASSERT_TRUE(Running());
    // Snapshots of the address attributes and the data memory, compared afterwards to prove the
    // refusals changed neither.
    const auto attributes = rig.session.Image().addressAttributes;
    const auto data = rig.session.Hw().Data();
    for (const Refusal& refusal : refusals) {
        rig.ClearConsole();
        Do(refusal.command, refusal.context);
        EXPECT_EQ(rig.Lines(), refusal.lines) << refusal.name;
        EXPECT_TRUE(Running()) << refusal.name;
        // No input box may open. The counted and cycle steps are refused before they ask for a
        // number.
        EXPECT_TRUE(rig.ui.Inputs().empty()) << refusal.name;
    }
    EXPECT_EQ(rig.session.Image().addressAttributes, attributes);
    for (uint16_t a = 0; a < DataAddress::Cells; ++a) ASSERT_EQ(rig.session.Hw().Data().Get(a), data.Get(a)) << a;
    Do(DebugCommand::Halt);
    EXPECT_EQ(rig.Pc(), prog::kSpin);
}

struct Caption {
    DebugCommand command;
    Lines lines;
    bool runningAfter;
};

TEST_P(EachEquipment, CaptionsOfCommandsThatGoAhead)
{
    // The rows run in order on one rig, so each row's running state follows from the rows before
    // it. Run twice keeps running. The flag and stopwatch commands leave it running. Halt twice
    // stays halted. Go from reset runs again. The step, bulk and randomize rows then run while
    // halted, and the bulk break and trace rows add an "OK" line.
    const std::vector<Caption> captions = {
        {DebugCommand::Run, {"Run"}, true},
        {DebugCommand::Run, {"Run"}, true},  // runs again
        {DebugCommand::Reset, {"Reset"}, true},
        {DebugCommand::ClearResetFlag, {"Clear Reset Flag..."}, true},
        {DebugCommand::ClearTraceOverflow, {"Clear Trace Overflow Flag..."}, true},
        {DebugCommand::WakeUp, {"WakeUp from SLEEPing state..."}, true},
        {DebugCommand::ClearStopwatch, {"Clear Stopwatch: Counters 1 & 2"}, true},
        {DebugCommand::ClearStopwatch2, {"Clear Stopwatch: Counter 2"}, true},
        {DebugCommand::Halt, {"Halt"}, false},
        {DebugCommand::Halt, {"Halt"}, false},
        {DebugCommand::GoFromReset, {"Go from reset"}, true},
        {DebugCommand::Halt, {"Halt"}, false},
        {DebugCommand::AsmStep, {"Step"}, false},
        {DebugCommand::ClearAllBreaks, {"Clear All Code Break Requests...", "OK"}, false},
        {DebugCommand::SetAllTraces, {"Set All Trace Requests...", "OK"}, false},
        {DebugCommand::ClearAllTraces, {"Clear All Trace Requests...", "OK"}, false},
        {DebugCommand::RandomizeRam, {"Randomize RAM contents..."}, false},
    };
    for (const Caption& caption : captions) {
        rig.ClearConsole();
        Do(caption.command);
        EXPECT_EQ(rig.Lines(), caption.lines);
        EXPECT_EQ(Running(), caption.runningAfter) << caption.lines.front();
    }
}

// clrf, incf and movf don't branch, so three steps from 0 give PCs 1, 2 and 3. Reset brings the PC
// back to 0 and leaves the target halted.
TEST_P(EachEquipment, InstructionStepAndResetMoveThePc)
{
    rig.SetPc(0);
    for (uint16_t expected = 1; expected <= 3; ++expected) {
        Do(DebugCommand::AsmStep);
        EXPECT_EQ(rig.Pc(), expected);
    }
    Do(DebugCommand::Reset);
    EXPECT_EQ(rig.Pc(), 0);
    EXPECT_FALSE(Running());
}

TEST_P(EachEquipment, BulkRequestsCoverEveryAddress)
{
    // programTop is both the highest address checked and the loop bound. Breaks at kSub and at
    // programTop itself check that both ends are cleared.
    const uint16_t mask = rig.session.Processor().programTop;
    rig.session.Image().addressAttributes[prog::kSub] |= AddressAttribute::Break;
    rig.session.Image().addressAttributes[mask] |= AddressAttribute::Break;
    Do(DebugCommand::SetAllTraces);
    Do(DebugCommand::ClearAllBreaks);
    for (uint32_t a = 0; a <= mask; ++a) {
        ASSERT_TRUE(rig.session.Image().HasAttribute(static_cast<int>(a), AddressAttribute::Trace)) << a;
        ASSERT_FALSE(rig.session.Image().HasAttribute(static_cast<int>(a), AddressAttribute::Break)) << a;
    }
    // Code-present bits are left alone.
    EXPECT_TRUE(rig.session.Image().HasAttribute(0, AddressAttribute::Used));
    Do(DebugCommand::ClearAllTraces);
    for (uint32_t a = 0; a <= mask; ++a)
        ASSERT_FALSE(rig.session.Image().HasAttribute(static_cast<int>(a), AddressAttribute::Trace)) << a;
}

TEST_P(EachEquipment, NewPcThreeDigitsGotoCursorFour)
{
    rig.SetPc(0);
    // New PC prints the address with three hex digits and updates the data memory image's PC as
    // well.
    Do(DebugCommand::NewPc, rig.InProgramMemory(0x1A));
    EXPECT_EQ(rig.Lines(), Lines{"PC changed to new address: 01A"});
    EXPECT_EQ(rig.Pc(), 0x1A);
    EXPECT_EQ(rig.session.Hw().Data().Pc(), 0x1A);

    rig.ClearConsole();
    rig.SetPc(0);
    // Goto Cursor prints four hex digits for the same address.
    Do(DebugCommand::GotoCursor, rig.InProgramMemory(0x1A));
    EXPECT_EQ(rig.Lines(), Lines{"Going to address: 001A"});
    // The equipment runs to the address; without it the PC is simply put there.
    EXPECT_EQ(Running(), rig.Hardware());
    if (!rig.Hardware()) {
        EXPECT_EQ(rig.Pc(), 0x1A);
    }
    // Halts so the source-window case below starts from a stopped target.
    Do(DebugCommand::Halt);

    // The source window needs a line with code.
    rig.ClearConsole();
    // Line index 0 is the comment at the top of the file. It has no code, so Goto Cursor refuses
    // and nothing runs.
    Do(DebugCommand::GotoCursor, rig.InSourceLine(0));
    EXPECT_EQ(rig.Lines(), Lines{"No code assigned to selected this source code line!"});
    EXPECT_FALSE(Running());
}

TEST_P(EachEquipment, ResetWalksTheStartUpCode)
{
    StartUpCodeWithoutLines();
    rig.SetPc(prog::kSub);
    // Reset puts the PC at 0, then a high-level step walks addresses 0 to 2 up to address 3. The
    // VX Beta also reports that the walk took three steps.
    Do(DebugCommand::Reset);
    Lines expected{"Reset", "Executing Start-Up Code.", "Step (High Level)"};
    if (rig.Hardware()) expected.push_back("  Done in 3 step(s).");
    EXPECT_EQ(rig.Lines(), expected);
    EXPECT_EQ(rig.Pc(), prog::kCallSub);  // the first address with a source line

    // Without the option, and in an ASM project, the reset stays at 0.
    rig.session.Project().ExecStartUpCode = false;
    rig.ClearConsole();
    Do(DebugCommand::Reset);
    EXPECT_EQ(rig.Lines(), Lines{"Reset"});
    EXPECT_EQ(rig.Pc(), 0);
    rig.session.Project().ExecStartUpCode = true;
    rig.session.Project().ProjectType = 0;
    Do(DebugCommand::Reset);
    EXPECT_EQ(rig.Pc(), 0);

    // At a line already: only the caption.
    rig.session.Project().ProjectType = 1;
    // Mapping address 0 to a line means the reset already sits on code, so only the notice follows
    // the caption and no step is taken.
    rig.session.Debug().lineMap[0] = DebugInfo::MapEntry(1, 5);
    rig.ClearConsole();
    Do(DebugCommand::Reset);
    EXPECT_EQ(rig.Lines(), (Lines{"Reset", "Executing Start-Up Code."}));
    EXPECT_EQ(rig.Pc(), 0);
}

TEST_P(EachEquipment, BuildHaltsAndResetsWithoutWalkingTheOldProgram)
{
    StartUpCodeWithoutLines();
    // HaltAndReset halts and resets with no start-up walk, even though addresses 0 to 2 are
    // unmapped. The walk comes only from the separate StartUpCodeStep call.
    RunBuildHost host(rig.run);
    Do(DebugCommand::Run);
    rig.ClearConsole();
    host.HaltAndReset();
    EXPECT_EQ(rig.Lines(), (Lines{"Halt", "Reset"}));
    EXPECT_FALSE(Running());
    EXPECT_EQ(rig.Pc(), 0);
    // After the debug file was read: the upload (quiet when it works) and the start-up code step.
    rig.ClearConsole();
    host.UploadWithReport();
    host.StartUpCodeStep();
    EXPECT_TRUE(rig.ui.Messages().empty());
    EXPECT_EQ(rig.Lines().at(0), "Executing Start-Up Code.");
    EXPECT_EQ(rig.Pc(), prog::kCallSub);
}

TEST_P(EachEquipment, StepChoosesByProjectTypeAndWindow)
{
    struct Choice {
        int projectType;
        ActiveView active;
        const char* caption;
    };
    // Project type 0 gives the plain step in both windows tried. Type 1 gives it only in Program
    // Memory. Type 2 gives the high-level step even in Program Memory.
    for (const Choice& choice : {Choice{0, ActiveView::SourceCode, "Step"}, Choice{0, ActiveView::Other, "Step"},
                                 Choice{1, ActiveView::ProgramMemory, "Step"},
                                 Choice{1, ActiveView::SourceCode, "Step (High Level)"},
                                 Choice{1, ActiveView::Other, "Step (High Level)"},
                                 Choice{2, ActiveView::ProgramMemory, "Step (High Level)"}}) {
        rig.session.Project().ProjectType = choice.projectType;
        rig.ClearConsole();
        Do(DebugCommand::Step, {choice.active, 0, false, kNoLine});
        ASSERT_FALSE(rig.Lines().empty());
        EXPECT_EQ(rig.Lines().front(), choice.caption) << choice.projectType;
    }
}

TEST_P(EachEquipment, AnimationLastsAsLongAsItsNotice)
{
    rig.SetPc(0);
    // The scripted notice returns at once, which ends the animation, so animationActive is already
    // false afterwards.
    Do(DebugCommand::Animate);
    ASSERT_EQ(rig.ui.Messages().size(), 1u);
    EXPECT_EQ(rig.ui.Messages()[0].text, "Animation running.\rClick [OK] to stop.");
    EXPECT_EQ(rig.ui.Messages()[0].kind, MsgKind::Information);
    EXPECT_FALSE(rig.session.Run().animationActive);

    // The timer's animation step: one instruction, no console line.
    rig.ClearConsole();
    Do(DebugCommand::AnimationStep);
    Do(DebugCommand::AnimationStep);
    // A PC of 2 after two animation steps from 0 shows that Animate itself stepped nothing once
    // its notice closed.
    EXPECT_EQ(rig.Pc(), 2);
    EXPECT_TRUE(rig.Lines().empty());
}

TEST_P(EachEquipment, RandomizedRegistersNeverHoldFF)
{
    rig.SetPc(prog::kSpin);
    // Only registers 3 to 0x1FF are randomized. Addresses 0 and 1, the PC and W (stored just past
    // the last register) must keep their values.
    const uint16_t last = 0x1FF;  // the PIC16F628's core family (4)
    ASSERT_EQ(rig.session.Processor().coreFamily, 4);
    DataMemoryImage& data = rig.session.Hw().Data();
    data.Set(0, 0xAB);
    data.Set(1, 0xCD);
    data.Set(last + 1, 0x1234);  // W
    std::array<int, 256> seen{};
    for (int round = 0; round < 8; ++round) {
        rig.clock.Advance(977);  // a new seed
        Do(DebugCommand::RandomizeRam);
        for (uint16_t a = 3; a <= last; ++a) ++seen[data.Get(a)];
    }
    // Across eight rounds 0xFF never appears, while 0x00 and 0xFE both do, so the range is 0 to
    // 0xFE.
    EXPECT_EQ(seen[0xFF], 0);
    EXPECT_GT(seen[0xFE], 0);
    EXPECT_GT(seen[0x00], 0);
    // Each register from 3 to 0x1FF is counted once per round: 8 × 509 = 4072.
    EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), 0), 8 * (last - 2));
    EXPECT_EQ(data.Get(0), 0xAB);
    EXPECT_EQ(data.Get(1), 0xCD);
    EXPECT_EQ(data.Pc(), prog::kSpin);
    EXPECT_EQ(data.Get(last + 1), 0x1234);
    if (rig.Hardware()) {
        // The general purpose registers reached the emulator.
        const auto image = std::vector<uint16_t>{data.Get(0x20), data.Get(0x21), data.Get(0x4F), data.Get(0xA0)};
        // The poll reads the registers back from the emulator. Unchanged values show that the
        // randomized values were written out to it.
        rig.engine.Poll();
        EXPECT_EQ(image, (std::vector<uint16_t>{data.Get(0x20), data.Get(0x21), data.Get(0x4F), data.Get(0xA0)}));
    }
}

INSTANTIATE_TEST_SUITE_P(RunControl, EachEquipment, ::testing::Values(Equipment::Demo, Equipment::VxBeta),
                         [](const auto& info) { return info.param == Equipment::Demo ? "Demo" : "VxBeta"; });

// ---- The register ranges of every core family (DEMO) ----------------------------------------------

TEST(RandomizeRam, RangeOfEachCoreFamily)
{
    RunRig rig(Equipment::Demo);
    ASSERT_EQ(rig.Start(), "");
    // Indexed by core family 1 to 5. Entry 0 is unused.
    const std::array<uint16_t, 6> lastByFamily = {0, 0x4F, 0x3F, 0x7F, 0x1FF, 0x5F};
    for (uint8_t family = 1; family <= 5; ++family) {
        rig.session.Processor().coreFamily = family;
        DataMemoryImage& data = rig.session.Hw().Data();
        // Every cell is filled with 0xFF first. Randomizing never writes 0xFF, so a changed cell
        // marks exactly the range that was randomized.
        for (uint16_t a = 0; a < DataAddress::RegisterEnd; ++a) data.Set(a, 0xFF);
        rig.engine.Execute(DebugCommand::RandomizeRam, {});
        for (uint16_t a = 0; a < DataAddress::RegisterEnd; ++a) {
            const bool inRange = a >= 3 && a <= lastByFamily[family];
            ASSERT_EQ(data.Get(a) != 0xFF, inRange) << "family " << int(family) << " address " << a;
        }
    }
}

}  // namespace
}  // namespace zepa::test
