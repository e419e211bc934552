/*
 * Fixed strings of the equipment options dialog: captions and list entries for the emulator and
 * in-circuit debugger pages, the error texts of the OK checks, and the console lines that report
 * what OK changed. In a caption, a single & marks the following letter as the access key, and &&
 * shows one ampersand.
 */
#pragma once
// Captions, list entries, console lines and messages of Project -> Equipment Options, in one place.

#include <array>

namespace zepa::equipment_texts {

constexpr const char* kCaption = "Project -> Equipment Options";
constexpr const char* kHelpTopic = "Dialogs_EquipmentOptions";

// The part field: processor name, a tab, then the highest clock the emulator runs it at.
constexpr const char* kFmaxHead = " (Fmax = ";
// Each of these closes the parenthesis that kFmaxHead opens.
constexpr const char* kFmax10 = "10 MHz)";
constexpr const char* kFmax4 = "4 MHz)";
constexpr const char* kFmax20 = "20 MHz)";

// Clock source lists of the emulator page.
constexpr std::array<const char*, 4> kClassicClockSources = {
    "Internal Synthesizer XT/HS/LP mode (CLKOUT=Fosc)",
    "Internal Synthesizer RC mode (CLKOUT=Fosc/4)",
    "External Input (up to 10 MHz)",
    "External RC Oscillator",
};
constexpr std::array<const char*, 5> kGpioClockSources = {
    "GP4&5 enabled, Internal Synthesizer mode (~4 MHz)",
    "OSC1&2 enabled, Internal Synthesizer  XT/LP mode",
    "OSC1&2 enabled, Internal Synthesizer  RC mode",
    "OSC1&2 enabled, External Input up to 10 MHz",
    "OSC1&2 enabled, External RC Oscillator",
};
constexpr std::array<const char*, 7> kRa6Ra7ClockSources = {
    "Internal Synthesizer XT/HS/LP (RA6=CLKO=Fosc, RA7=n/u)",
    "Internal Synthesizer RC (RA6=CLKOUT=Fosc/4, RA7=I/O)",
    "Internal Synthesizer RC (RA6=I/O, RA7=I/O)",
    "External Input to 10 MHz on RA7 (RA6=CLKO=Fosc)",
    "External Input to 10 MHz on RA7 (RA6=I/O)",
    "External Resistor RC on RA7 (RA6=CLKO:Fosc/4)",
    "External Resistor RC on RA7 (RA6=I/O)",
};
constexpr std::array<const char*, 6> kGp4Gp5ClockSources = {
    "Internal Synthesizer XT/HS/LP (GP4=CLKO=Fosc, GP5=n/u)",
    "Internal Synthesizer RC (GP4=CLKOUT=Fosc/4, GP5=I/O)",
    "Internal Synthesizer RC (GP4=I/O, GP5=I/O)",
    "External Clock Input up to 10 MHz on GP5 (GP4=I/O)",
    "External RC Oscillator on GP5 (GP4=CLKOUT=Fosc/4)",
    "External RC Oscillator on GP5 (GP4=I/O)",
};
constexpr std::array<const char*, 6> kRa4Ra5ClockSources = {
    "Internal Synthesizer XT/HS/LP (RA4=CLKO=Fosc, RA5=n/u)",
    "Internal Synthesizer RC (RA4=CLKOUT=Fosc/4, RA5=I/O)",
    "Internal Synthesizer RC (RA4=I/O, RA5=I/O)",
    "External Clock Input up to 10 MHz on RA5 (RA4=I/O)",
    "External RC Oscillator on RA5 (RA4=CLKOUT=Fosc/4)",
    "External RC Oscillator on RA5 (RA4=I/O)",
};
// A single entry, so this list leaves the user nothing to choose.
constexpr std::array<const char*, 1> kTinyClockSources = {"Internal Synthesizer RC"};

// Emulator page.
constexpr const char* kClockSourceGroup = " Clock Source ";
// The range in this caption is plain text; the check on OK uses its own bound constants and
// reports through kFrequencyRange.
constexpr const char* kFrequency = "Internal Synthesizer Clock &Frequency [Hz] - allowed range 25 kHz ... 20 MHz";
constexpr const char* kResetGroup = " Reset ";
// BuildEmulatorPage appends this to kResetGroup for the 16C5x family, whose group also holds the
// RAM size box; the caption then shows as "Reset & Data RAM Size".
constexpr const char* kResetGroupRam = "&& Data RAM Size ";
// Appended in the same way for six-pin parts, whose group also holds the SMD package box.
constexpr const char* kResetGroupPackage = "&& Package Type ";
constexpr const char* kVddReset = "&Application Vdd Reset";
constexpr const char* kMcLrReset = "-&MCLR Reset";
constexpr const char* kMcLrIsIo = "-MCLR Is &I/O Pin";
constexpr const char* kPowerUpTimer = "Power-up &Timer (72 ms)";
// Replaces kPowerUpTimer as the reset timer's caption in the GPIO and 16C5x families.
constexpr const char* kDeviceResetTimer = "Device Reset &Timer (18 ms)";
constexpr const char* kStartUpTimer = "Oscillator Start-up Timer";
// Caption of the start-up timer box in the 16C5x family, where that box sets the RAM size instead.
constexpr const char* kRam73 = "RAM = 73 B (16C58 size)";
constexpr const char* kBrownOut4V = "Brown-out Reset (Vdd < 4V)";
// Used for the 12F629, 12F675, 16F630 and 16F676; other parts with brown-out get kBrownOut4V.
constexpr const char* kBrownOut2V = "Brown-out Reset (Vdd < 2V)";
// Put on the brown-out box of six-pin parts, where that box then edits the package type.
constexpr const char* kSmdPackage = "&SMD package (SOT-23)";
constexpr const char* kWatchdog = "Watchdog Timer";
constexpr const char* kWatchdogTime = "Watchdog Overflow Time [ms]";
constexpr const char* kTriggerOut = "Trigger Out";
constexpr const char* kTriggerAddress = "Trigger Out Address [hex]";
constexpr const char* kClearByReset = "Clear Stopwatch by Reset";
constexpr const char* kClearByTrigger = "Clear Stopwatch by Trigger Out";

// In-circuit debugger page.
constexpr const char* kOscillatorGroup = " Oscillator ";
// The order matters: the index of the chosen entry, 0..3, is the value kept in setUpXicd's
// oscillator bits as it is.
constexpr std::array<const char*, 4> kOscillators = {"LP oscillator", "XT oscillator", "HS oscillator",
                                                     "RC oscillator"};
constexpr const char* kMonitorModeGroup = " Monitor Mode ";
// Also taken by position: the index 0..2 is shifted into the monitor mode bits.
constexpr std::array<const char*, 3> kMonitorModes = {"Disabled", "Asynchronous (2-wire: data, clk)",
                                                      "Synchronous (3-wire: data, clk, enable)"};
constexpr const char* kTargetGroup = " Target ";
constexpr const char* kTargetVdd5V = "Target Vdd is 5 Volt  (faster programming allowed)";
constexpr const char* kXicdBrownOut = "Brown-out Reset Enable";
constexpr const char* kXicdPowerUpTimer = "Power-up Timer Enable";
constexpr const char* kXicdWatchdog = "Watchdog Timer Enable";
constexpr const char* kMonitorNamesGroup = " Monitored Values Names ";

// OK.
constexpr const char* kInvalidFrequency = "Invalid Clock Frequency Value!";
// The \r starts the message's second line.
constexpr const char* kFrequencyRange =
    "Clock Frequency Value is Out of Range!\rPlease, enter the number from 25000 to 20000000.";
constexpr const char* kInvalidTriggerOut = "Invalid TriggerOut Address Value!";
// Followed by the highest program address as three hex digits, then kTriggerOutRangeTail.
constexpr const char* kTriggerOutRangeHead = "TriggerOut Address Value is Out of Range!\rPlease, enter the number from 0 to ";
constexpr const char* kTriggerOutRangeTail = ".";

// Always the first console line after OK; each line under it names one changed project value.
constexpr const char* kChanging = "Changing:";
constexpr const char* kChangedSetUpProc = " -> SetUpProc";
constexpr const char* kChangedSetUpEquip = " -> SetUpEquip ";
constexpr const char* kChangedWdgTime = " -> WDGTimer ";
constexpr const char* kChangedTrigOut = " -> TrigOut ";
constexpr const char* kChangedFrequency = " -> Frequency";
constexpr const char* kChangedPackage = " -> Package type";
constexpr const char* kChangedSetUpXicd = " -> SetUpXicd ";
// Only the debugger page prints this; the emulator page prints kChanging alone when nothing
// differs.
constexpr const char* kNothingToChange = " -> nothing to change";

}  // namespace zepa::equipment_texts
