#pragma once
// Debug -> Event Breaks: the register read, write and write-value breaks with their address, value and
// mask, the external break with its active edge, and the Timer0, stack, watchdog and trace overflow
// breaks. OK stores what changed in the project and loads it into the equipment; an address that is not
// one keeps the dialog open.

#include "core/debug/EventBreakSettings.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinValueEdit;

class TWinDbgEventBrk : public QDialog {
    Q_OBJECT

public:
    // `valueEdit` is the value edit dialog the "Change..." buttons open.
    TWinDbgEventBrk(Session& session, TWinValueEdit& valueEdit, QWidget* parent = nullptr);

    // Shows the dialog modally with the project's settings; true when OK stored them.
    bool Execute();

    QCheckBox* EnableBox(uint16_t bit) const;
    QRadioButton* RisingEdge() const { return rising_; }
    QRadioButton* FallingEdge() const { return falling_; }
    QLineEdit* AddressEdit() const { return address_; }
    QLabel* ValueLine() const { return valueLine_; }
    QLabel* MaskLine() const { return maskLine_; }
    QPushButton* ChangeValueButton() const { return changeValue_; }
    QPushButton* ChangeMaskButton() const { return changeMask_; }
    QPushButton* OkButton() const { return ok_; }

    std::function<void(const std::string&)> onHelp;

private:
    void Load();
    void ChangeValue();
    void ChangeMask();
    void ShowLines();
    void Accept();

    Session& session_;
    TWinValueEdit& valueEdit_;
    std::optional<EventBreakSettings> settings_;
    std::array<QCheckBox*, 8> boxes_{};  // every enable bit but the edge
    QRadioButton* rising_ = nullptr;
    QRadioButton* falling_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* valueLine_ = nullptr;
    QLabel* maskLine_ = nullptr;
    QPushButton* changeValue_ = nullptr;
    QPushButton* changeMask_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zepa::gui
