#pragma once
// The bits of the project's equipment setup words (SetUpProc, SetUpEquip, SetUpXicd, TrigOut, WDGTime)
// as the equipment options edit them, and the clock-source lists with their encodings per processor.

#include "core/device/DeviceParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

namespace SetUpProcBit {
constexpr uint16_t ClockLow = 0x0003;      // clock source of the classic list; part of the others
constexpr uint16_t PowerUpTimer = 0x0004;  // families 2 and 3: device reset timer
constexpr uint16_t StartUpTimer = 0x0008;  // oscillator start-up timer (families 1, 4, 5)
constexpr uint16_t Watchdog = 0x0010;
constexpr uint16_t BrownOut = 0x0020;
constexpr uint16_t McLrNotIo = 0x0040;     // set when -MCLR is NOT an I/O pin
constexpr uint16_t Clock7 = 0x0080;
constexpr uint16_t Clock8 = 0x0100;
constexpr uint16_t ClockMode = 0x7000;     // GP4/GP5 and RA4/RA5 oscillators: list index
constexpr int ClockModeShift = 12;
}  // namespace SetUpProcBit

namespace SetUpEquipBit {
constexpr uint16_t VddReset = 0x0001;
constexpr uint16_t McLrReset = 0x0002;
constexpr uint16_t ClearByReset = 0x0004;
constexpr uint16_t ClearByTrigger = 0x0008;
constexpr uint16_t Ram73 = 0x0010;  // family 3; always set for the 16C58B
}  // namespace SetUpEquipBit

namespace SetUpXicdBit {
constexpr uint16_t Oscillator = 0x0003;
constexpr uint16_t Watchdog = 0x0010;
constexpr uint16_t PowerUpTimer = 0x0020;
constexpr uint16_t BrownOut = 0x0040;
constexpr uint16_t MonitorMode = 0x3000;
constexpr int MonitorModeShift = 12;
constexpr uint16_t TargetVdd5V = 0x4000;
constexpr uint16_t Kept = 0x8000;  // not the dialog's; kept as it was
// The bits whose change means the chip needs setting up again (the monitor mode does not).
constexpr uint16_t TargetOptions = Oscillator | Watchdog | PowerUpTimer | BrownOut | TargetVdd5V | Kept;
}  // namespace SetUpXicdBit

namespace TrigOutBit {
constexpr uint16_t Enable = 0x8000;
}  // namespace TrigOutBit

// Watchdog overflow time: WDGTime counts 3 ms units, 1..15.
constexpr int kWatchdogStepMs = 3;
constexpr int kWatchdogMinMs = 3;
constexpr int kWatchdogMaxMs = 45;
constexpr uint8_t kWatchdogDefaultUnits = 6;
// The time shown for a stored WDGTime; 0 or above 15 shows as 18 ms.
int WatchdogMs(uint8_t wdgTime);
// The stored units for a time in ms, rounded down to a step and kept within 3..45 ms.
uint8_t WatchdogUnits(int ms);

// Monitor mode of the in-circuit debugger page; a stored 3 shows as the synchronous mode (2).
int MonitorModeIndex(uint16_t setUpXicd);

// The clock-source list the emulator page offers for a processor.
enum class ClockSourceList {
    Classic,  // families 1 and 3, family 4 without the RA6/RA7 oscillator: bits 0-1
    Gpio,     // family 2 without the SOT-23 option: bits 7, 1, 0
    Ra6Ra7,   // bits 8, 7, 1, 0
    Gp4Gp5,   // bits 12-14
    Ra4Ra5,   // bits 12-14
    Tiny,     // SOT-23 processors: one entry, no bits
};

ClockSourceList ClockSourceListFor(const ProcessorDescriptor& processor);
std::vector<std::string> ClockSourceNames(ClockSourceList list);
// The list index the stored word selects; combinations a list does not use show index 0.
int ClockSourceIndex(ClockSourceList list, uint16_t setUpProc);
// The word with the list's bits replaced by the encoding of `index` (other bits kept).
uint16_t WithClockSource(ClockSourceList list, uint16_t setUpProc, int index);

// The read-only part field: "PIC" name, a tab, then " (Fmax = " and the processor's highest clock.
std::string PartFieldText(int processorIndex);

}  // namespace zepa
