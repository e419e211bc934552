#pragma once
// The TORNIK programmer's byte protocol and the XICD-TK module's registers, lines and status bits,
// as the programmer understands them. The PC side (the in-circuit debugger driver) speaks the same
// numbers; docs/equipment.md describes them for both sides.

#include <cstdint>

namespace zepa::sim {

// Parallel-port lines of the TORNIK link.
namespace TornikPort {
constexpr uint8_t DataBitInverted = 0x01;  // data line 0: the inverted bit sent to the programmer
constexpr uint8_t Clock = 0x02;            // data line 1: a bit is taken at the rising edge
constexpr uint8_t LinkEnable = 0x04;       // data line 2: 0 holds the programmer's link in reset
constexpr uint8_t ReplyBitInverted = 0x20; // status bit 5: 0 when the programmer returns a 1 bit
constexpr uint8_t Busy = 0x40;             // status bit 6: 1 while the programmer cannot take a bit
constexpr uint8_t UnusedHigh = 0x1F;       // status bits 0-4 read 1, bit 7 reads 0
}  // namespace TornikPort

// Command bytes. A command that returns data is followed by an exchange of 0 whose reply is the
// data; a command with an argument is followed by the argument's exchange.
namespace TornikCommand {
constexpr uint8_t Nop = 0;
constexpr uint8_t Identify = 1;       // replies 0x33, 0xC0, 0xAA on the next three exchanges
constexpr uint8_t FpgaInit = 4;       // clears the FPGA, then its status (INIT high, DONE low)
constexpr uint8_t FpgaConfigure = 5;  // then exactly kTornikConfigBytes bytes, then ConfigureEnd
constexpr uint8_t FpgaStatus = 8;
constexpr uint8_t IcspCommand = 16;   // argument: serial programming command (bits 0-5)
constexpr uint8_t DataLatch = 17;     // argument: next byte of the two-byte data latch
constexpr uint8_t Control = 18;       // argument: debug action (TornikControl)
constexpr uint8_t Line = 19;          // argument: line number in bits 4-7, level in bit 0
constexpr uint8_t ReadBuffer = 20;    // data: next byte of the module's read buffer
constexpr uint8_t ReadEvent = 21;     // data: why the target last stopped (TornikEvent)
constexpr uint8_t ReadInputs = 22;    // data: module input lines (bit 0: loop-back of line 3)
constexpr uint8_t ReadStatus = 23;    // data: module status byte (TornikStatus)
constexpr uint8_t Function = 28;      // argument: function register
constexpr uint8_t ConfigureEnd = 255;
}  // namespace TornikCommand

// The reply of an exchange when the programmer has nothing to return, and the identification.
constexpr uint8_t kTornikIdleReply = 0xC0;
constexpr uint8_t kTornikIdent[3] = {0x33, 0xC0, 0xAA};

// FPGA status byte (commands 4 and 8).
namespace TornikFpga {
constexpr uint8_t Init = 0x10;  // ready for configuration data (low after a refused design)
constexpr uint8_t Done = 0x20;  // a valid design runs
}  // namespace TornikFpga

// Module status byte (command 23).
namespace TornikStatus {
constexpr uint8_t Power = 0x01;        // target supply present
constexpr uint8_t McLrHigh = 0x02;     // -MCLR at the run level: not in reset, not programming
constexpr uint8_t InDebug = 0x04;      // halted in the debug executive, which answers the module
constexpr uint8_t Running = 0x08;      // the target executes code outside the debugger's control
constexpr uint8_t Overcurrent = 0x10;  // latched; the module switched its drivers off
constexpr uint8_t ResetFlag = 0x20;    // the application reset the target (supply, -MCLR)
constexpr uint8_t Programming = 0x40;  // the target is in serial programming mode
}  // namespace TornikStatus

// Module lines (command 19, argument = line << 4 | level).
namespace TornikLine {
constexpr uint8_t Led = 0x0;              // the "target connected" lamp
constexpr uint8_t Connect = 0x1;          // 1 connects the module to the target's debug lines
constexpr uint8_t Restart = 0x2;          // 1 holds the module logic in its initial state
constexpr uint8_t Loopback = 0x3;         // read back as bit 0 of ReadInputs (presence test)
constexpr uint8_t HoldReset = 0x5;        // 1 pulls the target's -MCLR low
constexpr uint8_t Vpp = 0x6;              // 1 raises -MCLR to the programming voltage
constexpr uint8_t Halt = 0x7;             // every write of 1 asks the target to halt
constexpr uint8_t IcspDrivers = 0x8;      // 1 gives RB6/RB7 to the serial programming engine
constexpr uint8_t ClearOvercurrent = 0x9; // every write of 1 clears the overcurrent latch
constexpr uint8_t ClearResetFlag = 0xB;   // every write of 1 clears the reset flag
}  // namespace TornikLine

// Control register actions (command 18) while the target is halted in the debug executive.
// Cells are numbered as the program's data image: 0x000-0x1FF registers, 0x200 W, 0x300 + n EEPROM.
namespace TornikControl {
constexpr uint8_t Stop = 0x00;       // after a reset the target halts at the reset vector
constexpr uint8_t Go = 0x10;         // resume (run or single step, see the function register)
constexpr uint8_t ReadCell = 0x20;   // | cell bits 8-11; cell bits 0-7 from the data latch
constexpr uint8_t WriteCell = 0x40;  // | cell bits 8-11; latch: value (first byte), cell bits 0-7
constexpr uint8_t Capture = 0x80;    // the whole debug state into the read buffer
constexpr uint8_t CellHighMask = 0x0F;
}  // namespace TornikControl

// Function register (command 28): the breakpoint and step control of the target's debug logic.
namespace TornikFunction {
constexpr uint8_t BreakHighMask = 0x1F;  // breakpoint address bits 8-12 (bits 0-7: the data latch)
constexpr uint8_t SingleStep = 0x20;     // Go executes one instruction
constexpr uint8_t ProgrammingPulse = 0x04;  // in programming mode: times and ends a cycle
}  // namespace TornikFunction

// Why the target last stopped (command 21).
namespace TornikEvent {
constexpr uint8_t None = 0;
constexpr uint8_t HaltRequest = 1;
constexpr uint8_t Breakpoint = 2;
constexpr uint8_t SingleStep = 3;
constexpr uint8_t ResetVector = 4;
constexpr uint8_t NoExecutive = 0x80;  // the target took the debug vector but nothing answered
}  // namespace TornikEvent

// Debug-state capture layout in the read buffer: PC high, PC low, W, the 512 register cells, then
// every EEPROM byte of the target.
namespace TornikCapture {
constexpr int PcHigh = 0;
constexpr int PcLow = 1;
constexpr int W = 2;
constexpr int Registers = 3;
constexpr int RegisterCount = 512;
constexpr int Eeprom = Registers + RegisterCount;
}  // namespace TornikCapture

// Data image cells beyond the registers.
namespace TornikCell {
constexpr uint16_t RegisterEnd = 0x200;
constexpr uint16_t W = 0x200;
constexpr uint16_t EepromBase = 0x300;
}  // namespace TornikCell

}  // namespace zepa::sim
