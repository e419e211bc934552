/*
 * Builds the equipment options dialog from a project's setup words and turns the user's choices
 * back into new words. The constructor picks the emulator or debugger page from the equipment kind
 * and fills only that page. Accept checks the emulator page's frequency and trigger address.
 * EmulatorChange or DebuggerChange then starts from the current words, replaces the bits that
 * page's controls govern, and lists the console lines and follow-up actions.
 * EquipmentOptionsChange::Store writes only the words that belong to the kind.
 */
#include "core/settings/EquipmentOptions.h"

#include "core/device/ProcessorIndexes.h"
#include "core/settings/EquipmentOptionTexts.h"
#include "core/settings/EquipmentSetupWords.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace zepa {

namespace {

namespace T = equipment_texts;

// coreFamily values that change captions and decide which setup bits the emulator page edits.
constexpr uint8_t kFamilyGpio = 2;
constexpr uint8_t kFamily16C5x = 3;
constexpr std::size_t kMaxDigits = 12;  // more digits are out of range whatever they say
constexpr int kDebuggerOscillators = 4;
constexpr int kMonitorModes = 3;

// Only blanks and tabs are trimmed; any other white space makes ParseNumber fail.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A number in the given base; std::nullopt when the text is not one. Values beyond any range the
// dialog checks come back as INT64_MAX.
std::optional<int64_t> ParseNumber(std::string_view text, int base)
{
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    // Every character must be a digit of the base, so a sign, "0x" or an inner blank gives
    // nullopt. Letters count only in base 16, in either case: "1a" reads as 26.
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        int digit = -1;
        if (std::isdigit(u))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(u))
            digit = std::toupper(u) - 'A' + 10;
        if (digit < 0) return std::nullopt;
        // Past 12 characters, accumulation stops so value * base cannot overflow, but the loop
        // still checks every character, so longer text with a bad character is rejected.
        if (text.size() <= kMaxDigits) value = value * base + digit;
    }
    return text.size() > kMaxDigits ? INT64_MAX : value;
}

std::string Hex3(unsigned value)
{
    char text[8];
    // Masked to 12 bits and zero-padded to three upper-case digits: 0x1F gives "01F".
    std::snprintf(text, sizeof text, "%03X", value & 0xFFFu);
    return text;
}

uint16_t WithBit(uint16_t word, uint16_t bit, bool on)
{
    return static_cast<uint16_t>(on ? word | bit : word & ~bit);
}

OptionBox Box(const char* caption, bool checked, bool enabled = true)
{
    OptionBox box;
    box.caption = caption;
    box.checked = checked;
    box.enabled = enabled;
    return box;
}

bool BrownOutBelow2V(int processor)
{
    return processor == Proc::PIC12F629 || processor == Proc::PIC12F675 || processor == Proc::PIC16F630 ||
           processor == Proc::PIC16F676;
}

}  // namespace

EquipmentOptionWords EquipmentOptionWords::Of(const ProjectSettings& project)
{
    EquipmentOptionWords w;
    w.setUpProc = project.SetUpProc;
    w.setUpEquip = project.SetUpEquip;
    w.wdgTime = project.WDGTime;
    w.trigOut = project.TrigOut;
    w.frequency = project.Frequency;
    w.packageSmd = project.PackageSMD;
    w.setUpXicd = project.SetUpXicd;
    w.monitorNames = project.MonName;
    return w;
}

void EquipmentOptionsChange::Store(ProjectSettings& project) const
{
    // XicdTk stores only the debugger word and the monitor names. Other kinds that IsIcdKind
    // accepts store nothing. Emulator kinds store the six emulator values and leave setUpXicd and
    // the monitor names alone.
    if (kind == EquipmentKind::XicdTk) {
        project.SetUpXicd = words.setUpXicd;
        project.MonName = words.monitorNames;
        return;
    }
    if (IsIcdKind(kind)) return;
    project.SetUpProc = words.setUpProc;
    project.SetUpEquip = words.setUpEquip;
    project.WDGTime = words.wdgTime;
    project.TrigOut = words.trigOut;
    project.Frequency = words.frequency;
    project.PackageSMD = words.packageSmd;
}

