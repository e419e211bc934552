// Project -> Environment Options and Build Options of the main window. Both store into the project
// settings only; the project file takes them with the next save of the project.

#include "gui/PollPause.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMain.h"
#include "gui/TWinPrjBuildOpt.h"
#include "gui/TWinPrjEnvi.h"

namespace zepa::gui {

void TMain::CreateProjectOptionDialogs()
{
    prjEnvi_ = new TWinPrjEnvi(session_, this);
    prjEnvi_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    prjBuildOpt_ = new TWinPrjBuildOpt(session_, this);
    prjBuildOpt_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
}

void TMain::EnvironmentOptions()
{
    PollPause pause(*this);
    if (!prjEnvi_->Execute())
        return;
    // The display flags take effect at once: the "?" tab comes or goes with the non-source
    // instructions, the gutter and the source lines in program memory with the refill.
    progMem_->Naplnit();
    srcCode_->DefineTabs();
    srcCode_->SelectFirstTab();
    srcCode_->Naplnit();
}

void TMain::BuildOptions()
{
    PollPause pause(*this);
    prjBuildOpt_->Execute();
}

}  // namespace zepa::gui
