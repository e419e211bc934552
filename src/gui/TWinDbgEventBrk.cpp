/*
 * Edits the project's event breaks in a modal dialog. Execute has Load build a fresh settings
 * object from the project and copy its enable bits, edge, address text and value and mask lines
 * into the widgets. The Change buttons ask the value editor and redraw the two lines when the
 * settings take the new number. OK writes the boxes and the edge back into the settings and lets
 * them check and store the address; the dialog closes only when that succeeds. The slots use
 * settings_, so they depend on Load having run first.
 */
#include "gui/TWinDbgEventBrk.h"

#include "core/debug/RunTexts.h"
#include "core/session/Session.h"
#include "gui/TWinValueEdit.h"
#include "gui/Text1250.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

constexpr const char* kHelpTopic = "Dialogs_EventBreaksSetup";

// Ties an enable bit to the object name and caption of its check box; an entry's index in kBoxes
// is also its index in boxes_, which Load, Accept and EnableBox rely on.
struct BoxSpec {
    uint16_t bit;
    const char* name;
    const char* caption;
};

// In the order of the enable bits, the edge (bit 4) left out.
constexpr std::array<BoxSpec, 8> kBoxes = {{
    {EventBreakBit::RegisterRead, "CheckRegRead", "Register &READ Break"},
    {EventBreakBit::RegisterWrite, "CheckRegWrite", "Register &WRITE Break"},
    {EventBreakBit::RegisterValue, "CheckRegValue", "Register WRITE &VALUE Break"},
    {EventBreakBit::External, "CheckExternal", "E&xternal Break"},
    {EventBreakBit::Timer0, "CheckTimer0", "TMR0 Break"},
    {EventBreakBit::Stack, "CheckStack", "Stack Overflow / Underflow Break"},
    {EventBreakBit::Watchdog, "CheckWatchdog", "Watchdog Overflow Break"},
    {EventBreakBit::TraceOverflow, "CheckTrace", "Trace Overflow Break"},
}};

// A plain-text label in a monospace font, in which every character has the same width.
QLabel* FixedLine(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    label->setFont(font);
    return label;
}

}  // namespace

TWinDbgEventBrk::TWinDbgEventBrk(Session& session, TWinValueEdit& valueEdit, QWidget* parent)
    : QDialog(parent), session_(session), valueEdit_(valueEdit)
{
    setObjectName(QStringLiteral("TWinDbgEventBrk"));
    setWindowTitle(QStringLiteral("Debug -> Event Breaks"));
    setModal(true);

    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(kBoxes[i].caption), this);
        boxes_[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
    }

    auto* registers = new QGroupBox(QStringLiteral(" REGISTER BREAKS "), this);
    auto* registerLayout = new QGridLayout(registers);
    // The layout picks boxes by index: 0 to 2 are the register breaks, 3 the external one, and 4
    // onward the other breaks.
    registerLayout->addWidget(boxes_[0], 0, 0, 1, 2);
    registerLayout->addWidget(boxes_[1], 1, 0, 1, 2);
    address_ = new QLineEdit(registers);
    address_->setObjectName(QStringLiteral("EditAddress"));
    // At most four characters, for an address typed in hex.
    address_->setMaxLength(4);
    auto* addressLabel = new QLabel(QStringLiteral("&Address [hex]"), registers);
    addressLabel->setBuddy(address_);
    registerLayout->addWidget(addressLabel, 2, 0);
    registerLayout->addWidget(address_, 2, 1);
    registerLayout->addWidget(boxes_[2], 3, 0, 1, 2);
    valueLine_ = FixedLine(registers, "LabelValue");
    maskLine_ = FixedLine(registers, "LabelMask");
    changeValue_ = new QPushButton(QStringLiteral("Change..."), registers);
    changeValue_->setObjectName(QStringLiteral("BtnChangeValue"));
    changeMask_ = new QPushButton(QStringLiteral("Change..."), registers);
    changeMask_->setObjectName(QStringLiteral("BtnChangeMask"));
    registerLayout->addWidget(valueLine_, 4, 0);
    registerLayout->addWidget(changeValue_, 4, 1);
    registerLayout->addWidget(maskLine_, 5, 0);
    registerLayout->addWidget(changeMask_, 5, 1);

    auto* external = new QGroupBox(QStringLiteral(" EXTERNAL BREAK "), this);
    auto* externalLayout = new QVBoxLayout(external);
    externalLayout->addWidget(boxes_[3]);
    auto* edge = new QGroupBox(QStringLiteral(" Active Edge "), external);
    auto* edgeLayout = new QVBoxLayout(edge);
    rising_ = new QRadioButton(QStringLiteral("Rising (L -> H)"), edge);
    rising_->setObjectName(QStringLiteral("RadioRising"));
    falling_ = new QRadioButton(QStringLiteral("Falling (H -> L)"), edge);
    falling_->setObjectName(QStringLiteral("RadioFalling"));
    edgeLayout->addWidget(rising_);
    edgeLayout->addWidget(falling_);
    externalLayout->addWidget(edge);

    auto* other = new QGroupBox(QStringLiteral(" OTHER BREAKS "), this);
    auto* otherLayout = new QVBoxLayout(other);
    for (std::size_t i = 4; i < boxes_.size(); ++i)
        otherLayout->addWidget(boxes_[i]);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    // OK goes to Accept rather than straight to accept, so an address that fails the check keeps
    // the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TWinDbgEventBrk::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (onHelp)
            onHelp(kHelpTopic);
    });
    connect(changeValue_, &QPushButton::clicked, this, &TWinDbgEventBrk::ChangeValue);
    connect(changeMask_, &QPushButton::clicked, this, &TWinDbgEventBrk::ChangeMask);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(registers);
    layout->addWidget(external);
    layout->addWidget(other);
    layout->addWidget(buttons);
}

