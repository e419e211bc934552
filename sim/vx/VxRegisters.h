#pragma once
// Register numbers and bit layouts of the VX box, and its small serial registers (clock generator,
// signature, option registers). docs/equipment.md is the reference for the option registers.

#include <cstdint>

namespace zepa::sim {

// Control registers (control-write frame, 6-bit address).
namespace VxControl {
constexpr unsigned Run = 0;              // 1 run, 0 halt
constexpr unsigned Reset = 1;            // 1 holds the target in reset, 0 releases it
constexpr unsigned ClearStopwatch = 2;   // 1 clears the stopwatch and its overflow flag
constexpr unsigned ClockLoad = 3;        // 0 while loading the clock generator, 1 applies it
constexpr unsigned TraceOff = 4;         // 1 trace capture off, 0 on
constexpr unsigned Step = 8;             // 1: one instruction
constexpr unsigned ClearBreak = 9;       // 1
constexpr unsigned WakeUp = 10;          // 1
constexpr unsigned ClearResetFlag = 11;  // 1
constexpr unsigned ClearTraceOverflow = 13;  // 1
constexpr unsigned ClockData = 16;       // clock generator serial input, most significant bit first
constexpr unsigned Oscillator = 17;      // oscillator option, 4 bits serial, bit 3 first
constexpr unsigned TriggerOut = 19;      // trigger out, 16 bits serial: bits 14..0, then bit 15
constexpr unsigned Signature = 20;       // signature shift register input
constexpr unsigned BreakEnables = 24;
constexpr unsigned BreakAddress = 25;
constexpr unsigned PrescalerSequencer = 26;  // 3-bit commands
constexpr unsigned ProgrammingKit = 27;      // 6 bits
constexpr unsigned ProcessorSetup = 28;
constexpr unsigned EquipmentSetup = 29;
constexpr unsigned BreakValueMask = 30;

// Value width of a control register in its frame.
int Width(unsigned reg);
}  // namespace VxControl

// Status registers (status-read frame, 5-bit address).
namespace VxStatus {
constexpr unsigned Equipment = 0;   // 9 bits
constexpr unsigned Board = 1;       // 8 bits
constexpr unsigned Cause = 2;       // 8 bits
constexpr unsigned Fpga = 3;        // 6 bits
constexpr unsigned Prescaler = 4;   // 8 bits
constexpr unsigned StopwatchLow = 5;   // 16 bits
constexpr unsigned StopwatchHigh = 6;  // 16 bits
constexpr unsigned TracePointer = 7;   // 10 bits

int Width(unsigned reg);
}  // namespace VxStatus

// Bits of status register 0.
namespace VxEquipmentStatus {
constexpr uint16_t ResetFlag = 0x001;
constexpr uint16_t Halted = 0x002;
constexpr uint16_t Break = 0x004;
constexpr uint16_t Sleeping = 0x008;
constexpr uint16_t StopwatchOverflow = 0x020;
constexpr uint16_t KitData = 0x040;
constexpr uint16_t BrownOut = 0x080;
constexpr uint16_t TraceOverflow = 0x100;
}  // namespace VxEquipmentStatus

// Bits of status register 1.
namespace VxBoardStatus {
constexpr uint8_t McLrHigh = 0x01;        // -MCLR pin high: board switch at the emulator, Vapp on
constexpr uint8_t VappOff = 0x02;         // the application supply is off
constexpr uint8_t ExternalBreak = 0x04;   // level of the external break input
constexpr uint8_t StepReady = 0x20;       // halted, a single step is taken
constexpr uint8_t BoardStandAlone = 0x80; // board switch in the application position
}  // namespace VxBoardStatus

// Status register 3: FPGA state in bits 4-5, signature output in bit 3, stack pointer in bits 0-2.
namespace VxFpgaStatus {
constexpr uint8_t StateRunning = 2;
constexpr int StateShift = 4;
constexpr uint8_t SignatureOut = 0x08;
constexpr uint8_t StackPointerMask = 0x07;
}  // namespace VxFpgaStatus

// Debug address space (10 bits).
namespace VxDebug {
constexpr uint16_t Pc = 2;
constexpr uint16_t RegisterEnd = 512;   // registers 0..511
constexpr uint16_t W = 512;
constexpr uint16_t LatchFirst = 544;
constexpr uint16_t LatchSecond = 545;
constexpr uint16_t Hold = 560;
constexpr uint16_t Stack = 576;         // + level
constexpr uint16_t StackInUse = 584;    // levels holding return addresses (0..depth)
constexpr uint16_t Eeprom = 768;        // + byte address
constexpr uint16_t Mask = 0x3FF;
}  // namespace VxDebug

// Clock generator: 20-bit divider value; output = value * 40 MHz / 2^20.
class VxClockGenerator {
public:
    static constexpr int kBits = 20;
    static constexpr uint32_t kMask = (1u << kBits) - 1;
    static constexpr uint32_t kPowerUpValue = 104858;  // about 4 MHz

    void ShiftIn(bool bit) { shift_ = ((shift_ << 1) | (bit ? 1u : 0u)) & kMask; }
    void Apply() { value_ = shift_; }
    uint32_t Value() const { return value_; }
    // The synthesized frequency in Hz, rounded.
    uint32_t FrequencyHz() const { return uint32_t((uint64_t(value_) * 40000000u + (1u << 19)) >> kBits); }

private:
    uint32_t shift_ = 0;
    uint32_t value_ = kPowerUpValue;
};

// A shift register loaded one bit per control write, the newest bit entering at bit 0.
template <int Bits>
class VxShiftRegister {
public:
    static constexpr uint32_t kMask = (1u << Bits) - 1;
    void ShiftIn(bool bit) { value_ = ((value_ << 1) | (bit ? 1u : 0u)) & kMask; }
    uint32_t Value() const { return value_; }
    bool Top() const { return (value_ >> (Bits - 1)) & 1; }
    void Clear() { value_ = 0; }

private:
    uint32_t value_ = 0;
};

// Trigger-out register 19: bits arrive 14..0 and then 15, so the shift register holds the word
// rotated left by one.
constexpr uint16_t TriggerWord(uint32_t shifted)
{
    return uint16_t(((shifted >> 1) & 0x7FFF) | ((shifted & 1) << 15));
}

// Register 29, equipment setup.
namespace VxEquipmentSetup {
constexpr uint16_t VddReset = 0x0001;
constexpr uint16_t McLrReset = 0x0002;
constexpr uint16_t ClearStopwatchByReset = 0x0004;
constexpr uint16_t ClearStopwatchByTrigger = 0x0008;
constexpr uint16_t Ram73 = 0x0010;
constexpr int ProcessorShift = 6;
constexpr uint16_t ProcessorMask = 0x3F;
constexpr int WatchdogTimeShift = 12;
constexpr uint16_t WatchdogTimeMask = 0x0F;
}  // namespace VxEquipmentSetup

// Register 28, processor setup: the project's processor setup word as it stands.
namespace VxProcessorSetup {
constexpr uint16_t PowerUpTimer = 0x0004;
constexpr uint16_t StartUpTimer = 0x0008;
constexpr uint16_t Watchdog = 0x0010;
constexpr uint16_t BrownOut = 0x0020;
constexpr uint16_t McLrNotIo = 0x0040;
}  // namespace VxProcessorSetup

constexpr uint16_t kTriggerEnable = 0x8000;
constexpr uint16_t kTriggerAddressMask = 0x1FFF;

}  // namespace zepa::sim
