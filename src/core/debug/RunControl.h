#pragma once
// Run control: the commands of the Run menu and the target-state commands of the Debug and Tools menus
// (run, go from reset, halt, reset, the five kinds of step, goto cursor, animate, new PC, the flag and
// stopwatch commands, randomize RAM). Each command checks whether it may run, writes its caption and
// outcome to the console and asks the equipment layer for the work. Without hardware the equipment
// layer's DEMO behaviour only moves the program counter held in the data memory image.
//
// The long step loops (step out, high-level step, counted step) let the window system deliver pending
// events now and then; that is how Esc reaches the session's escape request, which ends them.

#include "core/views/DebugCommands.h"

#include <cstdint>

namespace zepa {

class HwCtrl;
class Session;

// What a command asks of the code windows besides the refresh that follows every command.
class RunViews {
public:
    virtual ~RunViews() = default;
    // Rebuild every line of the program memory window (break and trace columns changed).
    virtual void RefillProgramMemory() {}
    // Rebuild the source window (its break gutter, or the line the cursor now shows).
    virtual void RefillSource() {}
    // The PC moved by hand: move the program memory window's PC mark.
    virtual void RefreshProgramMemory() {}
};

// The counted step counts instructions or the stopwatch's machine cycles.
enum class CountMode { Steps, Cycles };

class RunControl {
public:
    // Polls of the halted state before an instruction is classified.
    static constexpr int kHaltedPolls = 8192;
    // Counted steps accepted by the counted step.
    static constexpr int kMaxCount = 1000000;

    // Registers the start-up code step with the session's equipment layer (run after a download).
    explicit RunControl(Session& session, RunViews* views = nullptr);
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    void SetViews(RunViews* views) { views_ = views; }

    // ---- Run menu ------------------------------------------------------------------------------
    void Run();
    void GoFromReset();
    void Halt();
    // Reset, then the start-up code step.
    void Reset();
    // Single Step: an instruction step or a high-level step, by the project type and the active window.
    void Step(ActiveView active);
    // Single ASM Step.
    void InstructionStep();
    void StepOver();
    void StepOut();
    void HighLevelStep();
    // Asks for the count through the input box.
    void CountedStep(CountMode mode);
    // Runs to the cursor address; needs the program memory or source window to be active.
    void GotoCursor(const CommandContext& context);
    // Shows the modal animation notice; the main window's timer calls AnimationStep while it is open.
    void Animate();
    void AnimationStep();

    // ---- Debug menu ----------------------------------------------------------------------------
    // PC := the cursor address.
    void NewPc(const CommandContext& context);
    void ClearAllBreaks();
    void ClearAllTraces();
    void SetAllTraces();
    void ClearResetFlag();
    void ClearTraceOverflow();
    void WakeUp();

    // ---- Tools menu ----------------------------------------------------------------------------
    // Counters 1 and 2.
    void ClearStopwatch();
    // Counter 2 only: it counts from the current value of counter 1 on.
    void ClearStopwatch2();
    void RandomizeRam();

    // ---- Build and equipment start-up ----------------------------------------------------------
    // Halt and Reset as the build runs them before it starts the tools.
    void HaltAndReset();
    // Program memory, attributes and EEPROM to the equipment; a failure shows the error box.
    // Returns the upload result (0 OK, 1 code failed, 2 EEPROM failed).
    int UploadWithReport();
    // COD projects with ExecStartUpCode: walk the compiler's start-up code to the first source line.
    void StartUpCodeStep();

    // ---- State ---------------------------------------------------------------------------------
    // Stopwatch counter 2 is counter 1 minus this base.
    uint64_t StopwatchBase() const { return stopwatchBase_; }
    // The instruction at the PC, after waiting for the target to halt (an unanswered wait makes the
    // return test true and the call test false).
    bool ReturnAtPc();
    bool CallAtPc();

private:
    struct PcInstruction {
        bool call = false;
        bool ret = false;
        bool known = false;  // the target answered: pc and word are valid
        uint16_t pc = 0;
        uint16_t word = 0;
    };

    HwCtrl& Hw();
    PcInstruction ClassifyAtPc();
    bool EscapePressed() const;
    bool Running() const;
    bool RefuseStepWhileRunning();
    uint16_t Mask() const;
    uint16_t CurrentPc();
    bool WaitHalted();
    void PumpEvents();
    void CountedLoop(CountMode mode, uint32_t count);
    void ChangeAllAttributes(const char* caption, uint8_t clearBits, uint8_t setBits);

    Session& session_;
    RunViews* views_ = nullptr;
    uint64_t stopwatchBase_ = 0;
};

}  // namespace zepa
