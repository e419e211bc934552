// The main window's key table. Keys reach it before the focused control (like a key preview): first the
// active debug window's own keys (Ctrl+W, Enter), then the table. Menu shortcuts are taken by Qt before
// this, so a key that is both a menu shortcut and in the table acts once.

#include "core/session/Session.h"
#include "gui/TMDIWindow.h"
#include "gui/TMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>

namespace zepa::gui {

namespace {

// Shift+digit arrives as the shifted character on most keyboards; the digit is what counts.
int ShiftedDigit(const QKeyEvent* event)
{
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
        return event->key() - Qt::Key_0;
    static const QString shifted = QStringLiteral(")!@#$%^&*(");
    const QString text = event->text();
    return text.size() == 1 ? static_cast<int>(shifted.indexOf(text[0])) : -1;
}

}  // namespace

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget() != nullptr)
        return QMainWindow::eventFilter(watched, event);
    if (toolRunning_) {
        // Only Esc means anything while a build tool runs: it ends the tool.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            toolStop_ = true;
        return true;
    }
    // A key travels from the focused widget up to its parents; take it once, where it starts.
    QWidget* start = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (watched != start || start->window() != this)
        return QMainWindow::eventFilter(watched, event);
    return HandleKey(static_cast<QKeyEvent*>(event)) || QMainWindow::eventFilter(watched, event);
}

bool TMain::HandleKey(QKeyEvent* event)
{
    session_.Run().escapeRequest = event->key() == Qt::Key_Escape;
    if (auto* child = qobject_cast<TMDIWindow*>(mdi_->activeSubWindow()); child && child->HandleKey(event))
        return true;
    if (!HandleMainKey(event))
        return false;
    UpdateAll();
    return true;
}

bool TMain::HandleMainKey(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    const Qt::KeyboardModifiers plainMods = mods & ~Qt::KeypadModifier;
    const bool bare = plainMods == Qt::NoModifier;
    const bool alt = plainMods == Qt::AltModifier;
    const bool ctrl = plainMods == Qt::ControlModifier;

    if ((alt && (key == Qt::Key_X || key == Qt::Key_Q)) || (ctrl && key == Qt::Key_Q)) {
        close();
        return true;
    }
    if ((bare && !keypad && (key == Qt::Key_Y || key == Qt::Key_Z)) || (keypad && key == Qt::Key_Asterisk)) {
        Command(DebugCommand::Reset);
        return true;
    }
    if ((bare && !keypad && (key == Qt::Key_X || key == Qt::Key_Period || key == Qt::Key_Comma)) ||
        (ctrl && key == Qt::Key_R) || (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma))) {
        Command(DebugCommand::Run);
        return true;
    }
    if (bare && !keypad && key == Qt::Key_G) {
        Command(DebugCommand::GoFromReset);
        return true;
    }
    if ((keypad && bare && key == Qt::Key_0) || (ctrl && key == Qt::Key_H)) {
        Command(DebugCommand::Halt);
        return true;
    }
    if (bare && key == Qt::Key_Space) {
        if (Active() != ActiveView::Watches)
            Command(DebugCommand::Halt);
        return Active() != ActiveView::Watches;
    }
    if (bare && !keypad && key == Qt::Key_A) {
        Command(DebugCommand::Build);
        return true;
    }
    if (alt && (key == Qt::Key_L || key == Qt::Key_C)) {
        ShowBuildResults(key == Qt::Key_L ? 0 : 2);
        return true;
    }
    if (ctrl && key == Qt::Key_A) {
        SetupWatch();
        return true;
    }
    if (plainMods == Qt::ShiftModifier && !keypad && ShiftedDigit(event) >= 0) {
        ShowWatches(ShiftedDigit(event));
        return true;
    }
    return false;
}

}  // namespace zepa::gui