EquipmentOptions::EquipmentOptions(const ProjectSettings& project, const ProcessorDescriptor& processor)
    : kind_(project.Equipment), current_(EquipmentOptionWords::Of(project)), processor_(processor)
{
    // Only the page in front is built; the other keeps its defaults. Accept goes by form_.page to
    // tell which page the choices came from.
    form_.partText = PartFieldText(processor.index);
    if (IsIcdKind(kind_)) {
        form_.page = EquipmentOptionsPage::Debugger;
        BuildDebuggerPage();
    } else {
        form_.page = EquipmentOptionsPage::Emulator;
        BuildEmulatorPage();
    }
}

std::string EquipmentOptions::TriggerAddressText(uint16_t trigOut) const
{
    // Only the bits within programTop are shown: with a programTop of 0x1FF, a trigOut of 0x0A5
    // shows "0A5".
    return Hex3(trigOut & processor_.programTop);
}

void EquipmentOptions::BuildEmulatorPage()
{
    const ProcessorDescriptor& p = processor_;
    const uint16_t proc = current_.setUpProc;
    const uint16_t equip = current_.setUpEquip;
    const bool family2 = p.coreFamily == kFamilyGpio;
    const bool family3 = p.coreFamily == kFamily16C5x;
    const bool ram73Fixed = p.index == Proc::PIC16C58B;
    EmulatorOptionsPage& e = form_.emulator;

    const ClockSourceList list = ClockSourceListFor(p);
    e.clockSources = ClockSourceNames(list);
    e.clockSource = ClockSourceIndex(list, proc);
    e.frequency = std::to_string(current_.frequency);

    e.resetGroup = T::kResetGroup;
    if (family3) e.resetGroup += T::kResetGroupRam;
    if (p.isTiny6Pin) e.resetGroup += T::kResetGroupPackage;
    e.vddReset = Box(T::kVddReset, equip & SetUpEquipBit::VddReset);
    e.mcLrReset = Box(T::kMcLrReset, equip & SetUpEquipBit::McLrReset);
    // Where -MCLR cannot be a pin the option does not exist: shown off and left alone.
    e.mcLrIsIo = Box(T::kMcLrIsIo, p.mcLrCanBeIo && !(proc & SetUpProcBit::McLrNotIo), p.mcLrCanBeIo);
    // In families 2 and 3 this box is labelled as the device reset timer, but it still edits the
    // PowerUpTimer bit.
    e.resetTimer = Box(family2 || family3 ? T::kDeviceResetTimer : T::kPowerUpTimer, proc & SetUpProcBit::PowerUpTimer);
    // In the 16C5x family this box becomes the 73-byte RAM box, fixed on and disabled for the
    // PIC16C58B. Elsewhere it is the start-up timer, shown off and disabled in the GPIO family.
    if (family3)
        e.startUpTimer = Box(T::kRam73, ram73Fixed || (equip & SetUpEquipBit::Ram73), !ram73Fixed);
    else
        e.startUpTimer = Box(T::kStartUpTimer, !family2 && (proc & SetUpProcBit::StartUpTimer), !family2);
    // Six-pin parts hide this box and reuse the brown-out box below for the SMD package choice.
    e.startUpTimer.visible = !p.isTiny6Pin;
    if (p.isTiny6Pin)
        e.brownOut = Box(T::kSmdPackage, current_.packageSmd);
    else
        e.brownOut = Box(BrownOutBelow2V(p.index) ? T::kBrownOut2V : T::kBrownOut4V,
                         p.hasBrownOut && (proc & SetUpProcBit::BrownOut), p.hasBrownOut);

    e.watchdog = Box(T::kWatchdog, proc & SetUpProcBit::Watchdog);
    e.watchdogMs = WatchdogMs(current_.wdgTime);
    e.triggerOut = Box(T::kTriggerOut, current_.trigOut & TrigOutBit::Enable);
    e.triggerAddress = TriggerAddressText(current_.trigOut);
    e.clearByReset = Box(T::kClearByReset, equip & SetUpEquipBit::ClearByReset);
    e.clearByTrigger = Box(T::kClearByTrigger, equip & SetUpEquipBit::ClearByTrigger);
}

void EquipmentOptions::BuildDebuggerPage()
{
    const uint16_t x = current_.setUpXicd;
    DebuggerOptionsPage& d = form_.debugger;
    // The masked oscillator bits are read as the list index directly, the counterpart of
    // DebuggerChange writing the index unshifted.
    d.oscillator = x & SetUpXicdBit::Oscillator;
    d.monitorMode = MonitorModeIndex(x);
    d.targetVdd5V = x & SetUpXicdBit::TargetVdd5V;
    d.brownOut = x & SetUpXicdBit::BrownOut;
    d.powerUpTimer = x & SetUpXicdBit::PowerUpTimer;
    d.watchdog = x & SetUpXicdBit::Watchdog;
    d.monitorNames = current_.monitorNames;
}

