#pragma once
// Code break and trace requests at the cursor address, and the report of a break the equipment
// stopped on. The bulk commands (clear all breaks, clear or set all traces) are run control's.

#include "core/debug/RunControl.h"
#include "core/views/DebugCommands.h"

namespace zepa {

class Session;

class Breaks {
public:
    explicit Breaks(Session& session, RunViews* views = nullptr) : session_(session), views_(views) {}

    void SetViews(RunViews* views) { views_ = views; }

    // Flip the code break request at the cursor address; only from the program memory or source window,
    // and in the source window only on a line that produced code.
    void ToggleBreak(const CommandContext& context);
    // Flip the trace request at the cursor address.
    void ToggleTrace(const CommandContext& context);
    // After a poll that saw a break: the console report, the break window, then halt or go on.
    void DecodeBreak();

private:
    bool RefuseWhileRunning();
    // The in-circuit debugger has no requests per address: says why B and L do nothing there.
    bool RefuseOnIcd();
    bool OnSourceLineWithoutCode(const CommandContext& context) const;

    Session& session_;
    RunViews* views_ = nullptr;
};

}  // namespace zepa
