#pragma once
// The port access the PELMIo service works on: the real ports with direct port instructions, or
// virtual parallel ports (only when the simulated equipment is built).

#include "core/platform/PortIo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zepa::pelmio {

inline constexpr const char* kBackendVariable = "PELMIO_BACKEND";        // "direct" or "virtual"
inline constexpr const char* kVirtualPortsVariable = "PELMIO_VIRTUAL_PORTS";  // "0x378,0x278"
inline constexpr uint16_t kDefaultVirtualPort = 0x378;

struct BackendOptions {
    std::string kind = "direct";
    std::vector<uint16_t> virtualPorts;  // bases of the virtual ports; kDefaultVirtualPort when empty
};

// Adds the bases of a comma-separated list; false when an entry is not a valid parallel-port base.
bool ParsePortList(const std::string& text, std::vector<uint16_t>& bases);

// nullptr, with the reason in `error`, when the backend cannot be made.
std::unique_ptr<PortIo> MakeBackend(const BackendOptions& options, std::string& error);

}  // namespace zepa::pelmio
