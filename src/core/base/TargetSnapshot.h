#pragma once
// The target's state as the windows show it. The equipment layer fills it on every poll; the views only
// read it. Plain data so that tests and the DEMO mode can make one by hand.

#include <cstdint>

namespace zepa {

// Bits of the emulator's status register 0.
namespace EquipmentStatusBit {
constexpr uint8_t Reset = 0x01;
constexpr uint8_t Halted = 0x02;
constexpr uint8_t Break = 0x04;
constexpr uint8_t Sleep = 0x08;
}  // namespace EquipmentStatusBit

// Bits of the processor's STATUS register the status bar shows.
namespace StatusRegisterBit {
constexpr uint8_t Carry = 0x01;
constexpr uint8_t Zero = 0x04;
}  // namespace StatusRegisterBit

struct TargetSnapshot {
    bool hardwareEnabled = false;  // equipment accessible; false in DEMO and after a failure
    bool running = false;          // the running flag of run control
    bool breakDetected = false;    // a break was seen since the last refresh

    // Emulator kinds: status register 0 (EquipmentStatusBit).
    uint8_t equipmentStatus = EquipmentStatusBit::Halted;
    // In-circuit debugger: its own flags replace the status register.
    bool fromIcd = false;
    bool icdRunning = false;
    bool icdMclrHigh = true;
    bool icdPowered = true;

    uint16_t pc = 0;  // the whole program counter as read from the target, not masked
    uint8_t w = 0;
    uint8_t status = 0;  // STATUS register
    uint8_t fsr = 0;
    uint8_t pclath = 0;

    int32_t frequency = 0;  // Hz; negative when it could not be measured, 0 when not set
    bool traceOverflow = false;
    uint32_t cycles = 0;  // stopwatch counter #1
    uint64_t cycles2Base = 0;  // stopwatch counter #2 is counter #1 minus this base
    bool cycleOverflow = false;
};

}  // namespace zepa
