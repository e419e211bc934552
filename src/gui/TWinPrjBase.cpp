/*
 * Implements the shared dialog behaviour through an event filter on the children and two flags:
 * confirmed_ records a successful OK, and lastOkFailed_ makes closeEvent ignore the close box
 * until reject or OkSucceeded clears it.
 */
#include "gui/TWinPrjBase.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace zepa::gui {

TWinPrjBase::TWinPrjBase(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

void TWinPrjBase::WatchKeys(QPushButton* ok, QWidget* takesBlanks)
{
    ok_ = ok;
    takesBlanks_ = takesBlanks;
    // Only the children that exist now are watched; a widget added later does not pass Space to
    // OK.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TWinPrjBase::ResetResult()
{
    confirmed_ = false;
    lastOkFailed_ = false;
}

void TWinPrjBase::OkSucceeded()
{
    confirmed_ = true;
    lastOkFailed_ = false;
    accept();
}

void TWinPrjBase::OkFailed()
{
    lastOkFailed_ = true;
}

bool TWinPrjBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only plain Space counts; the widget given as takesBlanks keeps it to type blanks.
    if (event->type() == QEvent::KeyPress && watched != takesBlanks_ && ok_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ok_->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TWinPrjBase::closeEvent(QCloseEvent* event)
{
    if (lastOkFailed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TWinPrjBase::reject()
{
    // Esc and Cancel close the dialog whatever happened before; only the close box is held back.
    lastOkFailed_ = false;
    QDialog::reject();
}

}  // namespace zepa::gui
