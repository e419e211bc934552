/*
 * Carries out the core's Ui port with Qt: message boxes, text input, file choosers, a progress
 * dialog, event pumping, the wait cursor and the break window. Each dialog first calls
 * BeforeDialog, which runs the beforeDialog hook when one is set, and then opens modally on
 * parent_. Texts to and from the core are Windows-1250 bytes converted with FromWin1250 and
 * ToWin1250; file names and directories go through QString's std::string conversions instead. The
 * progress dialog lives from ProgressBegin to ProgressEnd, and ProgressStep does nothing outside
 * that span.
 */
#include "gui/QtUi.h"

#include "gui/TWinShowBreak.h"
#include "gui/Text1250.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace zepa::gui {

namespace {

const QString kTitle = QStringLiteral("ZEPA");

QMessageBox::Icon IconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum's listed kinds.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsFor(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Closing the box with Esc or the title bar counts as the "negative" button of its set.
MsgAnswer AnswerFor(int pressed, MsgButtons buttons)
{
    // Known buttons map directly; any other code falls to the set's negative answer, e.g. an
    // unlisted code on a YesNoCancel box gives Cancel.
    switch (pressed) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: break;
    }
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

QString QtFilter(const std::string& filter)
{
    // An empty filter becomes a null QString, so the dialog offers no filter and shows every file.
    return filter.empty() ? QString() : FromWin1250(filter);
}

}  // namespace

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

void QtUi::BeforeDialog()
{
    if (beforeDialog)
        beforeDialog();
}

MsgAnswer QtUi::Message(MsgKind kind, const std::string& text, MsgButtons buttons)
{
    BeforeDialog();
    QMessageBox box(IconFor(kind), kTitle, MessageText(text), ButtonsFor(buttons), parent_);
    // A Yes/No box has no Cancel button to serve as its escape button, so Esc is tied to No here.
    if (buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    return AnswerFor(box.exec(), buttons);
}

std::optional<std::string> QtUi::InputBox(const std::string& caption, const std::string& prompt,
                                          const std::string& initial)
{
    BeforeDialog();
    bool ok = false;
    const QString value = QInputDialog::getText(parent_, FromWin1250(caption), MessageText(prompt),
                                                QLineEdit::Normal, FromWin1250(initial), &ok);
    // Cancel gives nullopt; an accepted empty text still gives an empty string.
    if (!ok)
        return std::nullopt;
    return ToWin1250(value);
}

std::optional<std::string> QtUi::OpenFileName(const std::string& title, const std::string& directory,
                                              const std::string& filter)
{
    BeforeDialog();
    const QString name = QFileDialog::getOpenFileName(parent_, FromWin1250(title), QString::fromStdString(directory),
                                                      QtFilter(filter));
    // The dialog returns an empty name when cancelled.
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();  // file names stay in the file system's own encoding
}

std::optional<std::string> QtUi::SaveFileName(const std::string& title, const std::string& directory,
                                              const std::string& filter)
{
    BeforeDialog();
    const QString name = QFileDialog::getSaveFileName(parent_, FromWin1250(title), QString::fromStdString(directory),
                                                      QtFilter(filter));
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

void QtUi::ProgressBegin(const std::string& caption, int total)
{
    // A null cancel-button text leaves the dialog without a Cancel button; assigning progress_
    // also deletes any dialog left from an earlier ProgressBegin.
    progress_ = std::make_unique<QProgressDialog>(FromWin1250(caption), QString(), 0, total, parent_);
    progress_->setWindowTitle(FromWin1250(caption));
    progress_->setWindowModality(Qt::ApplicationModal);
    // With no minimum duration the dialog shows at once, and processEvents paints it before the
    // caller's long work starts.
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
    QApplication::processEvents();
}

void QtUi::ProgressStep(int done)
{
    if (!progress_)
        return;
    progress_->setValue(done);
    // Pumping events keeps the dialog repainted while the caller's work holds the thread.
    QApplication::processEvents();
}

void QtUi::ProgressEnd()
{
    progress_.reset();
}

void QtUi::ProcessPendingEvents()
{
    QApplication::processEvents();
}

void QtUi::SetBusy(bool busy)
{
    // Repeated calls with the same value change nothing, so the override cursor is pushed once and
    // restored once.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

BreakAnswer QtUi::ShowBreakWindow(uint8_t cause)
{
    BeforeDialog();
    // The break window lives only for this call; its answer is returned as Ask gives it.
    TWinShowBreak window(parent_);
    return window.Ask(cause);
}

}  // namespace zepa::gui
