/*
 * The base for the debug sub-windows. It keeps state_: 1 when shown and kWindowClosed when hidden,
 * while a placement's State of 2 means maximised. Closing a window only hides it, and placements
 * from the saved layout are turned into geometry and read back. A subclass names one main control
 * through SetMainControl; that control gets the focus in Zobrazit and opens the pop-up menu. In
 * that menu, Help comes first and AddMenuEntries adds the rest. Help, from Ctrl+F1 or the menu,
 * goes out through onHelp with the window's topic.
 */
#include "gui/TMDIWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QShortcut>

namespace zepa::gui {

TMDIWindow::TMDIWindow(LayoutWindow which, const QString& caption, const char* helpTopic, QWidget* parent)
    : QMdiSubWindow(parent), which_(which), helpTopic_(helpTopic)
{
    setWindowTitle(caption);
    // The window object outlives every close; closeEvent hides it instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Ctrl+F1 is active only while the focus is in this window or its children, so each window
    // answers with its own topic.
    auto* help = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (onHelp)
            onHelp(helpTopic_);
    });
}

void TMDIWindow::SetMainControl(QWidget* control)
{
    mainControl_ = control;
    // With a custom policy, the control emits customContextMenuRequested in its own coordinates,
    // and ShowContextMenu maps them to the screen.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, &TMDIWindow::ShowContextMenu);
}

void TMDIWindow::Zobrazit()
{
    state_ = 1;
    // A maximised or minimised window is restored to normal rather than merely shown.
    if (isMaximized() || isMinimized())
        showNormal();
    else
        show();
    raise();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    if (mainControl_)
        mainControl_->setFocus();
}

void TMDIWindow::Schovat()
{
    state_ = kWindowClosed;
    hide();
}

void TMDIWindow::ApplyPlacement(const WindowPlacement& placement)
{
    // The window is made normal first, so the bounds below apply to its normal geometry.
    // Fixed-size windows are only moved.
    if (isMaximized() || isMinimized())
        showNormal();
    if (HasSize())
        setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    else
        move(placement.Left, placement.Top);
    if (placement.State < 0) {
        Schovat();
        return;
    }
    // A maximised placement (State 2) is shown first and then maximised.
    Zobrazit();
    if (placement.State == 2)
        showMaximized();
}

WindowPlacement TMDIWindow::CollectPlacement()
{
    WindowPlacement placement;
    placement.State = state_ < 0 ? kWindowClosed : 1;
    // Normal bounds can only be read from a normal window. showNormal also shows the window, so
    // one that was hidden is hidden again. The window is left normal afterwards.
    if (isMaximized() || isMinimized()) {
        const bool hidden = state_ < 0;
        showNormal();
        if (hidden)
            hide();
    }
    const QRect bounds = geometry();
    placement.Left = bounds.left();
    placement.Top = bounds.top();
    // Fixed-size windows keep the placement's default width and height.
    if (HasSize()) {
        placement.Width = bounds.width();
        placement.Height = bounds.height();
    }
    return placement;
}

bool TMDIWindow::HandleKey(QKeyEvent* event)
{
    // Only Ctrl alone: Ctrl+Shift+W is not taken.
    if (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier) {
        HideAndActivateNext();
        return true;
    }
    return false;
}

void TMDIWindow::HideAndActivateNext()
{
    // The next window is activated before this one hides, so the focus does not fall to nothing.
    if (QMdiArea* area = mdiArea())
        area->activateNextSubWindow();
    Schovat();
}

void TMDIWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused, so the window is not destroyed, and it is hidden instead.
    event->ignore();
    Schovat();
}

void TMDIWindow::AddMenuEntries(QMenu& /*menu*/) {}

void TMDIWindow::ShowContextMenu(const QPoint& pos)
{
    // The menu is built anew for each request, and exec blocks until it closes. mainControl_ is
    // set here, because only SetMainControl connects this slot.
    QMenu menu(this);
    QAction* help = menu.addAction(QStringLiteral("&Help"));
    help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] {
        if (onHelp)
            onHelp(helpTopic_);
    });
    AddMenuEntries(menu);
    menu.exec(mainControl_->mapToGlobal(pos));
}

}  // namespace zepa::gui
