#pragma once
// Project -> Equipment Options: the emulated processor's clock, reset, watchdog, trigger-out and
// stopwatch options for the emulators, or the target options and the monitored-value names for the
// in-circuit debuggers. What is shown, enabled and how it is labelled comes from core per processor;
// OK checks the frequency and the trigger-out address (a failure keeps the dialog open with the focus
// on the field) and hands back the change for the caller to store and apply.

#include "core/settings/EquipmentOptions.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinPrjEquip : public QDialog {
    Q_OBJECT

public:
    // The check boxes of the emulator page.
    enum class EmulatorBox {
        VddReset,
        McLrReset,
        McLrIsIo,
        ResetTimer,
        StartUpTimer,
        BrownOut,
        Watchdog,
        TriggerOut,
        ClearByReset,
        ClearByTrigger,
        Count
    };
    // The check boxes of the debugger page.
    enum class DebuggerBox { TargetVdd5V, BrownOut, PowerUpTimer, Watchdog, Count };

    explicit TWinPrjEquip(Session& session, QWidget* parent = nullptr);

    // Shows the dialog modally with the project's settings; the change OK made, nothing after Cancel.
    std::optional<EquipmentOptionsChange> Execute();

    QLineEdit* PartField() const { return part_; }
    QWidget* EmulatorPage() const { return emulatorPage_; }
    QWidget* DebuggerPage() const { return debuggerPage_; }
    QComboBox* ClockSource() const { return clockSource_; }
    QLineEdit* Frequency() const { return frequency_; }
    QGroupBox* ResetGroup() const { return resetGroup_; }
    QCheckBox* Box(EmulatorBox box) const { return emulatorBoxes_[static_cast<std::size_t>(box)]; }
    QSpinBox* WatchdogTime() const { return watchdogTime_; }
    QLineEdit* TriggerAddress() const { return triggerAddress_; }
    QComboBox* Oscillator() const { return oscillator_; }
    QComboBox* MonitorMode() const { return monitorMode_; }
    QCheckBox* Box(DebuggerBox box) const { return debuggerBoxes_[static_cast<std::size_t>(box)]; }
    QLineEdit* MonitorName(int index) const { return monitorNames_[static_cast<std::size_t>(index)]; }
    QPushButton* OkButton() const { return ok_; }

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

private:
    QWidget* BuildEmulatorPage();
    QWidget* BuildDebuggerPage();
    void Load();
    EquipmentOptionsForm Choices() const;
    void Accept();

    Session& session_;
    std::optional<EquipmentOptions> model_;
    std::optional<EquipmentOptionsChange> change_;

    QLineEdit* part_ = nullptr;
    QWidget* emulatorPage_ = nullptr;
    QWidget* debuggerPage_ = nullptr;
    QComboBox* clockSource_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QGroupBox* resetGroup_ = nullptr;
    std::array<QCheckBox*, static_cast<std::size_t>(EmulatorBox::Count)> emulatorBoxes_{};
    QSpinBox* watchdogTime_ = nullptr;
    QLineEdit* triggerAddress_ = nullptr;
    QComboBox* oscillator_ = nullptr;
    QComboBox* monitorMode_ = nullptr;
    std::array<QCheckBox*, static_cast<std::size_t>(DebuggerBox::Count)> debuggerBoxes_{};
    std::array<QLineEdit*, kMonitoredNames> monitorNames_{};
    QPushButton* ok_ = nullptr;
};

}  // namespace zepa::gui
