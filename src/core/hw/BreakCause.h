#pragma once
// Why the emulator stopped: its break cause byte (status register 2). A break reported with no cause
// bit is a code break.

#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

namespace BreakCauseBit {
constexpr uint8_t RegisterRead = 0x01;
constexpr uint8_t RegisterWrite = 0x02;
constexpr uint8_t RegisterValue = 0x04;  // register write, value & mask
constexpr uint8_t External = 0x08;
constexpr uint8_t Timer0 = 0x10;
constexpr uint8_t Stack = 0x20;
constexpr uint8_t Watchdog = 0x40;
constexpr uint8_t Trace = 0x80;          // trace memory overflow
}  // namespace BreakCauseBit

constexpr bool IsCodeBreak(uint8_t cause) { return cause == 0; }

// The console lines naming the causes, in the order the break report gives them (" -> CODE" alone for
// a code break).
std::vector<std::string> BreakCauseLines(uint8_t cause);

}  // namespace zepa
