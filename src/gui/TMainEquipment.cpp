// Project -> Equipment Options of the main window.

#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateEquipmentDialog() {}

void TMain::EquipmentOptions()
{
    NotImplemented();
}

}  // namespace zepa::gui
