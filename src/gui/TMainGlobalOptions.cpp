// Options -> Global and Options -> Display of the main window.

#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateGlobalOptionDialogs() {}

void TMain::GlobalOptionsDialog()
{
    NotImplemented();
}

void TMain::DisplayOptions()
{
    NotImplemented();
}

}  // namespace zepa::gui
