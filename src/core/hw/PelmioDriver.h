#pragma once
// The port driver PELMIo as the program binds it: its names, where it lives under the system
// directory, and the four I/O-control requests it answers. On Linux the driver is a small service
// program of ours (built as "pelmio.sys") reached through a local socket; the names and the request
// codes are those every PELMIo driver accepts.

#include <cstdint>
#include <string>

namespace zepa::pelmio {

inline constexpr const char* kServiceName = "PELMIo";
inline constexpr const char* kDisplayName = "PELMIo";
inline constexpr const char* kDeviceName = "PELMIo";
inline constexpr const char* kFileName = "pelmio.sys";
inline constexpr const char* kDriversFolder = "Drivers";
inline constexpr const char* kDevicesFolder = "Devices";

// Lowest driver version the program uses as it is; an older one is replaced.
constexpr uint16_t kMinimumVersion = 0x0104;
// Version our service reports.
constexpr uint16_t kServiceVersion = 0x0104;

// I/O-control codes: device type 0xA23E, buffered transfer, any access, function in bits 2-13.
constexpr uint32_t kDeviceType = 0xA23E;
constexpr uint32_t CtlCode(uint32_t function) { return (kDeviceType << 16) | (function << 2); }

enum class IoControl : uint32_t {
    GetVersion = CtlCode(1),  // in: none           out: 2 bytes, version little-endian
    ReadPort = CtlCode(2),    // in: port (LE16)    out: 1 byte
    WritePort = CtlCode(3),   // in: port (LE16), value
    Batch = CtlCode(4),       // in: batch request  out: one byte per read entry
    // Ours: asks for the port span of an address without touching it; refused like a read would be.
    ClaimPort = CtlCode(5),   // in: port (LE16)    out: none (on refusal, the holding process, LE32)
    // Ours: a frame request (see PortIo.h), several whole frames with their handshakes in one request.
    FrameBatch = CtlCode(6),  // in: frame request  out: one byte per read and wait entry carried out
};

static_assert(static_cast<uint32_t>(IoControl::GetVersion) == 0xA23E0004);
static_assert(static_cast<uint32_t>(IoControl::Batch) == 0xA23E0010);

// Where the driver lives under a system directory (given with trailing "/").
struct DriverPaths {
    std::string driverFile;  // <system>/Drivers/pelmio.sys
    std::string endpoint;    // <system>/Devices/PELMIo, the socket the service listens on
};
DriverPaths PathsUnder(const std::string& systemDirectory);

}  // namespace zepa::pelmio
