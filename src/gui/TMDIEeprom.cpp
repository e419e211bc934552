/*
 * EEPROM window over the session's data image. Whether the chip has an EEPROM comes from HasEeprom
 * on the current processor. SetUp reports this through onMenuEnabled, then either hides the window
 * or sizes the grid and shows it again, and the setVisible override refuses to show the window
 * while there is no EEPROM.
 */
#include "gui/TMDIEeprom.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/DataViewTexts.h"

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_EEPROM";
}

TMDIEeprom::TMDIEeprom(Session& session, QWidget* parent)
    : TMDIByteGrid(LayoutWindow::Eepr, QString::fromLatin1(DataViewText::kEepromCaption), kHelpTopic,
                   session.Hw().Data(), parent),
      session_(session)
{
    setObjectName(QStringLiteral("TMDIEeprom"));
    SetUpGrid(ByteGridView(session.Processor()));
}

bool TMDIEeprom::Available() const
{
    return HasEeprom(session_.Processor());
}

void TMDIEeprom::SetUp()
{
    const bool available = Available();
    if (onMenuEnabled)
        onMenuEnabled(available);
    if (!available) {
        Schovat();
        return;
    }
    SetUpGrid(ByteGridView(session_.Processor()));
    // A window whose state is not negative but which was hidden shows again, e.g. after changing
    // from a chip without EEPROM to one with it.
    if (state_ >= 0 && !isVisible())
        TMDIWindow::Zobrazit();
}

void TMDIEeprom::Zobrazit()
{
    state_ = 1;
    SetUp();
    if (Available())
        TMDIWindow::Zobrazit();
}

void TMDIEeprom::Naplnit()
{
    SetUp();
}

void TMDIEeprom::setVisible(bool visible)
{
    // Whatever shows the window (a saved layout, the window list), a chip without EEPROM has none.
    TMDIByteGrid::setVisible(visible && Available());
}

}  // namespace zepa::gui
