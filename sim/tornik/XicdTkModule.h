#pragma once
// The XICD-TK module as the TORNIK programmer's FPGA design runs it: the registers and lines that
// the programmer's commands write, the status, input and event bytes it reads, the read buffer,
// the run control of the in-circuit target through the chip's debug logic and the debug executive,
// and the serial programming engine. docs/equipment.md is the reference for the numbers.

#include "sim/tornik/ExecutiveLink.h"
#include "sim/tornik/IcdTarget.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zepa::sim {

class XicdTkModule {
public:
    XicdTkModule(IcdTarget& target, ExecutiveLink::Timing timing);

    // The module's logic back to its initial state (FPGA restart): lines low, registers cleared.
    void Restart();

    // A write command (16, 17, 18, 19, 28) with its argument.
    void Write(uint8_t command, uint8_t argument);
    // A read command (20-23); 0xFF for others.
    uint8_t Read(uint8_t command);

    // Lets `cycles` target instruction cycles pass: the program runs, a breakpoint or a pending
    // halt takes the target into the debugger, a target leaving reset is caught at its reset vector.
    void Advance(uint64_t cycles);

    // Target cycles the module spent working for the PC since the last call (its busy time).
    uint64_t TakeWorkCycles();

    // A short circuit on the module's outputs: switching on the programming voltage or the
    // programming drivers trips the overcurrent protection.
    void SetShortCircuit(bool on) { shortCircuit_ = on; }

    uint8_t Status() const;
    bool Line(uint8_t line) const { return lines_[line & 0x0F]; }
    bool InDebug() const { return inDebug_; }
    uint16_t BreakpointAddress() const;

private:
    void SetLine(uint8_t line, bool level);
    void TripOvercurrent();
    void Control(uint8_t code);
    void IcspCommand(uint8_t argument);
    void Function(uint8_t value);
    void Halt();
    void Go();
    void ServePendingHalt(uint64_t cycles);
    // Checks what the target did on its own (reset, power) and catches it at its reset vector.
    void Sync();
    void EnterDebug(uint8_t event);
    void ReadContext();
    void WriteContext();
    uint8_t ReadCell(uint16_t cell);
    void WriteCell(uint16_t cell, uint8_t value);
    uint8_t ReadRegister(uint16_t address);
    void Capture();
    void DropDebug();
    bool Connected() const { return lines_[1]; }

    IcdTarget& target_;
    ExecutiveLink link_;

    std::array<bool, 16> lines_{};
    bool shortCircuit_ = false;
    bool overcurrent_ = false;
    uint16_t latch_ = 0;      // data latch: the last two bytes written, the later one low
    uint8_t function_ = 0;
    bool go_ = false;         // after a reset the target runs (true) or halts at its reset vector
    uint8_t event_ = 0;
    std::vector<uint8_t> buffer_;
    std::size_t bufferPos_ = 0;

    bool inDebug_ = false;    // halted and the executive answered
    bool haltPending_ = false;
    uint8_t pendingEvent_ = 0;
    uint32_t seenStarts_ = 0;
    // The halted program's context as the executive saved it.
    uint8_t w_ = 0, status_ = 0, pclath_ = 0, fsr_ = 0;
    std::vector<uint8_t> snapshot_;  // last capture while halted; empty when stale
    uint64_t workCycles_ = 0;
};

}  // namespace zepa::sim
