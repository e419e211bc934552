// Project -> Environment Options and Build Options of the main window.

#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateProjectOptionDialogs() {}

void TMain::EnvironmentOptions()
{
    NotImplemented();
}

void TMain::BuildOptions()
{
    NotImplemented();
}

}  // namespace zepa::gui