EquipmentOptionsResult EquipmentOptions::Accept(const EquipmentOptionsForm& choices, Ui& ui) const
{
    EquipmentOptionsResult result;
    // The debugger page has no typed fields, so it has nothing to check.
    if (form_.page == EquipmentOptionsPage::Debugger) {
        result.change = DebuggerChange(choices.debugger);
        return result;
    }
    const EmulatorOptionsPage& e = choices.emulator;
    const std::optional<int64_t> frequency = ParseNumber(e.frequency, 10);
    // Text that is not a number, such as "25 kHz", gets the invalid message; a number outside the
    // bounds gets the range message. In either case, failed names the field and change stays at
    // its default.
    if (!frequency || *frequency < kMinSynthesizerHz || *frequency > kMaxSynthesizerHz) {
        ui.Message(MsgKind::Error, frequency ? T::kFrequencyRange : T::kInvalidFrequency, MsgButtons::Ok);
        result.failed = EquipmentOptionsField::Frequency;
        return result;
    }
    const std::optional<int64_t> address = ParseNumber(e.triggerAddress, 16);
    // Read as hex, so "3FF" is 1023. Anything above programTop, including over-long text read as
    // INT64_MAX, brings the range message quoting programTop in three hex digits.
    if (!address || *address > processor_.programTop) {
        const std::string text = address ? std::string(T::kTriggerOutRangeHead) + Hex3(processor_.programTop) +
                                               T::kTriggerOutRangeTail
                                         : std::string(T::kInvalidTriggerOut);
        ui.Message(MsgKind::Error, text, MsgButtons::Ok);
        result.failed = EquipmentOptionsField::TriggerAddress;
        return result;
    }
    result.change = EmulatorChange(e, static_cast<int32_t>(*frequency), static_cast<uint16_t>(*address));
    return result;
}

EquipmentOptionsChange EquipmentOptions::EmulatorChange(const EmulatorOptionsPage& e, int32_t frequency,
                                                        uint16_t address) const
{
    const ProcessorDescriptor& p = processor_;
    EquipmentOptionsChange change;
    change.kind = kind_;
    EquipmentOptionWords& w = change.words;
    // Starting from a copy keeps the values this page does not edit, such as setUpXicd and the
    // monitor names.
    w = current_;

    // Only the bits of the controls this processor has are replaced; the rest stay as they were.
    uint16_t proc = WithClockSource(ClockSourceListFor(p), current_.setUpProc, e.clockSource);
    uint16_t equip = current_.setUpEquip;
    // Inverted: a checked "-MCLR Is I/O" box clears McLrNotIo.
    if (p.mcLrCanBeIo) proc = WithBit(proc, SetUpProcBit::McLrNotIo, !e.mcLrIsIo.checked);
    proc = WithBit(proc, SetUpProcBit::PowerUpTimer, e.resetTimer.checked);
    // The PIC16C58B keeps Ram73 set whatever its disabled box reports.
    if (p.coreFamily == kFamily16C5x)
        equip = WithBit(equip, SetUpEquipBit::Ram73, p.index == Proc::PIC16C58B || e.startUpTimer.checked);
    else if (p.coreFamily != kFamilyGpio && !p.isTiny6Pin)
        proc = WithBit(proc, SetUpProcBit::StartUpTimer, e.startUpTimer.checked);
    // For six-pin parts, the brown-out box holds the package choice, so it goes to packageSmd and
    // the BrownOut bit is left alone.
    if (p.isTiny6Pin)
        w.packageSmd = e.brownOut.checked;
    else if (p.hasBrownOut)
        proc = WithBit(proc, SetUpProcBit::BrownOut, e.brownOut.checked);
    proc = WithBit(proc, SetUpProcBit::Watchdog, e.watchdog.checked);
    equip = WithBit(equip, SetUpEquipBit::VddReset, e.vddReset.checked);
    equip = WithBit(equip, SetUpEquipBit::McLrReset, e.mcLrReset.checked);
    equip = WithBit(equip, SetUpEquipBit::ClearByReset, e.clearByReset.checked);
    equip = WithBit(equip, SetUpEquipBit::ClearByTrigger, e.clearByTrigger.checked);
    w.setUpProc = proc;
    w.setUpEquip = equip;
    w.wdgTime = WatchdogUnits(e.watchdogMs);
    // The enable flag is joined with the address, which Accept has already limited to programTop.
    w.trigOut = static_cast<uint16_t>((e.triggerOut.checked ? TrigOutBit::Enable : 0) | address);
    w.frequency = frequency;

    const bool procChanged = w.setUpProc != current_.setUpProc;
    const bool equipChanged = w.setUpEquip != current_.setUpEquip;
    const bool wdgChanged = w.wdgTime != current_.wdgTime;
    const bool trigChanged = w.trigOut != current_.trigOut;
    const bool frequencyChanged = w.frequency != current_.frequency;
    const bool packageChanged = w.packageSmd != current_.packageSmd;

    auto& lines = change.consoleLines;
    // kChanging is pushed even when nothing differs, so the list is never empty.
    lines.push_back(T::kChanging);
    if (procChanged) lines.push_back(T::kChangedSetUpProc);
    if (equipChanged) lines.push_back(T::kChangedSetUpEquip);
    if (wdgChanged) lines.push_back(T::kChangedWdgTime);
    if (trigChanged) lines.push_back(T::kChangedTrigOut);
    if (frequencyChanged) lines.push_back(T::kChangedFrequency);
    if (packageChanged) lines.push_back(T::kChangedPackage);

    // A new processor or equipment setup loads the whole setup again, which takes in the rest.
    EquipmentOptionActions& a = change.actions;
    // If the watchdog time alone changed, only registers 28 and 29 are requested; if setUpEquip
    // changed as well, settingsSync runs alone, because the reload covers the rest. The package
    // picture follows its own flag either way.
    a.settingsSync = procChanged || equipChanged;
    a.registers28And29 = wdgChanged && !a.settingsSync;
    a.optionWrites = trigChanged && !a.settingsSync;
    a.clock = frequencyChanged && !a.settingsSync;
    a.chipPicture = packageChanged;
    return change;
}

