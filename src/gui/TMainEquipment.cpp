// Project -> Equipment Options of the main window.

#include "core/session/EquipmentOptionsCommit.h"
#include "core/session/Session.h"
#include "gui/PollPause.h"
#include "gui/TMDIChip.h"
#include "gui/TMain.h"
#include "gui/TWinPrjEquip.h"

namespace zepa::gui {

void TMain::CreateEquipmentDialog()
{
    prjEquip_ = new TWinPrjEquip(session_, this);
    prjEquip_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
}

void TMain::EquipmentOptions()
{
    {
        PollPause pause(*this);
        const std::optional<EquipmentOptionsChange> change = prjEquip_->Execute();
        if (!change)
            return;
        // The project holds the new settings before the equipment takes them from it.
        CommitEquipmentOptions(session_, *change);
        if (change->actions.chipPicture && chip_)
            chip_->Naplnit();
    }
    UpdateAll();
}

}  // namespace zepa::gui
