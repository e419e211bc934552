// The stack, stopwatch and monitor windows of the main window.

#include "core/session/Session.h"
#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateSmallViews() {}

void TMain::ShowStack()
{
    NotImplemented();
}

void TMain::ShowStopwatch()
{
    // The in-circuit debugger has a monitor instead; the in-circuit debugger on the VX has neither.
    const EquipmentKind kind = session_.Project().Equipment;
    if (kind == EquipmentKind::XicdVxAlpha || kind == EquipmentKind::XicdVxBeta)
        return;
    NotImplemented();
}


}  // namespace zepa::gui
