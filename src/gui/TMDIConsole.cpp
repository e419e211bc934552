/*
 * Shows a ConsoleLog in a read-only text box. Naplnit rebuilds the whole text and stores the log's
 * revision. Obnovit rebuilds only when that revision has moved or nothing was filled yet. Two
 * checkable actions, added to the pop-up menu, switch Stay On Top, and KeepOnTop raises the window
 * while that is on.
 */
#include "gui/TMDIConsole.h"

#include "core/base/ConsoleLog.h"
#include "gui/DisplayStyles.h"
#include "gui/Text1250.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_Console";
}

TMDIConsole::TMDIConsole(const ConsoleLog& log, QWidget* parent)
    : TMDIWindow(LayoutWindow::Cons, QStringLiteral("Console"), kHelpTopic, parent), log_(log)
{
    setObjectName(QStringLiteral("TMDIConsole"));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("MemoConsole"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    const DisplayStyle style = ConsoleStyle();
    text_->setFont(style.font);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, style.background);
    palette.setColor(QPalette::Text, style.text);
    text_->setPalette(palette);
    setWidget(text_);
    SetMainControl(text_);

    // A QActionGroup is exclusive by default, so checking one entry unchecks the other.
    auto* group = new QActionGroup(this);
    normalAction_ = new QAction(QStringLiteral("&Normal Window"), group);
    onTopAction_ = new QAction(QStringLiteral("&Stay On Top"), group);
    normalAction_->setCheckable(true);
    onTopAction_->setCheckable(true);
    normalAction_->setChecked(true);
    connect(normalAction_, &QAction::triggered, this, [this] { SetStaysOnTop(false); });
    connect(onTopAction_, &QAction::triggered, this, [this] { SetStaysOnTop(true); });
}

void TMDIConsole::Zobrazit()
{
    // Naplnit does nothing while the state is negative, so the state must be set first.
    state_ = 1;
    Naplnit();
    TMDIWindow::Zobrazit();
    text_->moveCursor(QTextCursor::End);
}

void TMDIConsole::Naplnit()
{
    // A hidden console leaves filled_ and the revision as they were, so a later Obnovit still
    // rebuilds.
    if (state_ < 0)
        return;
    QString all;
    bool first = true;
    for (const std::string& line : log_.Lines()) {
        // Lines are joined with '\n' only between them, so there is no trailing empty line.
        if (!first)
            all.append(QChar('\n'));
        all.append(FromWin1250(line));
        first = false;
    }
    text_->setPlainText(all);
    // The caret at the end scrolls to the newest line; the horizontal scroll is reset because the
    // end of a long last line would scroll to the right.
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

void TMDIConsole::SetStaysOnTop(bool onTop)
{
    (onTop ? onTopAction_ : normalAction_)->setChecked(true);
    onTop_ = onTop;
    if (onTop_)
        KeepOnTop();
}

void TMDIConsole::KeepOnTop()
{
    // A hidden console is not raised.
    if (onTop_ && isVisible())
        raise();
}

QString TMDIConsole::Text() const
{
    return text_->toPlainText();
}

void TMDIConsole::AddMenuEntries(QMenu& menu)
{
    menu.addSeparator();
    menu.addAction(normalAction_);
    menu.addAction(onTopAction_);
}

}  // namespace zepa::gui
