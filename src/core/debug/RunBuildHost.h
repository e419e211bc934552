#pragma once
// A build host whose run-control steps (halt and reset before the tools run, upload with report and the
// start-up code step after the debug file was read) are run control's; the window steps go to the
// program's own host, when there is one.

#include "core/debug/BuildHost.h"
#include "core/debug/RunControl.h"

namespace zepa {

class RunBuildHost final : public BuildHost {
public:
    explicit RunBuildHost(RunControl& run, BuildHost* windows = nullptr) : run_(run), windows_(windows) {}

    void HaltAndReset() override { run_.HaltAndReset(); }
    void UploadWithReport() override { run_.UploadWithReport(); }
    void StartUpCodeStep() override { run_.StartUpCodeStep(); }

    void SuspendPolling() override { if (windows_) windows_->SuspendPolling(); }
    void ResumePolling() override { if (windows_) windows_->ResumePolling(); }
    void BringMainWindowToFront() override { if (windows_) windows_->BringMainWindowToFront(); }
    void ShowBuildResults(BuildResultsPage page) override { if (windows_) windows_->ShowBuildResults(page); }
    void FillBuildResults() override { if (windows_) windows_->FillBuildResults(); }
    void FillCodeViews() override { if (windows_) windows_->FillCodeViews(); }
    void ToolRunning(bool running) override { if (windows_) windows_->ToolRunning(running); }
    bool StopRequested() override { return windows_ && windows_->StopRequested(); }

private:
    RunControl& run_;
    BuildHost* windows_ = nullptr;
};

}  // namespace zepa
