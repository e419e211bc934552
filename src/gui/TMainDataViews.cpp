// The data windows of the main window: data memory, EEPROM, special function registers and the chip,
// and the Edit menu's byte editing.

#include "gui/PollPause.h"
#include "gui/TMain.h"

namespace zepa::gui {

void TMain::CreateDataViews() {}

void TMain::ShowDataMemory()
{
    NotImplemented();
}

void TMain::ShowEeprom()
{
    NotImplemented();
}

void TMain::ShowSfr()
{
    NotImplemented();
}

void TMain::ShowChip()
{
    NotImplemented();
}

void TMain::EditDataByte()
{
    NotImplemented();
}

void TMain::EditSfr()
{
    NotImplemented();
}

void TMain::EditEeprom()
{
    NotImplemented();
}

}  // namespace zepa::gui
