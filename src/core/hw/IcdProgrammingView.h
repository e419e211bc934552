#pragma once
// Where an in-circuit programming operation shows its progress: the action text, the gauge, the event
// pump that keeps the window alive, and the user's cancel request. The in-circuit programming dialog
// implements it; UiProgrammingView shows the same through the Ui port's progress window.

#include "core/platform/Ui.h"

#include <string>

namespace zepa {

class IcdProgrammingView {
public:
    virtual ~IcdProgrammingView() = default;
    virtual void ShowAction(const std::string& text) = 0;
    // 0..100
    virtual void ShowGauge(int percent) = 0;
    virtual void ProcessPendingEvents() = 0;
    virtual bool CancelRequested() { return false; }
};

// Each action opens the progress window anew with the action as its caption.
class UiProgrammingView final : public IcdProgrammingView {
public:
    static constexpr int kGaugeTotal = 100;

    explicit UiProgrammingView(Ui& ui) : ui_(ui) {}
    ~UiProgrammingView() override { Close(); }
    UiProgrammingView(const UiProgrammingView&) = delete;
    UiProgrammingView& operator=(const UiProgrammingView&) = delete;

    void ShowAction(const std::string& text) override
    {
        Close();
        ui_.ProgressBegin(text, kGaugeTotal);
        open_ = true;
    }
    void ShowGauge(int percent) override
    {
        if (open_) ui_.ProgressStep(percent);
    }
    void ProcessPendingEvents() override { ui_.ProcessPendingEvents(); }

private:
    void Close()
    {
        if (open_) ui_.ProgressEnd();
        open_ = false;
    }

    Ui& ui_;
    bool open_ = false;
};

}  // namespace zepa
