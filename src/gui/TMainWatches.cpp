// The watches of the main window: the watches window and its setup and edit dialogs.

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/WatchSlot.h"
#include "core/views/WatchTexts.h"
#include "gui/PollPause.h"
#include "gui/TMDIWatches.h"
#include "gui/TMain.h"
#include "gui/TWinWatchEdit.h"
#include "gui/TWinWatchSetup.h"

namespace zepa::gui {

// Creates the watches window and its two dialogs and wires the window's setup, edit and delete
// requests to them; the edit dialog is built on the setup dialog, so watchSetup_ must exist before
// it.
void TMain::CreateWatchViews()
{
    watches_ = new TMDIWatches(session_);
    AddDebugWindow(watches_);
    watchSetup_ = new TWinWatchSetup(session_, this);
    watchSetup_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    watchEdit_ = new TWinWatchEdit(session_, *watchSetup_, this);
    watchEdit_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };

    watches_->onSetup = [this] { SetupWatch(); };
    // Edit and delete both take the group from the window's current page and the slot from its
    // selected row.
    watches_->onEdit = [this] {
        const int group = watches_->Page();
        const int slot = watches_->SelectedSlot();
        // An empty row has no value to edit: Enter on it defines the watch.
        if (session_.Project().Watches[static_cast<std::size_t>(group)][static_cast<std::size_t>(slot)].IsEmpty()) {
            SetupWatch();
            return;
        }
        {
            PollPause pause(*this);
            // Each value the edit dialog accepts is written to the data register at its address
            // through the hardware control.
            watchEdit_->Execute(group, slot, [this](uint16_t address, uint8_t value) {
                session_.Hw().WriteDataRegister(address, value);
            });
        }
        // The refresh comes after the block, once the pause object has been destroyed.
        UpdateAll();
    };
    watches_->onDelete = [this] {
        WatchEntry& slot = session_.Project().Watches[static_cast<std::size_t>(watches_->Page())]
                                                      [static_cast<std::size_t>(watches_->SelectedSlot())];
        if (slot.IsEmpty())
            return;
        {
            PollPause pause(*this);
            // Any answer but Yes returns before the watch is deleted and before the refresh.
            if (ui_.Message(MsgKind::Confirmation, WatchText::kDeleteQuestion, MsgButtons::YesNo) != MsgAnswer::Yes)
                return;
            DeleteWatch(slot);
        }
        UpdateAll();
    };
}

void TMain::ShowWatches(int page)
{
    // A page outside 0..kWatchGroups-1, such as -1, keeps the stored group and only shows the
    // window.
    if (page >= 0 && page < kWatchGroups)
        session_.Project().WatchGroup = page;
    watches_->Zobrazit();
}

void TMain::SetupWatch()
{
    {
        PollPause pause(*this);
        watchSetup_->Execute(watches_->Page(), watches_->SelectedSlot());
    }
    UpdateAll();
}

}  // namespace zepa::gui
