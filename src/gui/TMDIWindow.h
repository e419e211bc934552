#pragma once
// What every debug window shares: the show/hide/fill/refresh quartet, its place in the window layout,
// closing as hiding, Ctrl+W, and the pop-up menu with Help (Ctrl+F1).

#include "core/settings/WindowLayout.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <string>

class QKeyEvent;
class QMenu;

namespace zepa::gui {

class TMDIWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    TMDIWindow(LayoutWindow which, const QString& caption, const char* helpTopic, QWidget* parent = nullptr);

    // Show: restore, state 1, bring to the front, focus on the main control.
    virtual void Zobrazit();
    // Hide without destroying; state -1.
    virtual void Schovat();
    // Rebuild the content from the model; nothing while hidden.
    virtual void Naplnit() {}
    // Cheap refresh on every poll.
    virtual void Obnovit() {}

    int32_t State() const { return state_; }
    LayoutWindow Which() const { return which_; }
    bool HasSize() const { return LayoutHasSize(which_); }

    // Bounds (position only for fixed-size windows), maximised or normal, then shown or hidden.
    void ApplyPlacement(const WindowPlacement& placement);
    // Normal bounds and state 1, or -1 when hidden; a maximised window is made normal first.
    WindowPlacement CollectPlacement();

    // The window's own keys, looked at before the main window's: true when the key was used.
    virtual bool HandleKey(QKeyEvent* event);

    const char* HelpTopic() const { return helpTopic_; }
    // Called with a help topic when the user asks for help on this window.
    std::function<void(const std::string&)> onHelp;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The control that gets the focus and the pop-up menu.
    void SetMainControl(QWidget* control);
    QWidget* MainControl() const { return mainControl_; }
    // Entries after Help in the pop-up menu.
    virtual void AddMenuEntries(QMenu& menu);
    void HideAndActivateNext();

    int32_t state_ = 1;

private:
    void ShowContextMenu(const QPoint& pos);

    LayoutWindow which_;
    const char* helpTopic_;
    QWidget* mainControl_ = nullptr;
};

}  // namespace zepa::gui
