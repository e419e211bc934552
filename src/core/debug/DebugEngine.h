#pragma once
// The debug engine the main window routes its run-control and break commands through: run control,
// the break and trace toggles, the break report, the poll and the target's state. Commands that need
// a window of their own (event breaks set-up, W and prescaler edits, build, editor, equipment
// initialisation, device programming) are not offered here; the window that owns them carries them out.

#include "core/debug/Breaks.h"
#include "core/debug/RunControl.h"
#include "core/views/DebugCommands.h"

namespace zepa {

class Session;

class DebugEngine final : public DebugCommands {
public:
    explicit DebugEngine(Session& session, RunViews* views = nullptr);

    void SetViews(RunViews* views);
    RunControl& Control() { return run_; }
    Breaks& BreakRequests() { return breaks_; }

    bool Offers(DebugCommand command) const override;
    void Execute(DebugCommand command, const CommandContext& context) override;
    // Reads the target; a break it shows is remembered for the break report of the next refresh.
    void Poll() override;
    // The equipment's state with the break flag and the stopwatch's counter 2 base.
    TargetSnapshot Target() const override;
    void ClearBreak() override;

private:
    Session& session_;
    RunControl run_;
    Breaks breaks_;
};

}  // namespace zepa
