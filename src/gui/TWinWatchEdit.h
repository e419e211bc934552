#pragma once
// The watch edit dialog ("Watch -> Edit"): what the watch is and its value now, read-only, and an edit
// for the new value. Enter writes the value into the data memory image and to the equipment; an entry
// that does not fit the watch is reported and the dialog stays open. "&Setup..." changes the watch itself.

#include "core/views/WatchEdit.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinWatchSetup;

class TWinWatchEdit : public QDialog {
    Q_OBJECT

public:
    TWinWatchEdit(Session& session, TWinWatchSetup& setup, QWidget* parent = nullptr);

    // Shows the dialog modally for a slot of the project's watch table; `write` is the equipment's data
    // register write. True when a value was written.
    bool Execute(int group, int slot, WatchWriteByte write);

    QLabel* SourceLabel() const { return source_; }
    QLabel* TypeLabel() const { return type_; }
    QLabel* SizeLabel() const { return size_; }
    QLabel* OrderLabel() const { return order_; }
    QLabel* FormatLabel() const { return format_; }
    QLabel* NameLabel() const { return name_; }
    QLabel* AddressLabel() const { return address_; }
    QLabel* OldValueLabel() const { return oldValue_; }
    QLineEdit* NewValueEdit() const { return newValue_; }
    QPushButton* SetupButton() const { return setupButton_; }
    QPushButton* OkButton() const { return ok_; }

    std::function<void(const std::string&)> onHelp;

private:
    void Load();
    void Confirm();
    void Setup();

    Session& session_;
    TWinWatchSetup& setup_;
    WatchWriteByte write_;
    int group_ = 0;
    int slot_ = 0;
    bool written_ = false;

    QLabel* source_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* order_ = nullptr;
    QLabel* format_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* oldValue_ = nullptr;
    QLineEdit* newValue_ = nullptr;
    QPushButton* setupButton_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zepa::gui
