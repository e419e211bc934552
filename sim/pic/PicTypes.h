#pragma once
// Plain types shared by the PIC simulator and the equipment that drives it.

#include <cstdint>

namespace zepa::sim {

enum class ResetKind {
    PowerOn,   // supply applied: every register takes its power-on value, TO = PD = 1
    Mclr,      // -MCLR pulled low (in sleep this also records TO = 1, PD = 0)
    BrownOut,  // supply dip: like power-on, with the brown-out flag of PCON cleared
};

// What reset the core, as a reset observer hears it: the resets asked for from outside and the
// core's own (watchdog time-out, 12-bit wake-up on pin change).
enum class ResetCause : uint8_t {
    PowerOn,
    Mclr,
    BrownOut,
    Watchdog,
    WakeOnChange,
};
constexpr int kResetCauses = 5;

enum class StopReason {
    Cycles,  // the requested number of cycles has elapsed
    Break,   // a code break or an event break stopped the run (see PicCore::LastBreak)
};

// Per-address program attribute bits, as kept in the program image.
namespace AddressAttr {
constexpr uint8_t CodePresent = 0x01;
constexpr uint8_t Break = 0x40;
constexpr uint8_t Trace = 0x80;
}  // namespace AddressAttr

// Event break enables, bit for bit as the project stores them.
namespace BreakEnable {
constexpr uint16_t RegisterRead = 0x001;
constexpr uint16_t RegisterWrite = 0x002;
constexpr uint16_t RegisterValue = 0x004;
constexpr uint16_t External = 0x008;
constexpr uint16_t ExternalFalling = 0x010;
constexpr uint16_t Timer0 = 0x020;
constexpr uint16_t Stack = 0x040;
constexpr uint16_t Watchdog = 0x080;
constexpr uint16_t TraceOverflow = 0x100;
}  // namespace BreakEnable

// Cause bits of a break, as the emulator reports them. A break with no cause bit is a code break.
namespace BreakCause {
constexpr uint8_t RegisterRead = 0x01;
constexpr uint8_t RegisterWrite = 0x02;
constexpr uint8_t RegisterValue = 0x04;
constexpr uint8_t External = 0x08;
constexpr uint8_t Timer0 = 0x10;
constexpr uint8_t Stack = 0x20;
constexpr uint8_t Watchdog = 0x40;
constexpr uint8_t Trace = 0x80;
}  // namespace BreakCause

struct EventBreaks {
    uint16_t enables = 0;   // BreakEnable bits
    uint16_t address = 0;   // register address (bank * 128 + offset; FSR-style on 12-bit cores)
    uint8_t value = 0;      // written value compared under the mask
    uint8_t mask = 0xFF;
};

struct BreakInfo {
    bool active = false;    // a break stopped the target and was not cleared yet
    bool code = false;      // stopped before the instruction at a code-break address
    uint8_t cause = 0;      // BreakCause bits of event breaks
};

// One executed instruction at an address that carries the trace attribute.
struct TraceRecord {
    uint64_t cycle = 0;         // cycle counter before the instruction
    uint16_t address = 0;       // address of the executed instruction
    uint16_t nextAddress = 0;   // program counter after it
    uint16_t word = 0;          // the instruction word
    uint8_t w = 0;              // W after the instruction
    uint8_t status = 0;         // STATUS after the instruction
    uint8_t input = 0;          // pin levels of the main port (PORTB or GPIO)
    uint8_t output = 0;         // latch of the main port
};

}  // namespace zepa::sim
