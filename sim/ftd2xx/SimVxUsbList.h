#pragma once
// Which simulated FTDI devices are attached, as a text: the environment variable ZEPA_SIM_VXUSB of
// the simulated libftd2xx.so holds it, e.g. "a6010001,a6010002" for two VXUSB units.
//
//   list   = entry { "," entry }          spaces around entries are ignored; empty entries too
//   entry  = serial { ":" flag }          serial: 1-15 characters, no ",", ":" or space
//   flag   = "off"                        the VX Beta behind the unit is switched off
//          | "locked"                     another program holds the device open
//          | "id=" 8 hex digits           another FTDI device (vendor id, product id), not a VXUSB
//
// Entries that do not follow this are left out. Without the variable one VXUSB "a6010001" is attached.

#include "sim/ftd2xx/SimFtd2xx.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zepa::sim {

constexpr const char* kSimVxUsbVariable = "ZEPA_SIM_VXUSB";
constexpr const char* kSimVxUsbDefaultList = "a6010001";

std::optional<SimFtdiDeviceSpec> ParseSimFtdiDevice(std::string_view entry);
std::vector<SimFtdiDeviceSpec> ParseSimVxUsbList(std::string_view text);

// The list the environment gives (the default list when the variable is not set).
std::vector<SimFtdiDeviceSpec> SimVxUsbListFromEnvironment();

}  // namespace zepa::sim
