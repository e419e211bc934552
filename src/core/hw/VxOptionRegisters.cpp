/*
 * Packs the project's settings into the option-register words of the VX emulators and turns a
 * frequency into the clock synthesizer's 20-bit value. Both are pure functions of their arguments
 * and share no state.
 */
#include "core/hw/VxOptionRegisters.h"

namespace zepa {

namespace {

constexpr uint16_t kEquipmentSetupBits = 0x1F;
constexpr uint16_t kProcessorMask = 0x3F;
constexpr int kProcessorShift = 6;
constexpr int kWatchdogShift = 12;
constexpr uint8_t kDefaultWatchdogTime = 6;
constexpr uint8_t kMaxWatchdogTime = 15;
constexpr uint64_t kSynthesizerHz = 40000000;
constexpr int kSynthesizerBits = 20;
// One synthesizer step is 40 MHz / 2^20, about 38.15 Hz, and the mask keeps any result to 20 bits.
constexpr uint32_t kClockValueMask = (1u << kSynthesizerBits) - 1;

}  // namespace

uint8_t VxWatchdogTime(uint8_t wdgTime)
{
    return wdgTime >= 1 && wdgTime <= kMaxWatchdogTime ? wdgTime : kDefaultWatchdogTime;
}

VxOptionWords VxOptionRegisters(const ProjectSettings& project, const ProcessorDescriptor& processor)
{
    VxOptionWords w;
    const uint16_t proc = project.SetUpProc;
    w.processorSetup = proc;
    // Bits 0-4 come from the equipment setting, bits 6-11 from the processor type and bits 12-15
    // from the watchdog time, and bit 5 stays 0. Example: ProcType 3 and WDGTime 0 give 0xC0 |
    // 0x6000 = 0x60C0, plus the setup bits.
    w.equipmentSetup = static_cast<uint16_t>((project.SetUpEquip & kEquipmentSetupBits) |
                                             ((project.ProcType & kProcessorMask) << kProcessorShift) |
                                             (VxWatchdogTime(project.WDGTime) << kWatchdogShift));
    // The clock mode sits in bits 12-14 for the oscillators on GP4/GP5 and RA4/RA5, else in bits
    // 8, 7, 1, 0 of the processor setup.
    if (processor.oscGp4Gp5 || processor.oscRa4Ra5)
        w.oscillator = static_cast<uint8_t>((proc >> 12) & 0x7);
    else
        w.oscillator = static_cast<uint8_t>(((proc >> 5) & 0x8) | ((proc >> 5) & 0x4) | (proc & 0x3));
    w.triggerOut = project.TrigOut;
    w.breakEnables = project.BreakEn;
    w.breakAddress = project.FiBrkAdr;
    w.breakValueMask = static_cast<uint16_t>(project.FiBrkVal | (project.FiBrkMsk << 8));
    return w;
}

uint32_t VxClockValue(int32_t hz)
{
    // Zero or negative frequencies give 0. The shift runs in 64 bits because hz << 20 leaves 32
    // bits for any hz above 4095.
    if (hz <= 0) return 0;
    const uint64_t numerator = static_cast<uint64_t>(hz) << kSynthesizerBits;
    uint64_t value = numerator / kSynthesizerHz;
    const uint64_t rest = numerator % kSynthesizerHz;
    // Example: 1 MHz gives 2^20 * 10^6 / 4*10^7 = 26214.4. The rest is below half, so the value is
    // 26214. An exact half rounds up only from an odd value.
    if (2 * rest > kSynthesizerHz || (2 * rest == kSynthesizerHz && (value & 1))) ++value;
    return static_cast<uint32_t>(value) & kClockValueMask;
}

}  // namespace zepa
