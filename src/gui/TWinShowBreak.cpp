/*
 * Shows which causes stopped the target and asks whether to halt or continue. The constructor
 * builds one label per entry of kCauses from top to bottom, then the Halt and Continue buttons.
 * Ask colours each label from the cause byte, records that state in lit_ and runs the dialog
 * modally. The result code maps to a BreakAnswer: only kContinueResult gives Continue, and every
 * other close gives Halt.
 */
#include "gui/TWinShowBreak.h"

#include "core/hw/BreakCause.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

constexpr int kHaltResult = QDialog::Rejected;  // Esc and the title bar's close answer halt too
constexpr int kContinueResult = QDialog::Accepted;

// Row i of kCauses is index i of labels_ and lit_, and so of CauseLabel and CauseLit; name becomes
// the label's object name.
struct CauseSpec {
    const char* name;
    const char* caption;  // a label shows "&&" as one "&"
    uint8_t bit;          // 0: the code break, which has no cause bit
};

constexpr std::array<CauseSpec, TWinShowBreak::kCauseLabels> kCauses = {{
    {"LabelCode", "CODE", 0},
    {"LabelRegRead", "REGISTER READ", BreakCauseBit::RegisterRead},
    {"LabelRegWrite", "REGISTER WRITE", BreakCauseBit::RegisterWrite},
    {"LabelRegValue", "REGISTER WRITE VALUE && MASK", BreakCauseBit::RegisterValue},
    {"LabelTrace", "TRACE OVERFLOW", BreakCauseBit::Trace},
    {"LabelExternal", "EXTERNAL", BreakCauseBit::External},
    {"LabelStack", "STACK OVERFLOW / UNDERFLOW", BreakCauseBit::Stack},
    {"LabelWatchdog", "WATCHDOG OVEFLOW", BreakCauseBit::Watchdog},
    {"LabelTimer0", "TIMER0 OVEFLOW", BreakCauseBit::Timer0},
}};

const QString kLitStyle = QStringLiteral("QLabel { background-color: #e00000; color: #ffff00; }");
const QString kDarkStyle = QStringLiteral("QLabel { background-color: #a0a0a4; color: #c0c0c0; }");

}  // namespace

TWinShowBreak::TWinShowBreak(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWinShowBreak"));
    setWindowTitle(QStringLiteral("BREAK!"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < kCauses.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(kCauses[i].name));
        label->setTextFormat(Qt::PlainText);
        // The caption's doubled ampersand stands for one.
        label->setText(QString::fromLatin1(kCauses[i].caption).replace(QStringLiteral("&&"), QStringLiteral("&")));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(260);
        label->setAutoFillBackground(true);
        layout->addWidget(label);
        labels_[i] = label;
    }
    // The & in each button caption marks its keyboard mnemonic, Alt+H or Alt+C.
    halt_ = new QPushButton(QStringLiteral("Clear Break and &Halt program execution"), this);
    halt_->setObjectName(QStringLiteral("BtnHalt"));
    // As the default button, Halt answers Enter; Ask also gives it the focus.
    halt_->setDefault(true);
    continue_ = new QPushButton(QStringLiteral("Clear Break and &Continue"), this);
    continue_->setObjectName(QStringLiteral("BtnContinue"));
    layout->addWidget(halt_);
    layout->addWidget(continue_);
    connect(halt_, &QPushButton::clicked, this, [this] { done(kHaltResult); });
    connect(continue_, &QPushButton::clicked, this, [this] { done(kContinueResult); });
}

// index must be below kCauseLabels; operator[] of std::array does no bounds check.
bool TWinShowBreak::CauseLit(std::size_t index) const
{
    return lit_[index];
}

BreakAnswer TWinShowBreak::Ask(uint8_t cause)
{
    for (std::size_t i = 0; i < kCauses.size(); ++i) {
        const uint8_t bit = kCauses[i].bit;
        // The code label follows IsCodeBreak; each other label is lit when its bit is set, so
        // several can be lit at once, e.g. a byte with the RegisterRead and Stack bits lights
        // those two labels.
        lit_[i] = bit == 0 ? IsCodeBreak(cause) : (cause & bit) != 0;
        labels_[i]->setStyleSheet(lit_[i] ? kLitStyle : kDarkStyle);
    }
    halt_->setFocus();
    // exec() runs modally until a button, Esc or the title bar closes the dialog.
    return exec() == kContinueResult ? BreakAnswer::Continue : BreakAnswer::Halt;
}

}  // namespace zepa::gui
