// The build results and trace memory windows of the main window.

#include "gui/PollPause.h"
#include "gui/TMDIConsole.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateBuildResultsViews() {}

void TMain::ShowBuildResults(int /*page*/)
{
    // Until the window exists the console, which holds the build's report, comes to the front.
    console_->Zobrazit();
}

void TMain::ShowTrace()
{
    NotImplemented();
}

}  // namespace zepa::gui
