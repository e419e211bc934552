#pragma once
// The EEPROM window ("EEPROM"): the chip's data EEPROM as a hex grid sized to it. A chip without EEPROM
// keeps the window hidden and the EEPROM entries of the View and Edit menus disabled, whatever the
// saved layout says.

#include "gui/TMDIByteGrid.h"

#include <functional>

namespace zepa {
class Session;
}

namespace zepa::gui {

class TMDIEeprom : public TMDIByteGrid {
    Q_OBJECT

public:
    explicit TMDIEeprom(Session& session, QWidget* parent = nullptr);

    // Sizes the grid to the current chip and enables its menu entries, or hides the window and
    // disables them when the chip has no EEPROM. Restores the window when its state is not negative.
    void SetUp();
    bool Available() const;

    // Shown only while the chip has EEPROM.
    void Zobrazit() override;
    // After a project was loaded: the set-up, hidden or not.
    void Naplnit() override;

    // Enables or disables the EEPROM menu entries.
    std::function<void(bool)> onMenuEnabled;

protected:
    void setVisible(bool visible) override;

private:
    Session& session_;
};

}  // namespace zepa::gui
