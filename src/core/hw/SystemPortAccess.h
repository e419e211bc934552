#pragma once
// The real port access of a running program: the kernel's ppdev devices, the PELMIo driver service
// under the system directory, its installer, and direct port instructions. A session keeps one and hands Backends() to its
// HwLptAccess.

#include "core/hw/DirectPortIo.h"
#include "core/hw/HwLptAccess.h"
#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioInstaller.h"

#include <optional>
#include <string>

namespace zepa {

// Direct mode is chosen with ZEPA_PORT_ACCESS=direct; the driver is used otherwise.
inline constexpr const char* kPortAccessVariable = "ZEPA_PORT_ACCESS";
PortAccessMode PortAccessModeFromEnvironment();

class SystemPortAccess {
public:
    // systemDirectory as SystemDirectory() gives it (std::nullopt when it could not be found).
    explicit SystemPortAccess(std::optional<std::string> systemDirectory);

    PortAccessBackends Backends(PortAccessMode mode, const std::string& applicationDirectory);

private:
    pelmio::PelmioEndpoint driver_;
    PelmioInstaller installer_;
    DirectPortIo direct_;
    PpdevAccess ppdev_;
};

}  // namespace zepa
