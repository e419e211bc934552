#pragma once
// The FPGA design of the TORNIK programmer that runs the XICD-TK module, and the HWX file that
// carries it: an identification text ended by the byte 0x7F, then exactly kTornikConfigBytes
// configuration bytes. The bytes are our own format: "ZTKC", a format byte, a filler standing in
// for the bit stream and a CRC-32 over everything before it, so that the FPGA refuses data that
// was cut, reordered or changed.

#include <cstdint>
#include <span>
#include <vector>

namespace zepa::sim {

constexpr uint32_t kTornikConfigBytes = 5302;
constexpr const char* kTornikHwxName = "XICD-TK.HWX";
constexpr const char* kTornikHwxTitle = "XICD-TK in-circuit debugger for TORNIK, FPGA design 1.0 (ZEPA simulation)";

// The configuration bytes, exactly kTornikConfigBytes of them.
std::vector<uint8_t> MakeTornikConfiguration();

// The whole HWX file: identification text, 0x7F, configuration bytes.
std::vector<uint8_t> MakeTornikHwxFile();

// Whether a complete configuration stream is the XICD-TK design.
bool CheckTornikConfiguration(std::span<const uint8_t> data);

}  // namespace zepa::sim
