/*
 * A modal dialog for equipment options. The constructor builds an emulator page and a debugger
 * page, and each run shows only one of them. Execute calls Load, which builds an EquipmentOptions
 * model from the project and processor and copies its form into the controls: captions, checked,
 * enabled and visible states. Accept passes the edited form to the model. If a field fails, the
 * dialog stays open on that field; otherwise it keeps the returned change and closes. The
 * kEmulatorBoxes and kDebuggerBoxes tables link each check box by index to a member of the page
 * structs, and both Load and Choices use them.
 */
#include "gui/TWinPrjEquip.h"

#include "core/session/Session.h"
#include "core/settings/EquipmentOptionTexts.h"
#include "core/settings/EquipmentSetupWords.h"
#include "gui/Text1250.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

namespace T = equipment_texts;

// Limits on how many characters the frequency and trigger-address fields accept.
constexpr int kFrequencyDigits = 8;
constexpr int kAddressDigits = 3;

using EmulatorMember = OptionBox EmulatorOptionsPage::*;

// Holds no caption, because Load sets emulator box captions from the form each time.
struct EmulatorBoxSpec {
    const char* name;
    EmulatorMember member;
};

// In the order of TWinPrjEquip::EmulatorBox; captions come with the processor.
constexpr std::array<EmulatorBoxSpec, static_cast<std::size_t>(TWinPrjEquip::EmulatorBox::Count)> kEmulatorBoxes = {{
    {"CheckVddReset", &EmulatorOptionsPage::vddReset},
    {"CheckMcLrReset", &EmulatorOptionsPage::mcLrReset},
    {"CheckMcLrIsIo", &EmulatorOptionsPage::mcLrIsIo},
    {"CheckResetTimer", &EmulatorOptionsPage::resetTimer},
    {"CheckStartUpTimer", &EmulatorOptionsPage::startUpTimer},
    {"CheckBrownOut", &EmulatorOptionsPage::brownOut},
    {"CheckWatchdog", &EmulatorOptionsPage::watchdog},
    {"CheckTriggerOut", &EmulatorOptionsPage::triggerOut},
    {"CheckClearByReset", &EmulatorOptionsPage::clearByReset},
    {"CheckClearByTrigger", &EmulatorOptionsPage::clearByTrigger},
}};

// Debugger boxes have fixed captions, set once when the page is built, and a pointer to a plain
// bool member.
struct DebuggerBoxSpec {
    const char* name;
    const char* caption;
    bool DebuggerOptionsPage::*member;
};

// In the order of TWinPrjEquip::DebuggerBox.
constexpr std::array<DebuggerBoxSpec, static_cast<std::size_t>(TWinPrjEquip::DebuggerBox::Count)> kDebuggerBoxes = {{
    {"CheckTargetVdd5V", T::kTargetVdd5V, &DebuggerOptionsPage::targetVdd5V},
    {"CheckXicdBrownOut", T::kXicdBrownOut, &DebuggerOptionsPage::brownOut},
    {"CheckXicdPowerUpTimer", T::kXicdPowerUpTimer, &DebuggerOptionsPage::powerUpTimer},
    {"CheckXicdWatchdog", T::kXicdWatchdog, &DebuggerOptionsPage::watchdog},
}};

// Converts the Win1250 strings from core and from the text tables into QString.
QString Text(const std::string& text) { return FromWin1250(text); }

// Returns the widget it was given so that a widget can be created and named in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* BuddyLabel(const char* caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(Text(caption), parent);
    label->setBuddy(buddy);
    return label;
}

void Fill(QComboBox* combo, const std::vector<std::string>& items, int index)
{
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(Text(item));
    combo->setCurrentIndex(index);
}

// Copies a fixed caption table into strings so that Fill can take it.
template <std::size_t N>
std::vector<std::string> Items(const std::array<const char*, N>& texts)
{
    return {texts.begin(), texts.end()};
}

}  // namespace

