/*
 * Shows the target's hardware stack in a ColorTagList. Zobrazit, Naplnit and Obnovit all end in
 * Obnovit, which reads the stack from the hardware's data memory image for the session's
 * processor, formats its lines with the debug information and program image, and replaces the
 * list's lines only when they differ.
 */
#include "gui/TMDIStack.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/ColorTags.h"
#include "core/views/StackView.h"
#include "gui/ColorTagList.h"
#include "gui/DisplayStyles.h"

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_Stack";
constexpr QSize kInitialSize(420, 180);

// Colour constants are packed BGR values, unpacked through TagColor.
QColor FromBgr(uint32_t bgr)
{
    const TagColor color = TagColor::FromBgr(bgr);
    return QColor(color.red, color.green, color.blue);
}
}  // namespace

TMDIStack::TMDIStack(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Stck, QString::fromLatin1(StackText::kCaption), kHelpTopic, parent), session_(session)
{
    setObjectName(QStringLiteral("TMDIStack"));
    list_ = new ColorTagList(this);
    list_->setObjectName(QStringLiteral("ListStack"));
    list_->setFont(ProgramMemoryStyle().font);
    list_->SetColors(FromBgr(kStackBackgroundBgr), FromBgr(kStackTextBgr));
    setWidget(list_);
    SetMainControl(list_);
    resize(kInitialSize);
}

void TMDIStack::Zobrazit()
{
    // Set before Obnovit, whose guard returns early on a negative state_.
    state_ = 1;
    Obnovit();
    TMDIWindow::Zobrazit();
}

void TMDIStack::Naplnit()
{
    Obnovit();
}

void TMDIStack::Obnovit()
{
    if (state_ < 0)
        return;
    const StackContents stack = StackFromImage(session_.Hw().Data(), session_.Processor());
    std::vector<std::string> lines = StackLines(stack, session_.Debug(), session_.Image(), session_.Processor());
    // Comparing first skips SetLines when a refresh brings the same text.
    if (lines != list_->Lines())
        list_->SetLines(std::move(lines));
}

}  // namespace zepa::gui
