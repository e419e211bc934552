#pragma once
// The numbers of the TORNIK byte link and of the XICD-TK module behind it: port lines, command bytes,
// module lines, status bits, control actions, the function register and the PIC serial programming
// commands the module passes on. docs/equipment.md describes the module's side of them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zepa {

// Parallel-port lines of the link.
namespace TkPort {
constexpr uint8_t StatusOffset = 1;
constexpr uint8_t DataInverted = 0x01;   // data bit 0: the bit sent, inverted
constexpr uint8_t Clock = 0x02;          // data bit 1: low pulse clocks a bit
constexpr uint8_t LinkEnable = 0x04;     // data bit 2: 0 holds the programmer's link in reset
constexpr uint8_t ReplyInverted = 0x20;  // status bit 5: the returned bit, inverted
constexpr uint8_t Busy = 0x40;           // status bit 6: the programmer cannot take a bit
// Data values of one bit: idle, clock low, idle.
constexpr uint8_t OneHigh = 0x06, OneLow = 0x04;
constexpr uint8_t ZeroHigh = 0x07, ZeroLow = 0x05;
// Link reset: the link held, then released.
constexpr uint8_t LinkHeld = 0x03;
constexpr uint8_t LinkReleased = 0x07;
}  // namespace TkPort

// Command bytes. A command that returns data is followed by an exchange of Collect, whose reply is
// the data; a command with an argument is followed by the argument's exchange.
namespace TkCommand {
constexpr uint8_t Collect = 0;
constexpr uint8_t Identify = 1;
constexpr uint8_t FpgaInit = 4;
constexpr uint8_t FpgaConfigure = 5;
constexpr uint8_t FpgaStatus = 8;
constexpr uint8_t Icsp = 16;       // argument: serial programming command
constexpr uint8_t DataLatch = 17;  // argument: data byte
constexpr uint8_t Control = 18;    // argument: control action
constexpr uint8_t Line = 19;       // argument: line number << 4 | level
constexpr uint8_t ReadBuffer = 20;
constexpr uint8_t ReadEvent = 21;
constexpr uint8_t ReadInputs = 22;
constexpr uint8_t ReadStatus = 23;
constexpr uint8_t Function = 28;   // argument: function register
constexpr uint8_t ConfigureEnd = 255;
}  // namespace TkCommand

// The replies of the identification: command 1, then three exchanges of 0.
constexpr std::array<uint8_t, 4> kTornikIdentification = {0xC0, 0x33, 0xC0, 0xAA};

// FPGA status byte (commands 4 and 8).
namespace TkFpga {
constexpr uint8_t InitMask = 0x30;
constexpr uint8_t InitReady = 0x10;  // bits 4-5 = 01: ready for configuration data
constexpr uint8_t Configured = 0x20;
}  // namespace TkFpga

// Arguments of the line command: the line in the high nibble, the level in bit 0.
namespace TkLine {
constexpr uint8_t Connect = 0x11;
constexpr uint8_t RestartOn = 0x21, RestartOff = 0x20;
constexpr uint8_t LoopbackOn = 0x31, LoopbackOff = 0x30;
constexpr uint8_t HoldResetOn = 0x51, HoldResetOff = 0x50;
constexpr uint8_t VppOn = 0x61, VppOff = 0x60;
constexpr uint8_t HaltRequest = 0x71;
constexpr uint8_t IcspOn = 0x81, IcspOff = 0x80;
constexpr uint8_t ClearOvercurrentOn = 0x91, ClearOvercurrentOff = 0x90;
constexpr uint8_t ClearResetFlagOn = 0xB1, ClearResetFlagOff = 0xB0;
constexpr uint8_t LoopbackInput = 0x01;  // bit of the module inputs (command 22)
}  // namespace TkLine

// Module status byte (command 23).
namespace TkStatus {
constexpr uint8_t Power = 0x01;
constexpr uint8_t McLrHigh = 0x02;
constexpr uint8_t InDebug = 0x04;
constexpr uint8_t Running = 0x08;
constexpr uint8_t Overcurrent = 0x10;
constexpr uint8_t ResetFlag = 0x20;
constexpr uint8_t Programming = 0x40;
}  // namespace TkStatus

// Control actions (command 18).
namespace TkControl {
constexpr uint8_t Stop = 0x00;
constexpr uint8_t Go = 0x10;
constexpr uint8_t WriteCell = 0x40;  // | cell bits 8-11
constexpr uint8_t Capture = 0x80;
constexpr uint8_t CellHighMask = 0x0F;
}  // namespace TkControl

// Function register (command 28).
namespace TkFunction {
constexpr uint8_t AddressHighMask = 0x1F;  // halt address bits 8-12
constexpr uint8_t SingleStep = 0x20;
constexpr uint8_t KeptBits = 0xC0;
constexpr uint8_t ProgrammingPulse = 0x04;
}  // namespace TkFunction

// Serial programming commands as the driver sends them (command 16).
namespace TkIcsp {
constexpr uint8_t LoadConfiguration = 0x80;
constexpr uint8_t BulkEraseSetup1 = 0x81;
constexpr uint8_t LoadProgram = 0x82;
constexpr uint8_t LoadData = 0x83;
constexpr uint8_t ReadProgram = 0x84;
constexpr uint8_t ReadData = 0x85;
constexpr uint8_t IncrementAddress = 6;
constexpr uint8_t BulkEraseSetup2 = 0x87;
constexpr uint8_t BeginEraseProgramming = 0x88;
constexpr uint8_t BeginProgrammingOnly = 24;
}  // namespace TkIcsp

// The debug-state capture in the module's read buffer: PC high, PC low, W, the 512 register cells,
// then the target's EEPROM bytes.
namespace TkCapture {
constexpr std::size_t PcHigh = 0;
constexpr std::size_t PcLow = 1;
constexpr std::size_t W = 2;
constexpr std::size_t Registers = 3;
constexpr std::size_t RegisterCount = 512;
constexpr std::size_t Eeprom = Registers + RegisterCount;
}  // namespace TkCapture

}  // namespace zepa
