#pragma once
// Project -> Equipment Options as a model: what the dialog shows for the project's equipment and
// processor (the emulator page with the oscillator, reset, watchdog, trigger-out and stopwatch options,
// or the in-circuit debugger page with the target options and the monitored-value names), the checks
// of OK, and what OK changes: the new setup words, the console lines and what the equipment has to do
// for each group that changed.

#include "core/device/DeviceParams.h"
#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

enum class EquipmentOptionsPage { Emulator, Debugger };

// A check box: its caption, whether it shows, whether the user may change it, and its state.
struct OptionBox {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool operator==(const OptionBox&) const = default;
};

struct EmulatorOptionsPage {
    std::vector<std::string> clockSources;
    int clockSource = 0;
    std::string frequency;   // Hz, decimal
    std::string resetGroup;  // the reset group's caption
    OptionBox vddReset;
    OptionBox mcLrReset;
    OptionBox mcLrIsIo;
    OptionBox resetTimer;    // power-up timer or device reset timer
    OptionBox startUpTimer;  // oscillator start-up timer; the 73-byte RAM of family 3
    OptionBox brownOut;      // brown-out reset; the SOT-23 package of the 6-pin parts
    OptionBox watchdog;
    int watchdogMs = 18;     // 3..45 in steps of 3
    OptionBox triggerOut;
    std::string triggerAddress;  // three hex digits
    OptionBox clearByReset;
    OptionBox clearByTrigger;
};

struct DebuggerOptionsPage {
    int oscillator = 0;   // LP, XT, HS, RC
    int monitorMode = 0;  // disabled, asynchronous, synchronous
    bool targetVdd5V = false;
    bool brownOut = false;
    bool powerUpTimer = false;
    bool watchdog = false;
    std::array<std::string, kMonitoredNames> monitorNames{};
};

struct EquipmentOptionsForm {
    EquipmentOptionsPage page = EquipmentOptionsPage::Emulator;
    std::string partText;  // read-only: processor and its highest clock
    EmulatorOptionsPage emulator;
    DebuggerOptionsPage debugger;
};

// The field a failed check of OK puts the focus on.
enum class EquipmentOptionsField { None, Frequency, TriggerAddress };

// What the equipment does after OK; several changed groups may ask for the same thing.
struct EquipmentOptionActions {
    bool settingsSync = false;      // processor or equipment setup: the whole setup is loaded again
    bool registers28And29 = false;  // the watchdog time alone
    bool optionWrites = false;      // the trigger out alone
    bool clock = false;             // the synthesizer frequency alone
    bool chipPicture = false;       // the package type: the chip window draws the other package
    bool restartDebugger = false;   // the in-circuit debugger's target options
    bool operator==(const EquipmentOptionActions&) const = default;
};

// The project fields the dialog edits.
struct EquipmentOptionWords {
    uint16_t setUpProc = 0;
    uint16_t setUpEquip = 0;
    uint8_t wdgTime = 0;
    uint16_t trigOut = 0;
    int32_t frequency = 0;
    bool packageSmd = false;
    uint16_t setUpXicd = 0;
    std::array<std::string, kMonitoredNames> monitorNames{};

    static EquipmentOptionWords Of(const ProjectSettings& project);
    bool operator==(const EquipmentOptionWords&) const = default;
};

struct EquipmentOptionsChange {
    EquipmentKind kind = EquipmentKind::Demo;
    EquipmentOptionWords words;
    std::vector<std::string> consoleLines;
    EquipmentOptionActions actions;

    // Writes the fields the page edits into the project: the emulator words, or the debugger word
    // and the names. The in-circuit debuggers on the VX store nothing.
    void Store(ProjectSettings& project) const;
};

struct EquipmentOptionsResult {
    EquipmentOptionsField failed = EquipmentOptionsField::None;
    EquipmentOptionsChange change;  // valid when nothing failed
    bool Ok() const { return failed == EquipmentOptionsField::None; }
};

// Frequencies the synthesizer accepts, Hz.
constexpr int32_t kMinSynthesizerHz = 25000;
constexpr int32_t kMaxSynthesizerHz = 20000000;

class EquipmentOptions {
public:
    EquipmentOptions(const ProjectSettings& project, const ProcessorDescriptor& processor);

    // What the dialog shows when it opens.
    const EquipmentOptionsForm& Form() const { return form_; }

    // OK with the user's choices: a failed check shows its error through `ui` and names the field;
    // otherwise the change to store and apply.
    EquipmentOptionsResult Accept(const EquipmentOptionsForm& choices, Ui& ui) const;

    // The text a trigger-out address is shown with: three hex digits of it masked with the last
    // program address.
    std::string TriggerAddressText(uint16_t trigOut) const;

private:
    void BuildEmulatorPage();
    void BuildDebuggerPage();
    EquipmentOptionsChange EmulatorChange(const EmulatorOptionsPage& page, int32_t frequency, uint16_t address) const;
    EquipmentOptionsChange DebuggerChange(const DebuggerOptionsPage& page) const;

    EquipmentKind kind_;
    EquipmentOptionWords current_;
    ProcessorDescriptor processor_;
    EquipmentOptionsForm form_;
};

}  // namespace zepa
