/*
 * Builds the driver's two locations from a system directory: the program file under Drivers and
 * the socket endpoint under Devices.
 */
#include "core/hw/PelmioDriver.h"

#include "core/platform/Paths.h"

namespace zepa::pelmio {

DriverPaths PathsUnder(const std::string& systemDirectory)
{
    DriverPaths paths;
    paths.driverFile = JoinPath(JoinPath(systemDirectory, kDriversFolder), kFileName);
    paths.endpoint = JoinPath(JoinPath(systemDirectory, kDevicesFolder), kDeviceName);
    return paths;
}

}  // namespace zepa::pelmio
