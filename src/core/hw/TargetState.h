#pragma once
// The target as the equipment layer last saw it: the emulator's status registers read by the poll, the
// in-circuit debugger's flags, and the running flag of run control. TargetStateText is what the status
// bar shows for it.

#include <cstdint>
#include <string>

namespace zepa {

// Bits of the emulator's status register 0 (EquipmentStatus).
namespace EmulatorStatus {
constexpr uint16_t Reset = 0x001;
constexpr uint16_t Halted = 0x002;
constexpr uint16_t Break = 0x004;
constexpr uint16_t Sleeping = 0x008;
constexpr uint16_t StopwatchOverflow = 0x020;
constexpr uint16_t KitData = 0x040;        // programming-kit data line
constexpr uint16_t BrownOut = 0x080;
constexpr uint16_t TraceOverflow = 0x100;
}  // namespace EmulatorStatus

// Bits of the emulator's status register 1 (board flags).
namespace EmulatorBoard {
constexpr uint8_t McLrHigh = 0x01;
constexpr uint8_t McLrLowInverted = 0x02;
constexpr uint8_t ExternalInput = 0x04;
constexpr uint8_t StepReady = 0x20;
constexpr uint8_t StandAlone = 0x80;
}  // namespace EmulatorBoard

// What the last poll of an emulator read besides the memories.
struct EmulatorReadings {
    uint16_t status = EmulatorStatus::Halted;  // status register 0
    uint16_t board = 0;                        // status register 1
    uint8_t breakCause = 0;                    // status register 2
    uint8_t stackPointer = 0;                  // status register 3, low 3 bits
    uint8_t prescaler = 0;                     // status register 4
    uint16_t tracePointer = 0;                 // status register 7
    uint32_t stopwatch = 0;                    // status registers 6 (high) and 5 (low)
};

// The in-circuit debugger's own flags, which replace the status register for it.
struct IcdFlags {
    bool running = false;
    bool mcLrHigh = true;
    bool powered = true;
};

struct TargetState {
    bool hardwareEnabled = false;
    bool icd = false;  // the flags come from the in-circuit debugger
    uint16_t status = EmulatorStatus::Halted;
    IcdFlags icdFlags;
    bool running = false;  // run control's flag: set by Run, cleared by Halt and by the break handling
};

// "off-line", "Halted...", "RUNNING", "RESET!", "Sleeping...", "BREAK!" or "Power off".
std::string TargetStateText(const TargetState& state);

}  // namespace zepa
