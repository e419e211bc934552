#include "gui/TMDIConsole.h"

#include "core/views/ConsoleLog.h"
#include "gui/Text1250.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_Console";
}

TMDIConsole::TMDIConsole(const ConsoleLog& log, QWidget* parent) : QMdiSubWindow(parent), log_(log)
{
    setWindowTitle(QStringLiteral("Console"));
    setObjectName(QStringLiteral("TMDIConsole"));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("MemoConsole"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text_, &QWidget::customContextMenuRequested, this, &TMDIConsole::ShowContextMenu);
    setWidget(text_);

    auto* group = new QActionGroup(this);
    normalAction_ = new QAction(QStringLiteral("&Normal Window"), group);
    onTopAction_ = new QAction(QStringLiteral("&Stay On Top"), group);
    normalAction_->setCheckable(true);
    onTopAction_->setCheckable(true);
    normalAction_->setChecked(true);
    connect(normalAction_, &QAction::triggered, this, [this] { SetStaysOnTop(false); });
    connect(onTopAction_, &QAction::triggered, this, [this] { SetStaysOnTop(true); });

    auto* help = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { if (onHelp) onHelp(kHelpTopic); });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, &TMDIConsole::HideAndActivateNext);
}

void TMDIConsole::Zobrazit()
{
    state_ = 1;
    Naplnit();
    if (isMaximized() || isMinimized())
        showNormal();
    else
        show();
    raise();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    text_->setFocus();
    text_->moveCursor(QTextCursor::End);
}

void TMDIConsole::Schovat()
{
    state_ = kWindowClosed;
    hide();
}

void TMDIConsole::Naplnit()
{
    if (state_ < 0)
        return;
    QString all;
    bool first = true;
    for (const std::string& line : log_.Lines()) {
        if (!first)
            all.append(QChar('\n'));
        all.append(FromWin1250(line));
        first = false;
    }
    text_->setPlainText(all);
    text_->moveCursor(QTextCursor::End);
    text_->ensureCursorVisible();
    text_->horizontalScrollBar()->setValue(0);
    shownRevision_ = log_.Revision();
    filled_ = true;
}

void TMDIConsole::Obnovit()
{
    if (!filled_ || shownRevision_ != log_.Revision())
        Naplnit();
}

void TMDIConsole::ApplyPlacement(const WindowPlacement& placement)
{
    if (isMaximized())
        showNormal();
    setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    if (placement.State < 0) {
        Schovat();
        return;
    }
    Zobrazit();
    if (placement.State == 2)
        showMaximized();
}

WindowPlacement TMDIConsole::CollectPlacement()
{
    WindowPlacement placement;
    placement.State = state_ < 0 ? kWindowClosed : 1;
    if (isMaximized() || isMinimized())
        showNormal();
    const QRect bounds = geometry();
    placement.Left = bounds.left();
    placement.Top = bounds.top();
    placement.Width = bounds.width();
    placement.Height = bounds.height();
    return placement;
}

bool TMDIConsole::StaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TMDIConsole::SetStaysOnTop(bool onTop)
{
    (onTop ? onTopAction_ : normalAction_)->setChecked(true);
    if (onTop == StaysOnTop())
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // changing flags hides the window
    if (visible)
        show();
}

QString TMDIConsole::Text() const
{
    return text_->toPlainText();
}

void TMDIConsole::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Schovat();
}

void TMDIConsole::ShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* help = menu.addAction(QStringLiteral("&Help"));
    help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { if (onHelp) onHelp(kHelpTopic); });
    menu.addSeparator();
    menu.addAction(normalAction_);
    menu.addAction(onTopAction_);
    menu.exec(text_->mapToGlobal(pos));
}

void TMDIConsole::HideAndActivateNext()
{
    if (QMdiArea* area = mdiArea())
        area->activateNextSubWindow();
    Schovat();
}

}  // namespace zepa::gui
