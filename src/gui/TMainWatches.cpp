// The watches of the main window: the watches window and its setup and edit dialogs.

#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateWatchViews() {}

void TMain::ShowWatches(int /*page*/)
{
    NotImplemented();
}

void TMain::SetupWatch()
{
    NotImplemented();
}

}  // namespace zepa::gui
