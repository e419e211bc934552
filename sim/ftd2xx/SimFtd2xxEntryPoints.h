#pragma once
// The simulated D2XX library inside the program's own process: the same 63 entry points as
// libftd2xx.so, for a binding that takes them without loading a library.
//
// The D2XX functions carry no context of their own (FT_ListDevices and FT_Open name no library
// object), so, as with the real library, there is one per process: the SimFtd2xx installed with
// SimFtd2xxInstall answers them. With none installed no device is attached.

#include "core/hw/Ftd2xxNames.h"
#include "core/hw/HwFtd2xxEx.h"
#include "sim/ftd2xx/SimFtd2xx.h"

#include <array>

namespace zepa::sim {

// Makes `library` the one the in-process entry points reach, for the lifetime of this object.
// Installations nest: the previous one comes back when this one ends.
class SimFtd2xxInstall {
public:
    explicit SimFtd2xxInstall(SimFtd2xx& library);
    ~SimFtd2xxInstall();
    SimFtd2xxInstall(const SimFtd2xxInstall&) = delete;
    SimFtd2xxInstall& operator=(const SimFtd2xxInstall&) = delete;

private:
    SimFtd2xx* previous_;
};

SimFtd2xx* InstalledSimFtd2xx();

using Ftd2xxEntryTable = std::array<void*, zepa::ftd2xx::kEntryPoints.size()>;

// Every entry point, in the order of ftd2xx::kEntryPoints.
const Ftd2xxEntryTable& SimFtd2xxEntryPoints();

// The functions the program calls, from the same table.
zepa::Ftd2xxFunctions SimFtd2xxFunctions();

}  // namespace zepa::sim
