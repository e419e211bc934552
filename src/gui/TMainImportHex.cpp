// File -> Import HEX File of the main window (also offered by the new-project dialog).

#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateImportHexDialog() {}

void TMain::ImportHex()
{
    NotImplemented();
}

}  // namespace zepa::gui
