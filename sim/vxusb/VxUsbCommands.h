#pragma once
// The command bytes the VXUSB firmware takes from the host, and its fixed answers.
//
// Frame bits go out one per byte (0x08 | bit) or packed two, three or four to a byte, least
// significant first. Reads (0x10..0x1F) and the status byte of a RdDebug (0x07) collect answers that
// go to the host at the end of the request (0x0D); the connection and FPGA commands answer at once.

#include <cstdint>

namespace zepa::sim::VxUsbCommand {

constexpr uint8_t LinkReset = 0x00;      // answers 0; drops a request in progress
constexpr uint8_t Echo = 0x01;           // answers 1
constexpr uint8_t Identify = 0x02;       // answers the unit id (kVxUsbUnitId)
constexpr uint8_t BoxState = 0x03;       // answers VxUsbBoxState
constexpr uint8_t FpgaRecovery = 0x04;   // holds the FPGA's program line (data 0x08)
constexpr uint8_t FpgaInit = 0x05;       // answers 0 OK, 1 failed at -PROG=0, 2 failed at -PROG=1
constexpr uint8_t DebugBegin = 0x06;     // first part of the RdDebug handshake
constexpr uint8_t DebugEnd = 0x07;       // second part: queues 0 (answered) or 1 (time-out)
constexpr uint8_t Bit0 = 0x08;
constexpr uint8_t Bit1 = 0x09;
constexpr uint8_t Latch = 0x0A;
constexpr uint8_t Handshake = 0x0B;
constexpr uint8_t EndOfRequest = 0x0D;
constexpr uint8_t Configure = 0x0E;      // the FPGA configuration bytes follow, raw
constexpr uint8_t ReadBase = 0x0F;       // 0x0F + n (n = 1..16): read n result bits, answer 2 bytes
constexpr uint8_t Pack2 = 0x20;          // 0x20 + 2 bits
constexpr uint8_t Pack3 = 0x30;          // 0x30 + 3 bits
constexpr uint8_t Pack4 = 0x40;          // 0x40 + 4 bits
constexpr uint8_t TraceRead = 0x51;      // tail 1, 0, 0 and latch after a 10-bit trace address
constexpr uint8_t ProgramWrite = 0x54;   // tail 0, 0, 1 and latch after word and address
constexpr uint8_t TraceWrite = 0x55;     // the same with flag 1
constexpr uint8_t FastRdDebug = 0x5B;    // tail 1, 1, 0 and handshake after a 10-bit debug address

constexpr int kMaxReadBits = 16;

}  // namespace zepa::sim::VxUsbCommand

namespace zepa::sim {

// The answer to Identify: a VXUSB base unit.
constexpr uint8_t kVxUsbUnitId = 0x10;

// The answer to BoxState.
namespace VxUsbBoxState {
constexpr uint8_t Waiting = 0;     // a VX Beta answers; its FPGA holds no design yet
constexpr uint8_t NoBox = 1;       // nothing loops the presence line back: no VX Beta (or it is off)
constexpr uint8_t Configured = 2;  // the last configuration stream started a design, still running
}  // namespace VxUsbBoxState

}  // namespace zepa::sim
