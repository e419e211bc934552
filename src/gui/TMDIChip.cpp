/*
 * Draws the processor's package and shows the target's pin levels on it. ChipPicture paints the
 * title, a dark body with a notch, numbered and labelled pins down the left side and up the right,
 * and a legend. TMDIChip puts it above a status label. SetUp picks a package for the session's
 * processor and its SMD setting, and rebuilds only when one of these changed. Refresh reads a
 * state for each pin from the data image and the status signals from the hardware. SetPackage must
 * run before SetStates and painting, because it sizes states_ to the pins.
 */
#include "gui/TMDIChip.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "gui/Text1250.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

constexpr const char* kHelpTopic = "Windows_Chip";

// Geometry of the drawing, in pixels.
constexpr int kMargin = 6;
constexpr int kTitleHeight = 18;
constexpr int kLegendHeight = 18;
constexpr int kPitch = 16;        // pin to pin
constexpr int kPinLength = 12;    // outside the body
constexpr int kPinWidth = 8;
constexpr int kBodyWidth = 150;
constexpr int kNumberWidth = 16;  // pin numbers inside the body edge
constexpr int kNotchRadius = 6;

const QColor kBodyColor(0x2B, 0x2B, 0x2B);
const QColor kLabelColor(0xF0, 0xF0, 0xF0);
const QColor kNumberColor(0xA0, 0xA0, 0xA0);
const QColor kHighColor(0xFF, 0x30, 0x30);
const QColor kLowColor(0x20, 0xA0, 0x20);
const QColor kOtherPinColor(0xB0, 0xB0, 0xB0);
const QColor kInputFill(Qt::white);

// A pin whose level is None is grey, whatever its direction.
QColor PinColor(const PinState& state)
{
    switch (state.level) {
    case PinLevel::High: return kHighColor;
    case PinLevel::Low: return kLowColor;
    case PinLevel::None: break;
    }
    return kOtherPinColor;
}

// An output pin is drawn filled, an input pin hollow in its level's colour.
void DrawPin(QPainter& painter, const QRect& rect, const PinState& state)
{
    const QColor color = PinColor(state);
    // Only a pin with a known level can be hollow; a None pin is always drawn filled.
    const bool hollow = state.level != PinLevel::None && !state.output;
    painter.setPen(QPen(color.darker(130), 1));
    painter.setBrush(hollow ? kInputFill : color);
    // With a one-pixel pen the outline would otherwise reach one pixel past the rectangle on the
    // right and bottom.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (hollow) {
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        // A two-pixel ring in the level's full colour is drawn inside the white fill, so an input
        // still shows its level.
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

}  // namespace

ChipPicture::ChipPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChipPicture"));
}

void ChipPicture::SetPackage(const ChipPackage& package, const QString& name)
{
    package_ = package;
    name_ = name;
    if (!package_.mark.empty())
        name_ += QStringLiteral(" (%1)").arg(QString::fromLatin1(package_.mark.c_str()));
    // Resets to one default state per pin, so paintEvent can index states_ for every pin number
    // before the first SetStates.
    states_.assign(package_.pins.size(), PinState{});
    // For 18 pins, 9 per side: 9 * 16 + 8 = 152 pixels. The width is 2 * (6 + 12) + 150 = 186, and
    // the height is 6 + 18 + 152 + 18 + 6 = 200.
    const int bodyHeight = PinsPerSide() * kPitch + kPitch / 2;
    setFixedSize(2 * (kMargin + kPinLength) + kBodyWidth, kMargin + kTitleHeight + bodyHeight + kLegendHeight + kMargin);
    update();
}

void ChipPicture::SetStates(const std::vector<PinState>& states)
{
    // Only level and direction are compared; a state list of another length always repaints.
    bool same = states.size() == states_.size();
    for (std::size_t i = 0; same && i < states.size(); ++i)
        same = states[i].level == states_[i].level && states[i].output == states_[i].output;
    if (same)
        return;
    states_ = states;
    update();
}

QRect ChipPicture::BodyRect() const
{
    // The same height as in SetPackage: a quarter pitch of body above the first pin row and below
    // the last.
    return QRect(kMargin + kPinLength, kMargin + kTitleHeight, kBodyWidth, PinsPerSide() * kPitch + kPitch / 2);
}

QRect ChipPicture::PinRect(int number) const
{
    const int count = static_cast<int>(package_.pins.size());
    const int perSide = PinsPerSide();
    const QRect body = BodyRect();
    // With 18 pins, pins 1 to 9 go down the left side (rows 0 to 8) and pins 10 to 18 up the right
    // (rows 8 to 0), so pin 18 sits opposite pin 1. With an odd count such as 7, the right side's
    // bottom row stays empty.
    const bool left = number <= perSide;
    // Down the left side from pin 1, then up the right side.
    const int row = left ? number - 1 : count - number;
    // Row 0 is centred at body.top() + 4 + 8 = body.top() + 12.
    const int centre = body.top() + kPitch / 4 + row * kPitch + kPitch / 2;
    // QRect::right() is the last pixel inside the body, so a right pin starts one pixel after it.
    const int x = left ? body.left() - kPinLength : body.right() + 1;
    return QRect(x, centre - kPinWidth / 2, kPinLength, kPinWidth);
}

void ChipPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Without antialiasing the pin rectangles and their outlines fall on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont small = font();
    small.setPointSize(7);
    QFont bold = font();
    bold.setBold(true);

    const QRect body = BodyRect();
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, kMargin, width(), kTitleHeight), Qt::AlignHCenter | Qt::AlignTop, name_);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kBodyColor);
    painter.drawRect(body);
    // A circle in the window colour, centred on the body's top edge, cuts a half-round notch into
    // the body.
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawEllipse(QPoint(body.center().x(), body.top()), kNotchRadius, kNotchRadius);

    painter.setFont(small);
    const int count = static_cast<int>(package_.pins.size());
    const int perSide = PinsPerSide();
    for (int number = 1; number <= count; ++number) {
        const std::size_t i = static_cast<std::size_t>(number - 1);
        const QRect pin = PinRect(number);
        DrawPin(painter, pin, states_[i]);
        const bool left = number <= perSide;
        // A pitch-high band inside the body on the pin's row. The number sits at the body's outer
        // edge, next to its pin, and the label fills the half of the body on that side.
        const QRect line(body.left() + 2, pin.center().y() - kPitch / 2, body.width() - 4, kPitch);
        const QRect numberRect = left ? QRect(line.left(), line.top(), kNumberWidth, kPitch)
                                      : QRect(line.right() - kNumberWidth + 1, line.top(), kNumberWidth, kPitch);
        const QRect labelRect = left ? QRect(line.left() + kNumberWidth + 2, line.top(), line.width() / 2 - kNumberWidth, kPitch)
                                     : QRect(line.center().x(), line.top(), line.width() / 2 - kNumberWidth - 2, kPitch);
        painter.setPen(kNumberColor);
        painter.drawText(numberRect, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, QString::number(number));
        painter.setPen(kLabelColor);
        painter.drawText(labelRect, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                         FromWin1250(package_.pins[i].label));
    }

    // Legend: filled output, hollow input, red 1, green 0.
    const int y = body.bottom() + 6;
    struct Key {
        PinState state;
        const char* text;
    };
    const Key keys[] = {{{PinLevel::High, true}, "out 1"}, {{PinLevel::Low, true}, "out 0"},
                        {{PinLevel::High, false}, "in 1"}, {{PinLevel::Low, false}, "in 0"}};
    int x = kMargin;
    // The width minus the margins is split into four equal slots, e.g. (186 - 12) / 4 = 43 pixels
    // each.
    const int step = (width() - 2 * kMargin) / 4;
    for (const Key& key : keys) {
        // The swatch is drawn with the same DrawPin as the pins, so it matches them, only two
        // pixels larger.
        DrawPin(painter, QRect(x, y + 2, kPinWidth + 2, kPinWidth + 2), key.state);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + kPinWidth + 5, y, step - kPinWidth - 5, kLegendHeight - 4),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(key.text));
        x += step;
    }
}

// The caption is left empty here because SetUp sets the title.
TMDIChip::TMDIChip(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Chip, QString(), kHelpTopic, parent), session_(session)
{
    setObjectName(QStringLiteral("TMDIChip"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    picture_ = new ChipPicture(body);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    status_ = new QLabel(body);
    status_->setObjectName(QStringLiteral("StatusPanel"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setTextFormat(Qt::PlainText);
    layout->addWidget(status_);
    setWidget(body);
    SetMainControl(body);
    // The body is the main control; it is made focusable so that it can take the keyboard focus.
    body->setFocusPolicy(Qt::StrongFocus);
    SetUp();
}

void TMDIChip::SetUp()
{
    const ProcessorDescriptor& processor = session_.Processor();
    // The title is set before the change check, so it follows the processor even when the package
    // stays the same.
    setWindowTitle(FromWin1250(ChipCaption(processor.index)));
    const bool smd = session_.Project().PackageSMD;
    // shownProcessor_ starts at -1, so the first call always builds a package.
    if (processor.index == shownProcessor_ && smd == shownSmd_)
        return;
    shownProcessor_ = processor.index;
    shownSmd_ = smd;
    picture_->SetPackage(ChipPackageFor(processor, smd), FromWin1250(ProcessorDisplayName(processor.index)));
    // The new pins get their states before the window is sized and shown.
    Refresh();
    FitToPackage();
}

void TMDIChip::FitToPackage()
{
    // The window keeps the size its package needs; the frame and title bar are known only once the MDI
    // area holds it, so this runs again whenever it shows.
    widget()->layout()->activate();
    // The window's size hint includes the frame around the body, so the whole window is fixed to
    // the package.
    setFixedSize(sizeHint());
}

void TMDIChip::Zobrazit()
{
    // The state must be set first: Obnovit does nothing while it is negative.
    state_ = 1;
    SetUp();
    Obnovit();
    TMDIWindow::Zobrazit();
}

void TMDIChip::showEvent(QShowEvent* event)
{
    FitToPackage();
    TMDIWindow::showEvent(event);
}

void TMDIChip::Naplnit()
{
    SetUp();
}

void TMDIChip::Obnovit()
{
    // SetUp refreshes only on a package change; this covers a refresh of the same package.
    if (state_ >= 0)
        Refresh();
}

void TMDIChip::Refresh()
{
    HwCtrl& hw = session_.Hw();
    const DataMemoryImage& image = hw.Data();
    std::vector<PinState> states;
    states.reserve(picture_->Package().pins.size());
    for (const ChipPin& pin : picture_->Package().pins)
        states.push_back(ChipPinState(pin, image));
    picture_->SetStates(states);
    const QString text = QString::fromLatin1(
        ChipStatusText(ReadChipSignals(session_.Project().Equipment, hw.Snapshot(), hw.Readings())).c_str());
    if (status_->text() != text)
        status_->setText(text);
}

}  // namespace zepa::gui
