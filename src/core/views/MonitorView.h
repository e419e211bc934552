#pragma once
// The rows of the monitor window: the eight values the in-circuit debugger reports, each with its
// name from the project and as hex, decimal, binary and character.
//
// The debugger reads the halted chip's register file; the program under test reports its eight values
// by keeping them in registers 0x78..0x7F, the top of the 16F87x's common RAM, which every bank reaches
// and the debug executive leaves alone.

#include <array>
#include <cstdint>
#include <string>

namespace zepa {

constexpr int kMonitorValues = 8;
constexpr uint16_t kMonitorFirstRegister = 0x78;

namespace MonitorText {
inline constexpr const char* kCaption = "Monitor";
inline constexpr std::array<const char*, 5> kColumns = {"Name", "Hex", "Dec", "Bin", "Ch"};
}  // namespace MonitorText

struct MonitorRow {
    std::string label;  // "0".."7"
    std::string name;
    std::string hex;        // two digits
    std::string decimal;
    std::string binary;     // eight digits, most significant first
    std::string character;  // the value as a character; a blank below 32
    bool operator==(const MonitorRow&) const = default;
};

using MonitorNames = std::array<std::string, kMonitorValues>;
using MonitorValues = std::array<uint8_t, kMonitorValues>;

MonitorRow MonitorRowOf(int index, const std::string& name, uint8_t value);
std::array<MonitorRow, kMonitorValues> MonitorRows(const MonitorNames& names, const MonitorValues& values);

}  // namespace zepa