TWinPrjEquip::TWinPrjEquip(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TWinPrjEquip"));
    setWindowTitle(Text(T::kCaption));
    setModal(true);

    part_ = Named(new QLineEdit(this), "EditPart");
    part_->setReadOnly(true);
    // Only displays the part, so it takes no keyboard focus.
    part_->setFocusPolicy(Qt::NoFocus);
    // Both pages exist from the start; Load only toggles which one is visible.
    emulatorPage_ = BuildEmulatorPage();
    debuggerPage_ = BuildDebuggerPage();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    // accepted goes to Accept, which may keep the dialog open, rather than straight to accept().
    connect(buttons, &QDialogButtonBox::accepted, this, &TWinPrjEquip::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (onHelp)
            onHelp(T::kHelpTopic);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(part_);
    layout->addWidget(emulatorPage_);
    layout->addWidget(debuggerPage_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the dialog fits the page it shows
}

QWidget* TWinPrjEquip::BuildEmulatorPage()
{
    auto* page = Named(new QWidget(this), "PageEmulator");
    // Box i gets the object name of table entry i; its caption comes later, from Load.
    for (std::size_t i = 0; i < kEmulatorBoxes.size(); ++i)
        emulatorBoxes_[i] = Named(new QCheckBox(page), kEmulatorBoxes[i].name);

    auto* clock = new QGroupBox(Text(T::kClockSourceGroup), page);
    auto* clockLayout = new QVBoxLayout(clock);
    clockSource_ = Named(new QComboBox(clock), "ComboClockSource");
    frequency_ = Named(new QLineEdit(clock), "EditFrequency");
    frequency_->setMaxLength(kFrequencyDigits);
    clockLayout->addWidget(clockSource_);
    clockLayout->addWidget(BuddyLabel(T::kFrequency, frequency_, clock));
    clockLayout->addWidget(frequency_);

    resetGroup_ = Named(new QGroupBox(page), "GroupReset");
    auto* resetLayout = new QVBoxLayout(resetGroup_);
    // These six boxes sit in the reset group, whose title Load also takes from the form.
    for (EmulatorBox box : {EmulatorBox::VddReset, EmulatorBox::McLrReset, EmulatorBox::McLrIsIo, EmulatorBox::ResetTimer,
                            EmulatorBox::StartUpTimer, EmulatorBox::BrownOut})
        resetLayout->addWidget(Box(box));

    auto* other = new QGroupBox(page);
    auto* otherLayout = new QGridLayout(other);
    watchdogTime_ = Named(new QSpinBox(other), "SpinWatchdogTime");
    watchdogTime_->setRange(kWatchdogMinMs, kWatchdogMaxMs);
    watchdogTime_->setSingleStep(kWatchdogStepMs);
    // A typed time goes to the step below it, as it is stored.
    connect(watchdogTime_, &QSpinBox::editingFinished, this, [this] {
        // WatchdogUnits turns the milliseconds into stored units, and multiplying by the step
        // turns them back into a value the spin box can show.
        watchdogTime_->setValue(WatchdogUnits(watchdogTime_->value()) * kWatchdogStepMs);
    });
    triggerAddress_ = Named(new QLineEdit(other), "EditTriggerAddress");
    triggerAddress_->setMaxLength(kAddressDigits);
    otherLayout->addWidget(Box(EmulatorBox::Watchdog), 0, 0);
    otherLayout->addWidget(BuddyLabel(T::kWatchdogTime, watchdogTime_, other), 0, 1);
    otherLayout->addWidget(watchdogTime_, 0, 2);
    otherLayout->addWidget(Box(EmulatorBox::TriggerOut), 1, 0);
    otherLayout->addWidget(BuddyLabel(T::kTriggerAddress, triggerAddress_, other), 1, 1);
    otherLayout->addWidget(triggerAddress_, 1, 2);
    // The two clear options span all three grid columns.
    otherLayout->addWidget(Box(EmulatorBox::ClearByReset), 2, 0, 1, 3);
    otherLayout->addWidget(Box(EmulatorBox::ClearByTrigger), 3, 0, 1, 3);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clock);
    layout->addWidget(resetGroup_);
    layout->addWidget(other);
    return page;
}

QWidget* TWinPrjEquip::BuildDebuggerPage()
{
    auto* page = Named(new QWidget(this), "PageDebugger");

    auto* oscillator = new QGroupBox(Text(T::kOscillatorGroup), page);
    oscillator_ = Named(new QComboBox(oscillator), "ComboOscillator");
    // Oscillator and monitor-mode items are fixed when the page is built; Load and Choices handle
    // only their indexes.
    Fill(oscillator_, Items(T::kOscillators), 0);
    (new QVBoxLayout(oscillator))->addWidget(oscillator_);

    auto* monitor = new QGroupBox(Text(T::kMonitorModeGroup), page);
    monitorMode_ = Named(new QComboBox(monitor), "ComboMonitorMode");
    Fill(monitorMode_, Items(T::kMonitorModes), 0);
    (new QVBoxLayout(monitor))->addWidget(monitorMode_);

    auto* target = new QGroupBox(Text(T::kTargetGroup), page);
    auto* targetLayout = new QVBoxLayout(target);
    for (std::size_t i = 0; i < kDebuggerBoxes.size(); ++i) {
        debuggerBoxes_[i] = Named(new QCheckBox(Text(kDebuggerBoxes[i].caption), target), kDebuggerBoxes[i].name);
        targetLayout->addWidget(debuggerBoxes_[i]);
    }

    auto* names = new QGroupBox(Text(T::kMonitorNamesGroup), page);
    auto* namesLayout = new QGridLayout(names);
    // Each name field gets a number label 0 to kMonitoredNames-1 as its buddy.
    for (int i = 0; i < kMonitoredNames; ++i) {
        auto* edit = new QLineEdit(names);
        edit->setObjectName(QStringLiteral("EditMonName%1").arg(i));
        monitorNames_[static_cast<std::size_t>(i)] = edit;
        auto* label = new QLabel(QString::number(i), names);
        label->setBuddy(edit);
        namesLayout->addWidget(label, i, 0);
        namesLayout->addWidget(edit, i, 1);
    }

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(oscillator);
    layout->addWidget(monitor);
    layout->addWidget(target);
    layout->addWidget(names);
    return page;
}

std::optional<EquipmentOptionsChange> TWinPrjEquip::Execute()
{
    Load();
    // Cleared so that an earlier run's change is never returned. Only Accept sets it again, just
    // before accept().
    change_.reset();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return change_;
}

void TWinPrjEquip::Load()
{
    // The model is rebuilt on every run from the current project and processor; Choices and Accept
    // rely on it being present.
    model_.emplace(session_.Project(), session_.Processor());
    const EquipmentOptionsForm& form = model_->Form();
    part_->setText(Text(form.partText));
    // The form decides which page applies, and the other page is hidden.
    const bool debugger = form.page == EquipmentOptionsPage::Debugger;
    emulatorPage_->setVisible(!debugger);
    debuggerPage_->setVisible(debugger);

    const EmulatorOptionsPage& e = form.emulator;
    // Clock source items differ per processor, so the combo is refilled every run.
    Fill(clockSource_, e.clockSources, e.clockSource);
    frequency_->setText(Text(e.frequency));
    resetGroup_->setTitle(Text(e.resetGroup));
    for (std::size_t i = 0; i < kEmulatorBoxes.size(); ++i) {
        // The member pointer picks the OptionBox for box i within the emulator page.
        const OptionBox& shown = e.*kEmulatorBoxes[i].member;
        QCheckBox* box = emulatorBoxes_[i];
        box->setText(Text(shown.caption));
        box->setChecked(shown.checked);
        box->setEnabled(shown.enabled);
        box->setVisible(shown.visible);
    }
    watchdogTime_->setValue(e.watchdogMs);
    triggerAddress_->setText(Text(e.triggerAddress));

    const DebuggerOptionsPage& d = form.debugger;
    oscillator_->setCurrentIndex(d.oscillator);
    monitorMode_->setCurrentIndex(d.monitorMode);
    for (std::size_t i = 0; i < kDebuggerBoxes.size(); ++i)
        debuggerBoxes_[i]->setChecked(d.*kDebuggerBoxes[i].member);
    for (std::size_t i = 0; i < monitorNames_.size(); ++i)
        monitorNames_[i]->setText(Text(d.monitorNames[i]));

    // The focus goes to the first control of whichever page is visible.
    QWidget* first = debugger ? static_cast<QWidget*>(oscillator_) : static_cast<QWidget*>(clockSource_);
    first->setFocus();
}

EquipmentOptionsForm TWinPrjEquip::Choices() const
{
    // Starts from the model's form, so anything the dialog does not edit, such as captions,
    // enabled states and page, goes back unchanged.
    EquipmentOptionsForm form = model_->Form();
    EmulatorOptionsPage& e = form.emulator;
    e.clockSource = clockSource_->currentIndex();
    // Converted back to Win1250, matching the conversion in Load.
    e.frequency = ToWin1250(frequency_->text());
    for (std::size_t i = 0; i < kEmulatorBoxes.size(); ++i)
        (e.*kEmulatorBoxes[i].member).checked = emulatorBoxes_[i]->isChecked();
    e.watchdogMs = watchdogTime_->value();
    e.triggerAddress = ToWin1250(triggerAddress_->text());

    DebuggerOptionsPage& d = form.debugger;
    d.oscillator = oscillator_->currentIndex();
    d.monitorMode = monitorMode_->currentIndex();
    for (std::size_t i = 0; i < kDebuggerBoxes.size(); ++i)
        d.*kDebuggerBoxes[i].member = debuggerBoxes_[i]->isChecked();
    for (std::size_t i = 0; i < monitorNames_.size(); ++i)
        d.monitorNames[i] = ToWin1250(monitorNames_[i]->text());
    return form;
}

void TWinPrjEquip::Accept()
{
    // A time typed but not yet left counts as its step.
    watchdogTime_->interpretText();
    EquipmentOptionsResult result = model_->Accept(Choices(), session_.GetUi());
    QLineEdit* failed = nullptr;
    // Maps the field the model rejected to its line edit; None leaves failed null and the dialog
    // closes.
    switch (result.failed) {
    case EquipmentOptionsField::Frequency: failed = frequency_; break;
    case EquipmentOptionsField::TriggerAddress: failed = triggerAddress_; break;
    case EquipmentOptionsField::None: break;
    }
    if (failed) {
        failed->setFocus();
        // Selecting the text lets the user replace the rejected entry by typing.
        failed->selectAll();
        return;
    }
    // Kept for Execute, which returns it once exec reports Accepted.
    change_ = std::move(result.change);
    accept();
}

}  // namespace zepa::gui
