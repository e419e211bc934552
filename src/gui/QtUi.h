#pragma once
// The Ui port drawn with Qt dialogs: message boxes, input box, file choosers, progress, event pump and
// the busy cursor. Dialogs are modal and owned by the window given as parent.

#include "core/platform/Ui.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QProgressDialog;

namespace zepa::gui {

class QtUi final : public Ui {
public:
    QtUi();
    ~QtUi() override;

    // Window the dialogs are centred on; may change once the main window exists.
    void SetParentWindow(QWidget* parent) { parent_ = parent; }

    // Runs before every dialog opens, so that what led to it (the console's last lines) is on screen
    // while the dialog waits.
    std::function<void()> beforeDialog;

    MsgAnswer Message(MsgKind kind, const std::string& text, MsgButtons buttons) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
    std::optional<std::string> OpenFileName(const std::string& title, const std::string& directory,
                                            const std::string& filter) override;
    std::optional<std::string> SaveFileName(const std::string& title, const std::string& directory,
                                            const std::string& filter) override;
    void ProgressBegin(const std::string& caption, int total) override;
    void ProgressStep(int done) override;
    void ProgressEnd() override;
    void ProcessPendingEvents() override;
    void SetBusy(bool busy) override;
    BreakAnswer ShowBreakWindow(uint8_t cause) override;

private:
    void BeforeDialog();

    QPointer<QWidget> parent_;
    std::unique_ptr<QProgressDialog> progress_;
    bool busy_ = false;
};

}  // namespace zepa::gui
