/*
 * Builds and owns the port access objects of a running program and hands out pointers to them. The
 * driver endpoint and the installer are set up from the system directory, and Backends bundles
 * pointers to all four with the chosen mode.
 */
#include "core/hw/SystemPortAccess.h"

#include "core/hw/PelmioDriver.h"

#include <cstdlib>
#include <cstring>

namespace zepa {

// Only the exact, case-sensitive value "direct" selects direct mode; unset or any other text gives
// Driver.
PortAccessMode PortAccessModeFromEnvironment()
{
    const char* value = std::getenv(kPortAccessVariable);
    return value && std::strcmp(value, "direct") == 0 ? PortAccessMode::Direct : PortAccessMode::Driver;
}

// Without a system directory the driver endpoint is given an empty path, while the installer gets
// the empty optional as it is.
SystemPortAccess::SystemPortAccess(std::optional<std::string> systemDirectory)
    : driver_(systemDirectory ? pelmio::PathsUnder(*systemDirectory).endpoint : std::string()),
      installer_(std::move(systemDirectory))
{
}

// The pointers refer to this object's members, so the returned bundle is valid only while this
// SystemPortAccess lives and stays in place.
PortAccessBackends SystemPortAccess::Backends(PortAccessMode mode, const std::string& applicationDirectory)
{
    PortAccessBackends backends;
    backends.mode = mode;
    backends.driver = &driver_;
    backends.installer = &installer_;
    backends.direct = &direct_;
    backends.ppdev = &ppdev_;
    backends.applicationDirectory = applicationDirectory;
    return backends;
}

}  // namespace zepa
