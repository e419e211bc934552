#pragma once
// The debug engine and the build as the program runs them, wired to the main window: run control and
// the break commands go through the debug engine, the build through the session's builder with run
// control's halt, reset, upload and start-up code steps, and the equipment is brought up and released
// as a step of project loading. The windows are what run control and the build refill.

#include "core/debug/BuildHost.h"
#include "core/debug/DebugEngine.h"
#include "core/debug/RunBuildHost.h"
#include "core/debug/RunControl.h"
#include "core/debug/SessionBuilder.h"

namespace zepa {
class Process;
class Session;
}  // namespace zepa

namespace zepa::gui {

class TMain;

class ZepaEngine final : public RunViews, public BuildHost {
public:
    // Connects itself to `main`; `process` starts the assembler and language tools.
    ZepaEngine(Session& session, TMain& main, Process& process);
    ~ZepaEngine() override;
    ZepaEngine(const ZepaEngine&) = delete;
    ZepaEngine& operator=(const ZepaEngine&) = delete;

    DebugEngine& Engine() { return engine_; }
    SessionBuilder& Builder() { return builder_; }

    // RunViews
    void RefillProgramMemory() override;
    void RefillSource() override;
    void RefreshProgramMemory() override;

    // BuildHost: the window steps (run control's steps are added by the run build host).
    void SuspendPolling() override;
    void ResumePolling() override;
    void BringMainWindowToFront() override;
    void ShowBuildResults(BuildResultsPage page) override;
    void FillBuildResults() override;
    void FillCodeViews() override;
    void ToolRunning(bool running) override;
    bool StopRequested() override;

private:
    Session& session_;
    TMain& main_;
    DebugEngine engine_;
    RunBuildHost buildHost_;
    SessionBuilder builder_;
};

}  // namespace zepa::gui
