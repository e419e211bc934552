#pragma once
// The console window: the lines of ConsoleLog in a read-only text box, newest at the bottom. Its
// pop-up menu can make it stay on top of the other windows.

#include "gui/TMDIWindow.h"

#include <cstdint>

class QAction;
class QPlainTextEdit;

namespace zepa {
class ConsoleLog;
}

namespace zepa::gui {

class TMDIConsole : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDIConsole(const ConsoleLog& log, QWidget* parent = nullptr);

    // Show, with the caret at the end of the text.
    void Zobrazit() override;
    // Rebuild the text from the log (nothing while hidden).
    void Naplnit() override;
    // Rebuild only when the log changed since the last fill.
    void Obnovit() override;

    // Stay On Top: the console stays above the other debug windows, even the active one.
    bool StaysOnTop() const { return onTop_; }
    void SetStaysOnTop(bool onTop);
    // Raises the console again when it stays on top (after another window came to the front).
    void KeepOnTop();

    // The text as shown, one line per log line.
    QString Text() const;

protected:
    void AddMenuEntries(QMenu& menu) override;

private:
    const ConsoleLog& log_;
    QPlainTextEdit* text_ = nullptr;
    QAction* normalAction_ = nullptr;
    QAction* onTopAction_ = nullptr;
    uint64_t shownRevision_ = 0;
    bool filled_ = false;
    bool onTop_ = false;
};

}  // namespace zepa::gui