// A linear search of the table; a bit with no check box, such as FallingEdge, gives nullptr.
QCheckBox* TWinDbgEventBrk::EnableBox(uint16_t bit) const
{
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (kBoxes[i].bit == bit)
            return boxes_[i];
    return nullptr;
}

bool TWinDbgEventBrk::Execute()
{
    Load();
    return exec() == QDialog::Accepted;
}

void TWinDbgEventBrk::Load()
{
    // emplace replaces the settings of any earlier run, so each Execute starts from the project as
    // it is at that moment.
    settings_.emplace(session_.Project());
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        boxes_[i]->setChecked(settings_->Enabled(kBoxes[i].bit));
    (settings_->Enabled(EventBreakBit::FallingEdge) ? falling_ : rising_)->setChecked(true);
    address_->setText(QString::fromStdString(settings_->AddressText()));
    ShowLines();
}

void TWinDbgEventBrk::ShowLines()
{
    // Both lines are rebuilt from the settings and converted with FromWin1250 before they are
    // shown.
    valueLine_->setText(FromWin1250(settings_->ValueLine()));
    maskLine_->setText(FromWin1250(settings_->MaskLine()));
}

void TWinDbgEventBrk::ChangeValue()
{
    const ValueEditAnswer answer = valueEdit_.Ask(runtexts::kEditBreakValue, settings_->Value());
    // The lines are redrawn only when the editor was accepted and the settings took the value;
    // otherwise they stay as they were.
    if (answer.accepted && settings_->ChangeValue(answer.value, session_.GetUi()))
        ShowLines();
}

void TWinDbgEventBrk::ChangeMask()
{
    const ValueEditAnswer answer = valueEdit_.Ask(runtexts::kEditBreakMask, settings_->Mask());
    if (answer.accepted && settings_->ChangeMask(answer.value, session_.GetUi()))
        ShowLines();
}

void TWinDbgEventBrk::Accept()
{
    // The boxes and the edge go into the settings before Accept runs, so it works with what the
    // dialog shows.
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        settings_->SetEnabled(kBoxes[i].bit, boxes_[i]->isChecked());
    settings_->SetEnabled(EventBreakBit::FallingEdge, falling_->isChecked());
    // On failure the address field is focused and its text selected for retyping, and the dialog
    // stays open.
    if (!settings_->Accept(address_->text().toStdString(), session_)) {
        address_->setFocus();
        address_->selectAll();
        return;
    }
    accept();
}

}  // namespace zepa::gui
