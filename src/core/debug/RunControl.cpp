#include "core/debug/RunControl.h"

#include "core/debug/InstructionClass.h"
#include "core/debug/RunTexts.h"
#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/base/NumberFormat.h"

#include <optional>
#include <random>
#include <string>

namespace zepa {

namespace {

constexpr int kAsmProject = 0;
constexpr int kCodProject = 1;
// The step-out and high-level loops let events through when (steps AND 0xFF) = 0xFF, every loop logs
// its progress every 1000 steps (the counted step also lets events through there).
constexpr uint32_t kPumpMask = 0xFF;
constexpr uint32_t kProgressSteps = 1000;
constexpr int kDemoStepOver = 8;
constexpr int kDemoStepOut = 4;
// Random register values: 0 .. 254, 0xFF never.
constexpr int kRandomMax = 254;
constexpr uint16_t kFirstRandomRegister = 0x03;  // INDF, TMR0 and PCL are left alone

// The last register address randomized for a core family; 0 for none.
uint16_t LastRandomRegister(uint8_t coreFamily)
{
    switch (coreFamily) {
    case 1: return 0x4F;
    case 2: return 0x3F;
    case 3: return 0x7F;
    case 4: return 0x1FF;
    case 5: return 0x5F;
    default: return 0;
    }
}

// The counted step's answer: decimal, or hex after "$"; surrounding blanks are forgiven. nullopt when it
// is not a number (or does not fit).
std::optional<int64_t> ParseCount(const std::string& answer)
{
    const std::size_t first = answer.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = answer.find_last_not_of(" \t");
    std::string text = answer.substr(first, last - first + 1);
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    int base = 10;
    if (!text.empty() && text[0] == '$') {
        base = 16;
        text.erase(0, 1);
    }
    if (text.empty() || text.size() > 12) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

}  // namespace

RunControl::RunControl(Session& session, RunViews* views) : session_(session), views_(views)
{
    Hw().SetStartUpCodeStep([this] { StartUpCodeStep(); });
}

RunControl::~RunControl() { Hw().SetStartUpCodeStep(nullptr); }

HwCtrl& RunControl::Hw() { return session_.Hw(); }
bool RunControl::Running() const { return session_.Run().running; }
uint16_t RunControl::Mask() const { return session_.Processor().programTop; }

bool RunControl::RefuseStepWhileRunning()
{
    if (!Running()) return false;
    session_.Console().Add(runtexts::kCannotStep);
    return true;
}

uint16_t RunControl::CurrentPc()
{
    const uint16_t pc = Hw().HardwareEnabled() ? Hw().ReadPc() : Hw().Data().Pc();
    return static_cast<uint16_t>(pc & Mask());
}

void RunControl::PumpEvents() { session_.GetUi().ProcessPendingEvents(); }

bool RunControl::EscapePressed() const { return session_.Run().escapeRequest; }

// ---- Instruction classification -------------------------------------------------------------------

bool RunControl::WaitHalted()
{
    for (int poll = 0; poll < kHaltedPolls; ++poll)
        if (Hw().PollHalted()) return true;
    return false;
}

RunControl::PcInstruction RunControl::ClassifyAtPc()
{
    // A target that never reports halted: the loops see a return, so they come to an end.
    if (!WaitHalted()) return {false, true, false, 0, 0};
    const auto pc = static_cast<uint16_t>(Hw().ReadPc() & Mask());
    const uint16_t word = session_.Image().words[pc];
    const uint8_t family = session_.Processor().coreFamily;
    return {IsCallInstruction(word, family), IsReturnInstruction(word, family), true, pc, word};
}

bool RunControl::ReturnAtPc() { return ClassifyAtPc().ret; }
bool RunControl::CallAtPc() { return ClassifyAtPc().call; }

// ---- Run, halt, reset -------------------------------------------------------------------------------

void RunControl::Run()
{
    session_.Console().Add(runtexts::kRun);
    Hw().Run();
}

void RunControl::GoFromReset()
{
    session_.Console().Add(runtexts::kGoFromReset);
    Hw().Reset();
    Hw().Run();
}

void RunControl::Halt()
{
    session_.Console().Add(runtexts::kHalt);
    Hw().Halt();
}

void RunControl::Reset()
{
    session_.Console().Add(runtexts::kReset);
    Hw().Reset();
    StartUpCodeStep();
}

void RunControl::HaltAndReset()
{
    // Before a build: the program about to be replaced is not walked through its start-up code (its
    // source lines may be gone, and the build runs the start-up code step of the new program).
    Halt();
    session_.Console().Add(runtexts::kReset);
    Hw().Reset();
}

void RunControl::StartUpCodeStep()
{
    const ProjectSettings& project = session_.Project();
    if (project.ProjectType != kCodProject || !project.ExecStartUpCode) return;
    session_.Console().Add(runtexts::kStartUpCode);
    if (session_.Debug().lineMap[CurrentPc()] == kNoLine) HighLevelStep();
}

int RunControl::UploadWithReport() { return Hw().UploadWithReport(); }

// ---- Steps ------------------------------------------------------------------------------------------

void RunControl::Step(ActiveView active)
{
    const int type = session_.Project().ProjectType;
    if (type == kAsmProject || (type == kCodProject && active == ActiveView::ProgramMemory))
        InstructionStep();
    else
        HighLevelStep();
}

void RunControl::InstructionStep()
{
    if (RefuseStepWhileRunning()) return;
    session_.Console().Add(runtexts::kStep);
    Hw().SingleStep();
}

void RunControl::StepOver()
{
    if (RefuseStepWhileRunning()) return;
    session_.Console().Add(runtexts::kStepOver);
    if (!Hw().HardwareEnabled()) {
        Hw().Data().SetPc(static_cast<uint16_t>((Hw().Data().Pc() + kDemoStepOver) & Mask()));
        return;
    }
    const uint16_t address = static_cast<uint16_t>(Hw().ReadPc() & Mask());
    if (!IsCallInstruction(session_.Image().words[address], session_.Processor().coreFamily)) {
        Hw().SingleStep();
        session_.Console().Add(std::string(runtexts::kDoneIn) + "1" + runtexts::kSteps);
        return;
    }
    // The target stops at the return address; the break report says "Stopped.".
    Hw().SetTemporaryBreak(static_cast<uint16_t>((address + 1) & Mask()));
    Hw().Run();
}

void RunControl::StepOut()
{
    ConsoleLog& console = session_.Console();
    console.Add(runtexts::kStepOut);
    if (RefuseStepWhileRunning()) return;
    if (!Hw().HardwareEnabled()) {
        Hw().Data().SetPc(static_cast<uint16_t>((Hw().Data().Pc() + kDemoStepOut) & Mask()));
        return;
    }
    PcInstruction at = ClassifyAtPc();
    if (at.ret) {
        Hw().SingleStep();
        console.Add(runtexts::kDoneInOneStep);
        return;
    }
    // Out of the routine the PC is in: its own return has to run. Every CALL (and every interrupt
    // entry) the walk makes is one level deeper, every return one level up; below the starting level
    // the PC is back in the caller.
    session_.Run().escapeRequest = false;
    const uint8_t family = session_.Processor().coreFamily;
    uint32_t steps = 0;
    int depth = 0;
    for (;;) {
        Hw().SingleStep();
        ++steps;
        if ((steps & kPumpMask) == kPumpMask) PumpEvents();
        if (steps % kProgressSteps == 0)
            console.Progress(runtexts::kEscToHalt, runtexts::kEscToHalt + std::to_string(steps));
        if (at.call) ++depth;
        if (at.ret) --depth;
        const PcInstruction next = ClassifyAtPc();
        if (at.known && next.known && IsInterruptEntry(at.pc, at.word, next.pc, family, Mask())) ++depth;
        if (depth < 0 || EscapePressed()) break;
        at = next;
    }
    console.Add(runtexts::kDoneIn + std::to_string(steps) + runtexts::kSteps);
}

void RunControl::HighLevelStep()
{
    if (RefuseStepWhileRunning()) return;
    ConsoleLog& console = session_.Console();
    console.Add(runtexts::kStepHighLevel);
    const auto& lineMap = session_.Debug().lineMap;
    const uint16_t mask = Mask();
    if (!Hw().HardwareEnabled()) {
        // One pass at most: without any source line the PC stays where it is.
        uint16_t pc = static_cast<uint16_t>(Hw().Data().Pc() & mask);
        for (uint32_t n = 0; n <= mask; ++n) {
            pc = static_cast<uint16_t>((pc + 1) & mask);
            if (lineMap[pc] != kNoLine) {
                Hw().Data().SetPc(pc);
                return;
            }
        }
        return;
    }
    // Nothing could ever end the walk when no address has a source line.
    bool anyLine = false;
    for (uint32_t a = 0; a <= mask && !anyLine; ++a) anyLine = lineMap[a] != kNoLine;
    session_.Run().escapeRequest = false;
    uint32_t steps = 0;
    while (anyLine) {
        Hw().SingleStep();
        ++steps;
        if ((steps & kPumpMask) == kPumpMask) PumpEvents();
        if (steps % kProgressSteps == 0)
            console.Progress(runtexts::kEscToHaltHigh, runtexts::kEscToHaltHigh + std::to_string(steps));
        const uint16_t pc = static_cast<uint16_t>(Hw().ReadPc() & mask);
        if (EscapePressed() || lineMap[pc] != kNoLine) break;
    }
    console.Add(runtexts::kDoneInHigh + std::to_string(steps) + runtexts::kSteps);
}

void RunControl::CountedStep(CountMode mode)
{
    if (RefuseStepWhileRunning()) return;
    ConsoleLog& console = session_.Console();
    console.Add(mode == CountMode::Steps ? runtexts::kNumberOfSteps : runtexts::kCycleStep);
    const std::optional<std::string> answer = session_.GetUi().InputBox(
        runtexts::kInputCaption, mode == CountMode::Steps ? runtexts::kInputSteps : runtexts::kInputCycles, "");
    if (!answer || answer->empty()) {
        console.Add(runtexts::kCancelled);
        return;
    }
    const std::optional<int64_t> count = ParseCount(*answer);
    if (!count || *count < 1 || *count > kMaxCount) {
        console.Add(runtexts::kInvalidInput);
        return;
    }
    if (mode == CountMode::Cycles && Hw().HardwareEnabled() && session_.Project().Equipment == EquipmentKind::XicdTk) {
        console.Add(runtexts::kNoCycleCounter);
        return;
    }
    CountedLoop(mode, static_cast<uint32_t>(*count));
}

void RunControl::CountedLoop(CountMode mode, uint32_t count)
{
    const bool hardware = Hw().HardwareEnabled();
    // Without equipment there is no stopwatch; each DEMO step counts as one machine cycle.
    uint32_t steps = 0;
    auto cycles = [&] { return hardware ? Hw().ReadStopwatch() : steps; };
    // A two-cycle instruction may jump over the target: target + 1 ends the walk too. The counter
    // wraps at 32 bits like the emulator's.
    const uint32_t target1 = cycles() + count;
    const uint32_t target2 = target1 + 1;

    session_.Run().escapeRequest = false;
    for (;;) {
        Hw().SingleStep();
        ++steps;
        if (steps % kProgressSteps == 0) {
            session_.Console().Progress(runtexts::kEscToHalt, runtexts::kEscToHalt + std::to_string(steps));
            PumpEvents();
        }
        if (EscapePressed()) break;
        if (mode == CountMode::Steps) {
            if (steps == count) break;
        } else {
            const uint32_t now = cycles();
            if (now == target1 || now == target2) break;
        }
    }
    session_.Console().Add(runtexts::kDoneIn + std::to_string(steps) + runtexts::kSteps);
}

void RunControl::GotoCursor(const CommandContext& context)
{
    ConsoleLog& console = session_.Console();
    if (context.active != ActiveView::ProgramMemory && context.active != ActiveView::SourceCode) {
        console.Add(runtexts::kGotoCursorWindow);
        return;
    }
    if (Running()) {
        console.Add(runtexts::kCannotGotoCursor);
        return;
    }
    if (context.active == ActiveView::SourceCode && !context.cursorHasCode) {
        console.Add(runtexts::kNoCodeOnLine);
        return;
    }
    const auto target = static_cast<uint16_t>(context.cursorAddress & Mask());
    console.Add(runtexts::kGoingTo + HexWord(target));
    if (!Hw().HardwareEnabled()) {
        // Nothing runs without equipment: like the other DEMO steps, only the PC moves.
        Hw().Data().SetPc(target);
        return;
    }
    Hw().SetTemporaryBreak(target);
    Hw().Run();
}

void RunControl::Animate()
{
    session_.Run().animationActive = true;
    session_.GetUi().Message(MsgKind::Information, runtexts::kAnimation, MsgButtons::Ok);
    session_.Run().animationActive = false;
}

void RunControl::AnimationStep()
{
    // The equipment's single step does nothing while the target runs; without hardware it moves the PC.
    Hw().SingleStep();
}

// ---- Debug menu -------------------------------------------------------------------------------------

void RunControl::NewPc(const CommandContext& context)
{
    if (Running()) {
        session_.Console().Add(runtexts::kCannotChangePc);
        return;
    }
    const auto pc = static_cast<uint16_t>(context.cursorAddress & Mask());
    Hw().Data().SetPc(pc);
    Hw().WritePc(pc);
    session_.Console().Add(runtexts::kPcChanged + Hex12(pc));
    if (views_) views_->RefreshProgramMemory();
}

void RunControl::ClearAllBreaks() { ChangeAllAttributes(runtexts::kClearAllBreaks, AddressAttribute::Break, 0); }
void RunControl::ClearAllTraces() { ChangeAllAttributes(runtexts::kClearAllTraces, AddressAttribute::Trace, 0); }
void RunControl::SetAllTraces() { ChangeAllAttributes(runtexts::kSetAllTraces, 0, AddressAttribute::Trace); }

void RunControl::ChangeAllAttributes(const char* caption, uint8_t clearBits, uint8_t setBits)
{
    ConsoleLog& console = session_.Console();
    if (Running()) {
        console.Add(runtexts::kNotWhileRunning);
        return;
    }
    console.Add(caption);
    ProgramImage& image = session_.Image();
    for (uint32_t a = 0; a <= Mask(); ++a)
        image.addressAttributes[a] = static_cast<uint8_t>((image.addressAttributes[a] & ~clearBits) | setBits);
    if (session_.Project().Equipment == EquipmentKind::XicdTk) {
        // The in-circuit debugger has no per-address requests in hardware: loading anything would only
        // set off its device check, whose EEPROM compare fails on bytes the program wrote.
        console.Add(runtexts::kAttributesTableOnly);
    } else {
        // Program words and their requests only: the EEPROM keeps what the program wrote.
        Hw().UploadProgram();  // its result is reported at start-up and after a build, not here
    }
    console.Add(runtexts::kOk);
    if (views_) {
        views_->RefillProgramMemory();
        views_->RefillSource();
    }
}

void RunControl::ClearResetFlag()
{
    session_.Console().Add(runtexts::kClearResetFlag);
    Hw().ClearResetFlag();
}

void RunControl::ClearTraceOverflow()
{
    session_.Console().Add(runtexts::kClearTraceOverflow);
    Hw().ClearTraceOverflow();
}

void RunControl::WakeUp()
{
    session_.Console().Add(runtexts::kWakeUp);
    Hw().WakeUp();
}

// ---- Tools menu -------------------------------------------------------------------------------------

void RunControl::ClearStopwatch()
{
    session_.Console().Add(runtexts::kClearStopwatch);
    Hw().ClearStopwatch();
    stopwatchBase_ = 0;
}

void RunControl::ClearStopwatch2()
{
    session_.Console().Add(runtexts::kClearStopwatch2);
    // Counter 1 as the windows show it, so counter 2 starts from zero on screen.
    stopwatchBase_ = Hw().Readings().stopwatch;
}

void RunControl::RandomizeRam()
{
    ConsoleLog& console = session_.Console();
    console.Add(runtexts::kRandomize);
    if (Running()) {
        console.Add(runtexts::kCannotRandomize);
        return;
    }
    std::minstd_rand random(session_.GetClock().TickCount());
    std::uniform_int_distribution<int> value(0, kRandomMax);
    const uint16_t last = LastRandomRegister(session_.Processor().coreFamily);
    for (uint16_t address = kFirstRandomRegister; address <= last; ++address) {
        const auto v = static_cast<uint8_t>(value(random));
        Hw().Data().Set(address, v);
        Hw().WriteDataRegister(address, v);
    }
}

}  // namespace zepa
