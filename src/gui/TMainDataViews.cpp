// The data windows of the main window: data memory, EEPROM, special function registers and the chip,
// and the Edit menu's byte editing.

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/ByteEdit.h"
#include "core/views/ByteGridView.h"
#include "core/views/SfrView.h"
#include "gui/PollPause.h"
#include "gui/TMDIChip.h"
#include "gui/TMDIDataMem.h"
#include "gui/TMDIEeprom.h"
#include "gui/TMDISFR.h"
#include "gui/TMain.h"
#include "gui/TWinValueEdit.h"

#include <QAction>

namespace zepa::gui {

namespace {

// The View and Edit menu entries of the EEPROM window.
constexpr const char* kEepromItems[] = {"MenuViewEeprom", "MenuEditEeprom"};

// Sizes before a layout places them.
constexpr QSize kDataMemorySize(360, 130);
constexpr QSize kEepromSize(360, 110);
constexpr QSize kSfrSize(240, 250);

// The value edit dialog asks; the byte goes to the image and the equipment.
void EditTargetByte(Session& session, TWinValueEdit& dialog, Ui& ui, const ByteEditTarget& target)
{
    HwCtrl& hw = session.Hw();
    const AskValue ask = [&dialog](const std::string& title, uint8_t current) {
        const ValueEditAnswer answer = dialog.Ask(title, current);
        return ValueAnswer{answer.accepted, answer.value};
    };
    const WriteDataRegister write = [&hw](uint16_t address, uint8_t value) { hw.WriteDataRegister(address, value); };
    EditByte(target, hw.Data(), ask, write, ui);
}

}  // namespace

void TMain::CreateDataViews()
{
    dataMem_ = new TMDIDataMem(session_.Hw().Data(), session_.Processor());
    eeprom_ = new TMDIEeprom(session_);
    sfr_ = new TMDISFR(session_);
    chip_ = new TMDIChip(session_);
    for (TMDIWindow* window : std::initializer_list<TMDIWindow*>{dataMem_, eeprom_, sfr_, chip_})
        AddDebugWindow(window);
    dataMem_->resize(kDataMemorySize);
    eeprom_->resize(kEepromSize);
    sfr_->resize(kSfrSize);

    dataMem_->onEdit = [this] { EditDataByte(); };
    eeprom_->onEdit = [this] { EditEeprom(); };
    sfr_->onEdit = [this] { EditSfr(); };
    // The menus are made after the windows: the entries are looked up when the set-up runs.
    eeprom_->onMenuEnabled = [this](bool enabled) {
        for (const char* name : kEepromItems)
            if (auto* item = findChild<QAction*>(QString::fromLatin1(name)))
                item->setEnabled(enabled);
    };
}

void TMain::ShowDataMemory()
{
    PollPause pause(*this);
    dataMem_->Zobrazit();
}

void TMain::ShowEeprom()
{
    PollPause pause(*this);
    eeprom_->Zobrazit();
}

void TMain::ShowSfr()
{
    PollPause pause(*this);
    sfr_->Zobrazit();
}

void TMain::ShowChip()
{
    PollPause pause(*this);
    chip_->Zobrazit();
}

void TMain::EditDataByte()
{
    {
        PollPause pause(*this);
        EditTargetByte(session_, *valueEdit_, ui_, ByteGridView().EditTarget(dataMem_->SelectedAddress()));
    }
    UpdateAll();
}

void TMain::EditSfr()
{
    const SfrView view(session_.Processor());
    if (!view.CanEdit())
        return;
    {
        PollPause pause(*this);
        EditTargetByte(session_, *valueEdit_, ui_, view.EditTarget(sfr_->SelectedRow(), session_.Hw().Data()));
    }
    UpdateAll();
}

void TMain::EditEeprom()
{
    if (!HasEeprom(session_.Processor()))
        return;
    {
        PollPause pause(*this);
        const ByteGridView view(session_.Processor());
        int address = eeprom_->SelectedAddress();
        if (address >= view.Capacity())
            address = 0;
        EditTargetByte(session_, *valueEdit_, ui_, view.EditTarget(address));
    }
    UpdateAll();
}

}  // namespace zepa::gui
