// File -> Import HEX File of the main window (also offered by the new-project dialog).

#include "gui/PollPause.h"
#include "gui/TMain.h"
#include "gui/TWinImportHex.h"

namespace zepa::gui {

void TMain::CreateImportHexDialog()
{
    importHex_ = new TWinImportHex(session_, this);
    importHex_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
}

void TMain::ImportHex()
{
    PollPause pause(*this);
    importHex_->Execute();
}

}  // namespace zepa::gui
