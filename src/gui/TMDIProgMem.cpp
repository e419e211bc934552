/*
 * Builds the program memory window from a ColorTagList of lines made by ProgramMemoryView, plus a
 * row of four status labels. Naplnit rebuilds every line from the session's image, debug
 * information, processor and project option, while Obnovit lets the view move the PC marker inside
 * the existing lines and tells the model which lines changed. Zobrazit, Naplnit and Obnovit each
 * end by selecting CursorTracker's cursor address, because list rows are indexed by program
 * address. The owner supplies the onStep and onGotoSource callbacks, which Enter and a double
 * click run.
 */
#include "gui/TMDIProgMem.h"

#include "core/session/Session.h"
#include "core/views/CursorTracker.h"
#include "core/views/ViewTexts.h"
#include "gui/ColorTagList.h"
#include "gui/DisplayStyles.h"
#include "gui/Text1250.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_ProgramMemory";
// PC and line keep their width; the instruction and the file share the rest, 3 to 2, and a text that
// does not fit is cut rather than pushed over its neighbour.
struct PanelSize {
    int width;    // fixed width, or the least width of a panel that stretches
    int stretch;  // 0: fixed
};
constexpr std::array<PanelSize, TMDIProgMem::kStatusPanels> kPanelSizes = {{{80, 0}, {120, 3}, {72, 0}, {40, 2}}};
}  // namespace

TMDIProgMem::TMDIProgMem(Session& session, const CursorTracker& cursor, QWidget* parent)
    : TMDIWindow(LayoutWindow::Prog, QString::fromLatin1(ViewText::kProgramMemoryCaption), kHelpTopic, parent),
      session_(session),
      cursor_(cursor)
{
    setObjectName(QStringLiteral("TMDIProgMem"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    list_ = new ColorTagList(body);
    list_->setObjectName(QStringLiteral("ListPrgMem"));
    const DisplayStyle style = ProgramMemoryStyle();
    list_->setFont(style.font);
    list_->SetColors(style.background, style.text);
    layout->addWidget(list_);

    auto* status = new QWidget(body);
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("PanelPrgMem%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        const PanelSize size = kPanelSizes[i];
        if (size.stretch == 0) {
            panel->setFixedWidth(size.width);
        } else {
            panel->setMinimumWidth(size.width);
            // An Ignored horizontal policy drops the label's size hint, so a long text no longer
            // widens the row and is cut at the panel's edge; the minimum width still holds.
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        row->addWidget(panel, size.stretch);
        panels_[i] = panel;
    }
    layout->addWidget(status);
    setWidget(body);
    SetMainControl(list_);

    connect(list_, &QAbstractItemView::doubleClicked, this, [this] {
        if (onGotoSource)
            onGotoSource();
    });
}

void TMDIProgMem::Zobrazit()
{
    // Set before Naplnit, whose guard returns early on a negative state_.
    state_ = 1;
    Naplnit();
    TMDIWindow::Zobrazit();
    // The selection and scrolling run again once the base class has shown the window.
    SelectAddress(cursor_.CursorAddress());
}

void TMDIProgMem::Naplnit()
{
    if (state_ < 0)
        return;
    list_->SetLines(view_.Fill(session_.Image(), session_.Debug(), session_.Processor(),
                               session_.Project().ShowSrcInPrgMem, cursor_.Pc()));
    SelectAddress(cursor_.CursorAddress());
}

void TMDIProgMem::Obnovit()
{
    // MovePc edits the lines in place and returns the ones it touched; LinesChanged is what makes
    // the model report them, so only those rows repaint.
    list_->Model()->LinesChanged(view_.MovePc(list_->Model()->MutableLines(), cursor_.Pc()));
    SelectAddress(cursor_.CursorAddress());
}

void TMDIProgMem::SelectAddress(int address)
{
    // Reselecting the current row is skipped, but EnsureVisible always runs, so a row scrolled
    // away comes back into view.
    if (list_->CurrentRow() != address)
        list_->SelectRow(address);
    list_->EnsureVisible(address);
}

int TMDIProgMem::SelectedAddress() const
{
    // The row number is the program address.
    return list_->CurrentRow();
}

void TMDIProgMem::SetStatus(const ProgramMemoryStatus& status)
{
    // Pointers in panel order: PC, instruction, line and file, each converted from Windows-1250.
    const std::array<const std::string*, kStatusPanels> texts = {&status.pc, &status.disasm, &status.line,
                                                                 &status.file};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const QString text = FromWin1250(*texts[i]);
        // Labels are written only when their text differs.
        if (panels_[i]->text() != text)
            panels_[i]->setText(text);
    }
}

bool TMDIProgMem::HandleKey(QKeyEvent* event)
{
    // The keypad flag is masked so numeric-pad Enter counts; with Shift, Ctrl or Alt the key goes
    // to the base class. The key is consumed even when onStep is unset.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (onStep)
            onStep();
        return true;
    }
    return TMDIWindow::HandleKey(event);
}

}  // namespace zepa::gui