EquipmentOptionsChange EquipmentOptions::DebuggerChange(const DebuggerOptionsPage& d) const
{
    EquipmentOptionsChange change;
    change.kind = kind_;
    change.words = current_;
    // The in-circuit debuggers on the VX have nothing to set.
    if (kind_ != EquipmentKind::XicdTk) return change;

    constexpr uint16_t governed = SetUpXicdBit::Oscillator | SetUpXicdBit::Watchdog | SetUpXicdBit::PowerUpTimer |
                                  SetUpXicdBit::BrownOut | SetUpXicdBit::MonitorMode | SetUpXicdBit::TargetVdd5V;
    // Bits outside the governed fields survive. The governed ones are cleared so the new
    // oscillator and monitor mode can be ORed in.
    uint16_t x = static_cast<uint16_t>(current_.setUpXicd & ~governed);
    // Indexes outside the lists are pinned: oscillator 5 becomes 3, and monitor mode -1 becomes 0.
    x |= static_cast<uint16_t>(std::clamp(d.oscillator, 0, kDebuggerOscillators - 1));
    x |= static_cast<uint16_t>(std::clamp(d.monitorMode, 0, kMonitorModes - 1) << SetUpXicdBit::MonitorModeShift);
    x = WithBit(x, SetUpXicdBit::Watchdog, d.watchdog);
    x = WithBit(x, SetUpXicdBit::PowerUpTimer, d.powerUpTimer);
    x = WithBit(x, SetUpXicdBit::BrownOut, d.brownOut);
    x = WithBit(x, SetUpXicdBit::TargetVdd5V, d.targetVdd5V);
    change.words.setUpXicd = x;
    // Monitor names are not compared, so changing only them reports "nothing to change" and causes
    // no restart, though Store still writes them.
    change.words.monitorNames = d.monitorNames;

    change.consoleLines.push_back(T::kChanging);
    change.consoleLines.push_back(x != current_.setUpXicd ? T::kChangedSetUpXicd : T::kNothingToChange);
    // XOR leaves only the bits that differ; the debugger restarts only when one of them lies in
    // TargetOptions.
    change.actions.restartDebugger = ((x ^ current_.setUpXicd) & SetUpXicdBit::TargetOptions) != 0;
    return change;
}

}  // namespace zepa
