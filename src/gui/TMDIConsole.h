#pragma once
// The console window: the lines of ConsoleLog in a read-only text box, newest at the bottom.
// Closing it only hides it.

#include "core/settings/WindowLayout.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QPlainTextEdit;

namespace zepa {
class ConsoleLog;
}

namespace zepa::gui {

class TMDIConsole : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit TMDIConsole(const ConsoleLog& log, QWidget* parent = nullptr);

    // Show: restore, state 1, bring to front, caret to the end.
    void Zobrazit();
    // Hide without destroying; state -1.
    void Schovat();
    // Rebuild the text from the log (nothing while hidden).
    void Naplnit();
    // Rebuild only when the log changed since the last fill.
    void Obnovit();

    int32_t State() const { return state_; }
    void ApplyPlacement(const WindowPlacement& placement);
    WindowPlacement CollectPlacement();

    bool StaysOnTop() const;
    void SetStaysOnTop(bool onTop);

    // The text as shown, one line per log line.
    QString Text() const;

    // Called with a help topic when the user asks for help on this window.
    std::function<void(const std::string&)> onHelp;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowContextMenu(const QPoint& pos);
    void HideAndActivateNext();

    const ConsoleLog& log_;
    QPlainTextEdit* text_ = nullptr;
    QAction* normalAction_ = nullptr;
    QAction* onTopAction_ = nullptr;
    int32_t state_ = 1;
    uint64_t shownRevision_ = 0;
    bool filled_ = false;
};

}  // namespace zepa::gui
