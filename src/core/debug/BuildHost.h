#pragma once
// What a build needs from the rest of the running environment: run control, the main window's
// polling timer and the views. zepa implements it over its windows, zepa-run over its console; every
// step does nothing unless overridden, so a caller implements only what it has.

#include "core/image/BuildResults.h"

namespace zepa {

class BuildHost {
public:
    virtual ~BuildHost() = default;

    // Run control's Halt and then Reset (they log "Halt" and "Reset").
    virtual void HaltAndReset() {}
    // The main window's polling timer, off while the build runs.
    virtual void SuspendPolling() {}
    virtual void ResumePolling() {}
    virtual void BringMainWindowToFront() {}
    // Fills the build results window, selects the page and shows the window.
    virtual void ShowBuildResults(BuildResultsPage /*page*/) {}
    // After a clean debug-file read: run control's upload with report, then its start-up code step.
    virtual void UploadWithReport() {}
    virtual void StartUpCodeStep() {}
    // The end of every build that read the debug file: the build results window, then the program
    // memory window, the source tabs and the source window.
    virtual void FillBuildResults() {}
    virtual void FillCodeViews() {}
    // Around the wait for the assembler or language tool: the window keeps taking Esc and its close
    // while a tool runs, and nothing else.
    virtual void ToolRunning(bool /*running*/) {}
    // Esc was pressed, or the window is closing, since the tool started: the tool is ended.
    virtual bool StopRequested() { return false; }
};

}  // namespace zepa
