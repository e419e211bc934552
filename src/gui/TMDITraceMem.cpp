/*
 * Shows the trace memory as a one-line header list above a trace list, with Refresh and Step
 * buttons. Only Refresh reads the hardware, storing the result in trace_ and setting read_; Show
 * formats the stored trace and selects its last line. Naplnit reformats the stored trace and does
 * nothing before the first read, so it never reads the hardware. StepAndRefresh runs onStep and
 * then reads again.
 */
#include "gui/TMDITraceMem.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "gui/ColorTagList.h"
#include "gui/DisplayStyles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

constexpr const char* kCaption = "Trace Memory";
constexpr const char* kHelpTopic = "Windows_TraceMemory";
// Point size of the FixedSys font used by both the header and the trace list.
constexpr int kListPoints = 9;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Alt+R and Alt+S open the Run and Search menus; the window's own keys refresh and step.
    button->setShortcut(QKeySequence());
    // The list keeps the focus, and with it the window's keys.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TMDITraceMem::TMDITraceMem(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Trac, QString::fromLatin1(kCaption), kHelpTopic, parent), session_(session)
{
    setObjectName(QStringLiteral("TMDITraceMem"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(2, 2, 2, 2);
    refresh_ = MakeButton(body, "BtnRefresh", "&Refresh");
    step_ = MakeButton(body, "BtnStep", "&Step");
    buttons->addWidget(refresh_);
    buttons->addWidget(step_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    const QFont font = DisplayFont(QStringLiteral("FixedSys"), kListPoints);
    header_ = new ColorTagList(body);
    header_->setObjectName(QStringLiteral("ListTraceHeader"));
    header_->setFont(font);
    header_->SetColors(QColor(Qt::white), QColor(Qt::black));
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setSelectionMode(QAbstractItemView::NoSelection);
    header_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header holds one line; its height is that row plus the frame above and below.
    header_->SetLines({TraceHeaderLine()});
    header_->setFixedHeight(header_->sizeHintForRow(0) + 2 * header_->frameWidth());
    layout->addWidget(header_);

    list_ = new ColorTagList(body);
    list_->setObjectName(QStringLiteral("ListTrace"));
    list_->setFont(font);
    list_->SetColors(QColor(Qt::white), QColor(Qt::black));
    layout->addWidget(list_);
    // The header scrolls sideways with the lines it names.
    connect(list_->horizontalScrollBar(), &QScrollBar::valueChanged, header_->horizontalScrollBar(),
            &QScrollBar::setValue);

    setWidget(body);
    SetMainControl(list_);

    connect(refresh_, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(step_, &QPushButton::clicked, this, [this] { StepAndRefresh(); });
}

void TMDITraceMem::Naplnit()
{
    // Nothing happens until Refresh has read the trace once.
    if (state_ < 0 || !read_)
        return;
    Show();
}

void TMDITraceMem::Refresh()
{
    trace_ = ReadTrace(session_.Hw());
    read_ = true;
    Show();
}

void TMDITraceMem::Show()
{
    list_->SetLines(TraceLines(trace_, session_.Image(), session_.Debug(), session_.Processor()));
    // With no lines, last is -1 and the selection is cleared.
    const int last = list_->LineCount() - 1;
    list_->SelectRow(last);
    list_->EnsureVisible(last);
}

void TMDITraceMem::StepAndRefresh()
{
    // The step runs before the read, so the trace includes it; the read happens even when onStep
    // is unset.
    if (onStep)
        onStep();
    Refresh();
}

bool TMDITraceMem::HandleKey(QKeyEvent* event)
{
    // The keypad flag is masked so numeric-pad Enter counts as a plain key.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        // Only a plain R refreshes; Alt+R goes to the base class and from there to the menu.
        case Qt::Key_R: Refresh(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: StepAndRefresh(); return true;
        case Qt::Key_Escape:
        // Escape and Space both call Schovat; any other key, or any key with a modifier, goes to
        // the base class.
        case Qt::Key_Space: Schovat(); return true;
        default: break;
        }
    }
    return TMDIWindow::HandleKey(event);
}

}  // namespace zepa::gui
