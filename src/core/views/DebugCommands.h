#pragma once
// What the windows need from the debug engine: the commands of the Run, Debug, Tools and Edit menus
// (and their keys), and the target's state. The main window routes every such action through this
// interface; a command the engine does not offer (yet) shows the not-implemented notice instead.

#include "core/views/CursorTracker.h"
#include "core/base/TargetSnapshot.h"

namespace zepa {

enum class DebugCommand {
    // Run menu
    Run, GoFromReset, GotoCursor, Halt, Reset, Step, AsmStep, StepOver, StepOut, CycleStep, CountedStep, Animate,
    // Debug menu
    ToggleBreak, ClearAllBreaks, EventBreaks, ToggleTrace, ClearAllTraces, SetAllTraces, NewPc, ClearResetFlag,
    ClearTraceOverflow, WakeUp,
    // Tools menu
    ClearStopwatch, ClearStopwatch2, RandomizeRam, InitializeEquipment, SystemInfo, ProgramDevice,
    // Edit menu: the target's registers
    EditW, EditPrescaler,
    // Build and the external editor
    Build, OpenInEditor, EditSource, GotoSourceLocation, CloseEditor,
    // After a refresh that saw a break: the break report
    BreakReport,
    // The animation's step, once per timer tick while it is active
    AnimationStep,
};

// Where the user was when the command came.
struct CommandContext {
    ActiveView active = ActiveView::Other;
    int cursorAddress = 0;
    bool cursorHasCode = false;
    // The source window's selected line: line index | file number << 16, kNoLine when its tab has no file.
    uint32_t sourceCursor = kNoLine;
};

class DebugCommands {
public:
    virtual ~DebugCommands() = default;

    // False for a command this engine does not carry out.
    virtual bool Offers(DebugCommand command) const = 0;
    virtual void Execute(DebugCommand command, const CommandContext& context) = 0;

    // Reads the target's state from the equipment (on every timer tick).
    virtual void Poll() = 0;
    // The state read last, or changed by the last command.
    virtual TargetSnapshot Target() const = 0;
    // The break report was shown: forget the break.
    virtual void ClearBreak() = 0;
};

}  // namespace zepa
