// libftd2xx.so of the simulated machine: the D2XX library's 63 entry points over simulated VXUSB
// units. Which devices are attached comes from the environment (SimVxUsbList.h); it is looked at
// again whenever the program counts the devices, so units can be plugged in and out while it runs.
// The units run on the steady clock.

#include "core/platform/Clock.h"
#include "sim/ftd2xx/SimFtd2xx.h"
#include "sim/ftd2xx/SimVxUsbList.h"

namespace {

// The library's state lives as long as the library is loaded, as the real library's does.
zepa::sim::SimFtd2xx* CurrentLibrary(bool enumerate)
{
    static zepa::SteadyClock clock;
    static zepa::sim::SimFtd2xx library(clock);
    if (enumerate) library.Attach(zepa::sim::SimVxUsbListFromEnvironment());
    return &library;
}

}  // namespace

#define ZEPA_FT_ENTRY extern "C" __attribute__((visibility("default")))
#include "sim/ftd2xx/Ftd2xxEntryPoints.inc"
#undef ZEPA_FT_ENTRY
