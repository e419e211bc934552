/*
 * Converts between the project's setup words and what the equipment options show: the watchdog
 * time in 3 ms units, the monitor mode, the clock-source list and index for each processor, and
 * the part field. Each list owns a mask of SetUpProc bits. The classic and GP4/GP5/RA4/RA5 lists
 * store the index directly or shifted, and the GPIO and RA6/RA7 lists map it through code tables.
 * ClockSourceIndex and WithClockSource read and write only those bits.
 */
#include "core/settings/EquipmentSetupWords.h"

#include "core/device/ProcessorIndexes.h"
#include "core/settings/EquipmentOptionTexts.h"

#include <algorithm>
#include <array>
#include <span>

namespace zepa {

namespace {

namespace T = equipment_texts;

constexpr uint8_t kWatchdogMaxUnits = 15;
constexpr int kMonitorModeSynchronous = 2;

// Stored bits (in SetUpProc) of each entry of the lists that spread their index over several bits.
constexpr std::array<uint16_t, 5> kGpioCodes = {0x000, 0x080, 0x081, 0x082, 0x083};
// A table's position is the list index: WithClockSource writes the entry and ClockSourceIndex
// searches for it, so entries within a table must be distinct.
constexpr std::array<uint16_t, 7> kRa6Ra7Codes = {0x000, 0x101, 0x181, 0x002, 0x082, 0x003, 0x083};
constexpr uint16_t kGpioMask = SetUpProcBit::Clock7 | SetUpProcBit::ClockLow;
constexpr uint16_t kRa6Ra7Mask = SetUpProcBit::Clock8 | SetUpProcBit::Clock7 | SetUpProcBit::ClockLow;

// Only the two table-encoded lists have codes; callers ask for nothing else, so the empty span is
// never indexed.
std::span<const uint16_t> CodesOf(ClockSourceList list)
{
    switch (list) {
    case ClockSourceList::Gpio: return kGpioCodes;
    case ClockSourceList::Ra6Ra7: return kRa6Ra7Codes;
    default: return {};
    }
}

uint16_t MaskOf(ClockSourceList list)
{
    switch (list) {
    case ClockSourceList::Classic: return SetUpProcBit::ClockLow;
    case ClockSourceList::Gpio: return kGpioMask;
    case ClockSourceList::Ra6Ra7: return kRa6Ra7Mask;
    case ClockSourceList::Gp4Gp5:
    case ClockSourceList::Ra4Ra5: return SetUpProcBit::ClockMode;
    // The tiny list owns no bits: a mask of 0 makes WithClockSource return the word unchanged and
    // ClockSourceIndex read 0.
    case ClockSourceList::Tiny: break;
    }
    return 0;
}

template <std::size_t N>
std::vector<std::string> Names(const std::array<const char*, N>& names)
{
    return {names.begin(), names.end()};
}

}  // namespace

int WatchdogMs(uint8_t wdgTime)
{
    // WatchdogMs(0) and WatchdogMs(200) both give 6 units, so 18 ms.
    const uint8_t units = wdgTime >= 1 && wdgTime <= kWatchdogMaxUnits ? wdgTime : kWatchdogDefaultUnits;
    return units * kWatchdogStepMs;
}

uint8_t WatchdogUnits(int ms)
{
    // Clamped first, then integer division rounds down: 50 ms gives 15 units, 20 ms gives 6 (18
    // ms), 0 ms gives 1.
    return static_cast<uint8_t>(std::clamp(ms, kWatchdogMinMs, kWatchdogMaxMs) / kWatchdogStepMs);
}

int MonitorModeIndex(uint16_t setUpXicd)
{
    const int mode = (setUpXicd & SetUpXicdBit::MonitorMode) >> SetUpXicdBit::MonitorModeShift;
    // Both mode bits set give 3, capped at 2 so the three-entry choice stays in range.
    return std::min(mode, kMonitorModeSynchronous);
}

ClockSourceList ClockSourceListFor(const ProcessorDescriptor& processor)
{
    // The order matters: a 6-pin part gets the tiny list even if an oscillator flag is set, and
    // the family test applies only when no oscillator flag matched.
    if (processor.isTiny6Pin) return ClockSourceList::Tiny;
    if (processor.oscGp4Gp5) return ClockSourceList::Gp4Gp5;
    if (processor.oscRa4Ra5) return ClockSourceList::Ra4Ra5;
    if (processor.oscRa6Ra7) return ClockSourceList::Ra6Ra7;
    if (processor.coreFamily == 2) return ClockSourceList::Gpio;
    return ClockSourceList::Classic;
}

std::vector<std::string> ClockSourceNames(ClockSourceList list)
{
    switch (list) {
    case ClockSourceList::Classic: return Names(T::kClassicClockSources);
    case ClockSourceList::Gpio: return Names(T::kGpioClockSources);
    case ClockSourceList::Ra6Ra7: return Names(T::kRa6Ra7ClockSources);
    case ClockSourceList::Gp4Gp5: return Names(T::kGp4Gp5ClockSources);
    case ClockSourceList::Ra4Ra5: return Names(T::kRa4Ra5ClockSources);
    case ClockSourceList::Tiny: return Names(T::kTinyClockSources);
    }
    return {};
}

int ClockSourceIndex(ClockSourceList list, uint16_t setUpProc)
{
    const uint16_t bits = setUpProc & MaskOf(list);
    switch (list) {
    case ClockSourceList::Classic: return bits;
    case ClockSourceList::Gpio:
    case ClockSourceList::Ra6Ra7: {
        const auto codes = CodesOf(list);
        const auto found = std::find(codes.begin(), codes.end(), bits);
        return found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
    }
    case ClockSourceList::Gp4Gp5:
    case ClockSourceList::Ra4Ra5: {
        // A word holding 0x2000 gives 2; an index at or past the GP4/GP5 list's length shows 0.
        const int index = bits >> SetUpProcBit::ClockModeShift;
        return index < static_cast<int>(T::kGp4Gp5ClockSources.size()) ? index : 0;
    }
    case ClockSourceList::Tiny: break;
    }
    return 0;
}

uint16_t WithClockSource(ClockSourceList list, uint16_t setUpProc, int index)
{
    const int count = static_cast<int>(ClockSourceNames(list).size());
    // Clamping first lets an out-of-range index still write a valid entry instead of reading past
    // a code table.
    index = std::clamp(index, 0, count - 1);
    uint16_t code = 0;
    switch (list) {
    case ClockSourceList::Classic: code = static_cast<uint16_t>(index); break;
    case ClockSourceList::Gpio:
    case ClockSourceList::Ra6Ra7: code = CodesOf(list)[static_cast<std::size_t>(index)]; break;
    case ClockSourceList::Gp4Gp5:
    case ClockSourceList::Ra4Ra5: code = static_cast<uint16_t>(index << SetUpProcBit::ClockModeShift); break;
    case ClockSourceList::Tiny: break;
    }
    const uint16_t mask = MaskOf(list);
    // For the GP4/GP5 list, index 3 gives 0x3000, replacing bits 12-14 only.
    return static_cast<uint16_t>((setUpProc & ~mask) | (code & mask));
}

std::string PartFieldText(int processorIndex)
{
    const char* fmax = T::kFmax20;
    // The range tests rely on the processor numbering placing these parts contiguously; every
    // other processor gets kFmax20.
    if (processorIndex == Proc::PIC16F84)
        fmax = T::kFmax10;
    else if ((processorIndex >= Proc::PIC12C508A && processorIndex <= Proc::PIC12CE519) ||
             (processorIndex >= Proc::PIC10F200 && processorIndex <= Proc::PIC10F206))
        fmax = T::kFmax4;
    return ProcessorDisplayName(processorIndex) + "\t" + T::kFmaxHead + fmax;
}

}  // namespace zepa
