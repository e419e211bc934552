#include "gui/TMDIStopwatch.h"

#include "core/views/StopwatchView.h"
#include "gui/DisplayStyles.h"

#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_Stopwatch";
// Widest texts of the value fields: a padded time, a 32-bit count with " OFL!", a signed 64-bit count.
constexpr int kTimeChars = static_cast<int>(kStopwatchTimeWidth);
constexpr int kCounter1Chars = 15;
constexpr int kCounter2Chars = 20;

void SetIfChanged(QLabel* label, const std::string& text)
{
    const QString shown = QString::fromLatin1(text.c_str());
    if (label->text() != shown)
        label->setText(shown);
}
}  // namespace

TMDIStopwatch::TMDIStopwatch(QWidget* parent)
    : TMDIWindow(LayoutWindow::Stpw, QString::fromLatin1(StopwatchText::kCaption), kHelpTopic, parent)
{
    setObjectName(QStringLiteral("TMDIStopwatch"));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("PanelStopwatch"));
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    const QFont valueFont = ProgramMemoryStyle().font;
    const QFontMetrics metrics(valueFont);

    auto value = [&](const char* name, int chars, int row, int column) {
        auto* label = new QLabel(body);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(valueFont);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setFixedWidth(metrics.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 6);
        label->setTextFormat(Qt::PlainText);  // the padding blanks of the times must stay
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, column);
        return label;
    };
    auto caption = [&](const char* text, int row, int column) {
        auto* label = new QLabel(QString::fromLatin1(text), body);
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(label, row, column);
    };
    caption(StopwatchText::kTime1, 0, 0);
    time1_ = value("LabelTime1", kTimeChars, 0, 1);
    caption(StopwatchText::kCycles1, 0, 2);
    cycles1_ = value("LabelCyc1", kCounter1Chars, 0, 3);
    caption(StopwatchText::kTime2, 1, 0);
    time2_ = value("LabelTime2", kTimeChars, 1, 1);
    caption(StopwatchText::kCycles2, 1, 2);
    cycles2_ = value("LabelCyc2", kCounter2Chars, 1, 3);

    // Fixed size: the window is as big as its fields, with no maximise button.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(body);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetMainControl(body);
    body->setFocusPolicy(Qt::StrongFocus);
}

void TMDIStopwatch::showEvent(QShowEvent* event)
{
    // The frame's size is known once the window is in the MDI area and styled.
    TMDIWindow::showEvent(event);
    const QSize fixed = sizeHint();
    if (minimumSize() != fixed || maximumSize() != fixed)
        setFixedSize(fixed);
}

void TMDIStopwatch::Zobrazit()
{
    state_ = 1;
    Obnovit();
    TMDIWindow::Zobrazit();
}

void TMDIStopwatch::Naplnit()
{
    Obnovit();
}

void TMDIStopwatch::Obnovit()
{
    if (state_ < 0 || !target)
        return;
    const StopwatchTexts texts = StopwatchValues(target());
    SetIfChanged(cycles1_, texts.counter1);
    SetIfChanged(cycles2_, texts.counter2);
    // Without a known frequency the times keep what they showed.
    if (texts.time1)
        SetIfChanged(time1_, *texts.time1);
    if (texts.time2)
        SetIfChanged(time2_, *texts.time2);
}

}  // namespace zepa::gui
