#pragma once
// The module's side of the byte link to the debug executive in the target: RB6 is the clock the
// module drives, RB7 the data line. Bytes go most significant bit first; the receiver takes a bit
// while the clock is high, the sender changes the data line only while it is low. The module
// clocks at a fixed rate counted in the target's instruction cycles and leaves a gap before each
// byte for the executive to get ready; the executive must keep up with that rate.

#include "sim/tornik/IcdTarget.h"

#include <cstdint>

namespace zepa::sim {

// Commands of the debug executive.
namespace ExecutiveCommand {
constexpr uint8_t Hello = 0x01;       // -> 0x5A, version
constexpr uint8_t ReadReg = 0x10;     // IRP, address -> value
constexpr uint8_t WriteReg = 0x11;    // IRP, address, value
constexpr uint8_t ReadContext = 0x12; // -> W, STATUS, PCLATH, FSR
constexpr uint8_t WriteContext = 0x13;
constexpr uint8_t ReadFlash = 0x14;   // address high, low -> word high, low
constexpr uint8_t ReadEeprom = 0x15;  // address -> value
constexpr uint8_t WriteEeprom = 0x16; // address, value
constexpr uint8_t Resume = 0x1F;
constexpr uint8_t HelloReply = 0x5A;
}  // namespace ExecutiveCommand

class ExecutiveLink {
public:
    struct Timing {
        uint32_t halfBitCycles = 16;  // each clock phase (the executive needs 8)
        uint32_t gapCycles = 64;      // before every byte (the executive needs 24)
    };

    ExecutiveLink(IcdTarget& target, Timing timing) : target_(target), timing_(timing) {}

    // Takes RB6/RB7 (clock low, data released) or lets go of them.
    void Attach();
    void Detach();

    void Send(uint8_t byte);
    // Sends the last byte of a command after which the executive leaves: the clock is lowered
    // after the last bit and the target is not run further.
    void SendFinal(uint8_t byte);
    uint8_t Receive();
    // Lets the executive work without link traffic (an EEPROM write it waits for).
    void Idle(uint64_t cycles);

    // Target cycles spent on link traffic since the last call.
    uint64_t TakeCycles();

private:
    static constexpr int kClockBit = 6;
    static constexpr int kDataBit = 7;

    void Run(uint64_t cycles);
    void Clock(bool high);
    void SendBits(uint8_t byte, bool final);

    IcdTarget& target_;
    Timing timing_;
    uint64_t cycles_ = 0;
};

}  // namespace zepa::sim
