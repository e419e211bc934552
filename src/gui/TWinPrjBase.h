#pragma once
// What the new and edit project dialogs share: Esc cancels, Space presses OK (except where a field
// takes blanks), and after an OK that failed its checks the close box does nothing until Cancel or an
// OK that succeeds.

#include <QDialog>

#include <functional>
#include <string>

class QPushButton;

namespace zepa::gui {

class TWinPrjBase : public QDialog {
    Q_OBJECT

public:
    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

    // True once the last OK succeeded.
    bool Confirmed() const { return confirmed_; }

protected:
    explicit TWinPrjBase(QWidget* parent);

    // Call after every child widget exists: Space reaches OK from each of them.
    void WatchKeys(QPushButton* ok, QWidget* takesBlanks = nullptr);
    // Before the dialog shows.
    void ResetResult();
    // OK ended: a success closes the dialog as accepted, a failure keeps it open.
    void OkSucceeded();
    void OkFailed();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QPushButton* ok_ = nullptr;
    QWidget* takesBlanks_ = nullptr;
    bool confirmed_ = false;
    bool lastOkFailed_ = false;
};

}  // namespace zepa::gui
