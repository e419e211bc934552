// The stack, stopwatch and monitor windows of the main window.

#include "core/session/Session.h"
#include "gui/TMDIMonitor.h"
#include "gui/TMDIStack.h"
#include "gui/TMDIStopwatch.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateSmallViews()
{
    stopwatch_ = new TMDIStopwatch;
    stopwatch_->target = [this] { return Target(); };
    AddDebugWindow(stopwatch_);
    stack_ = new TMDIStack(session_);
    AddDebugWindow(stack_);
    monitor_ = new TMDIMonitor(session_);
    AddDebugWindow(monitor_);
}

void TMain::ShowStack()
{
    stack_->Zobrazit();
}

void TMain::ShowStopwatch()
{
    // The in-circuit debugger counts no cycles but reports its monitored values instead; the in-circuit
    // debugger on the VX has neither.
    switch (session_.Project().Equipment) {
    case EquipmentKind::XicdTk: monitor_->Zobrazit(); break;
    case EquipmentKind::XicdVxAlpha:
    case EquipmentKind::XicdVxBeta: break;
    default: stopwatch_->Zobrazit(); break;
    }
}

}  // namespace zepa::gui
