#pragma once
// The watch setup dialog ("Watch Setup") for one slot: the watch's type with a page of fields for each,
// and its source: a debug symbol, an SFR or an extra register picked from a list (the address follows
// the name), or a location the user names and addresses. OK stores the slot, or reports why not; the
// dialog closes either way.

#include "core/views/WatchNames.h"
#include "core/views/WatchSetup.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinWatchSetup : public QDialog {
    Q_OBJECT

public:
    explicit TWinWatchSetup(Session& session, QWidget* parent = nullptr);

    // Shows the dialog modally for a slot of the project's watch table; true when OK stored it.
    bool Execute(int group, int slot);

    // The controls, for the keyboard and for tests. Buttons of a group are found by their code.
    QAbstractButton* TypeButton(WatchType type) const;
    QAbstractButton* SourceButton(WatchSource source) const;
    QComboBox* NameBox() const { return name_; }
    QLineEdit* AddressEdit() const { return address_; }
    QStackedWidget* Pages() const { return pages_; }
    QAbstractButton* IntegerSizeButton(int size) const;
    QAbstractButton* IntegerOrderButton(WatchOrder order) const;
    QAbstractButton* IntegerFormatButton(WatchFormat format) const;
    QComboBox* BitBox() const { return bit_; }
    QAbstractButton* MaskedSizeButton(int size) const;
    QAbstractButton* MaskedOrderButton(WatchOrder order) const;
    QCheckBox* MaskBox(int bit) const { return maskBoxes_[static_cast<std::size_t>(bit)]; }
    QPushButton* SetAllButton() const { return setAll_; }
    QPushButton* ClearAllButton() const { return clearAll_; }
    QAbstractButton* ArraySizeButton(int size) const;
    QAbstractButton* ArrayOrderButton(WatchOrder order) const;
    QAbstractButton* ArrayFormatButton(WatchFormat format) const;
    QSpinBox* LowestSpin() const { return lowest_; }
    QSpinBox* CountSpin() const { return count_; }
    QPushButton* OkButton() const { return ok_; }

    std::function<void(const std::string&)> onHelp;

private:
    QWidget* MakeTypeGroup();
    QWidget* MakeSourceGroup();
    QWidget* MakeIntegerPage();
    QWidget* MakeSingleBitPage();
    QWidget* MakeMaskedPage();
    QWidget* MakeBitArrayPage();

    void ShowForm();
    WatchSetupForm Collect() const;
    void ShowSource(int source);
    void SourceChosen(int source);
    void NamePicked(int index);
    void TypeChosen(int type);
    void ArrayLimits();
    void ArrayOrderEnabled();
    void Accept();

    Session& session_;
    WatchNames names_;
    WatchSetupForm form_;  // as loaded: fields no control shows keep these values
    int group_ = 0;
    int slot_ = 0;
    bool stored_ = false;
    bool showing_ = false;  // the dialog fills its controls: no user choice to follow

    QButtonGroup* type_ = nullptr;
    QButtonGroup* source_ = nullptr;
    QComboBox* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QButtonGroup* integerSize_ = nullptr;
    QButtonGroup* integerOrder_ = nullptr;
    QButtonGroup* integerFormat_ = nullptr;
    QComboBox* bit_ = nullptr;
    QButtonGroup* maskedSize_ = nullptr;
    QButtonGroup* maskedOrder_ = nullptr;
    std::array<QCheckBox*, 16> maskBoxes_{};
    QPushButton* setAll_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QButtonGroup* arraySize_ = nullptr;
    QButtonGroup* arrayOrder_ = nullptr;
    QButtonGroup* arrayFormat_ = nullptr;
    QSpinBox* lowest_ = nullptr;
    QSpinBox* count_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zepa::gui
