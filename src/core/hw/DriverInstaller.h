#pragma once
// Installing and removing the port driver, as the hardware access start-up and the console installer
// use it. A failing sequence keeps the system error code of the step that failed.

#include <cstdint>
#include <string>

namespace zepa {

class DriverInstaller {
public:
    virtual ~DriverInstaller() = default;

    // Whether this user may install drivers.
    virtual bool IsAdministrator() = 0;
    // Copies the driver file from sourceDirectory (with trailing "/"; empty for the current directory)
    // into the system's driver folder, registers the service for automatic start and starts it.
    virtual bool InstallDriver(const std::string& sourceDirectory) = 0;
    // Stops and unregisters the service and deletes its file; a service that is not registered counts
    // as removed.
    virtual bool RemoveDriver() = 0;
    // System error code of the last failed step (see SystemError).
    virtual uint32_t LastError() const = 0;
};

}  // namespace zepa
