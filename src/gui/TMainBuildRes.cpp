// The build results and trace memory windows of the main window.

#include "gui/TMDIBuildRes.h"
#include "gui/TMDITraceMem.h"
#include "gui/TMain.h"

namespace zepa::gui {

// The trace window's step request takes the same Command(DebugCommand::Step) path as the Step
// button.
void TMain::CreateBuildResultsViews()
{
    buildRes_ = new TMDIBuildRes(session_);
    AddDebugWindow(buildRes_);
    traceMem_ = new TMDITraceMem(session_);
    traceMem_->onStep = [this] { Command(DebugCommand::Step); };
    AddDebugWindow(traceMem_);
}

void TMain::ShowBuildResults(int page)
{
    // A page of -1, or any outside 0..kBuildResultsPages-1, leaves the page selected before.
    if (page >= 0 && page < kBuildResultsPages)
        buildRes_->SelectPage(static_cast<BuildResultsPage>(page));
    buildRes_->Zobrazit();
    buildRes_->Naplnit();
}

void TMain::ShowTrace()
{
    traceMem_->Zobrazit();
    traceMem_->Refresh();
}

}  // namespace zepa::gui
