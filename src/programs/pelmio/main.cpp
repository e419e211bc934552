// pelmio.sys: the PELMIo port driver service. It serves the driver's I/O-control requests on the
// endpoint under the system directory until it is asked to stop (SIGTERM, SIGINT or SIGHUP).
//
//   pelmio.sys [--system-dir DIR] [--ready-fd N] [--backend direct|virtual] [--virtual-port BASE]...
//
// The service registry starts it with --system-dir and --ready-fd; the backend then comes from
// PELMIO_BACKEND and PELMIO_VIRTUAL_PORTS in the environment it inherits. The group whose members may
// use it and the user port bases it serves besides the standard ones come from its service record.

#include "ServiceBackend.h"

#include "core/hw/PelmioDevice.h"
#include "core/hw/PelmioDriver.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/PelmioPorts.h"
#include "core/hw/PelmioServer.h"
#include "core/hw/ServiceRegistry.h"
#include "core/hw/ServiceInstance.h"
#include "core/hw/SystemDirectory.h"
#include "core/hw/UniqueFd.h"
#include "core/platform/Clock.h"
#include "core/platform/Paths.h"

#include <signal.h>
#include <sys/signalfd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using namespace zepa;

struct Options {
    std::optional<std::string> systemDirectory;
    int readyFd = -1;
    pelmio::BackendOptions backend;
};

int Fail(const std::string& text)
{
    std::fprintf(stderr, "pelmio.sys: %s\n", text.c_str());
    return 1;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
    if (const char* kind = std::getenv(pelmio::kBackendVariable); kind && *kind) options.backend.kind = kind;
    if (const char* ports = std::getenv(pelmio::kVirtualPortsVariable);
        ports && !pelmio::ParsePortList(ports, options.backend.virtualPorts)) {
        error = std::string("bad ") + pelmio::kVirtualPortsVariable;
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            error = "missing value for " + option;
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--system-dir") {
            options.systemDirectory = WithTrailingSlash(value);
        } else if (option == "--ready-fd") {
            options.readyFd = std::atoi(value.c_str());
        } else if (option == "--backend") {
            options.backend.kind = value;
        } else if (option == "--virtual-port") {
            if (!pelmio::ParsePortList(value, options.backend.virtualPorts)) {
                error = "bad port base " + value;
                return false;
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    if (!options.systemDirectory) options.systemDirectory = SystemDirectory();
    if (!options.systemDirectory) {
        error = std::string(kSystemDirectoryVariable) + " is not an absolute path";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) return Fail(error);

    // Stop requests arrive as a readable descriptor, so the serving loop has one place to wait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    if (::sigprocmask(SIG_BLOCK, &stopSignals, nullptr) != 0) return Fail("cannot block stop signals");
    UniqueFd stop(::signalfd(-1, &stopSignals, SFD_CLOEXEC));
    if (!stop.Valid()) return Fail("cannot watch stop signals");

    ServiceInstance instance;
    if (!instance.Acquire(*options.systemDirectory, pelmio::kServiceName)) {
        return Fail("the service runs already or its lock cannot be made");
    }
    std::unique_ptr<PortIo> port = pelmio::MakeBackend(options.backend, error);
    if (!port) return Fail(error);

    const ServiceRegistry registry(*options.systemDirectory);
    pelmio::PelmioPorts ports;
    std::vector<uint16_t> userBases;
    if (!pelmio::ParsePortBases(registry.Parameter(pelmio::kServiceName, kPortBasesParameter, ""), userBases)) {
        return Fail("bad user port bases in the service record");
    }
    for (const uint16_t base : userBases) {
        if (!ports.AddBase(base)) return Fail("refusing user port base " + pelmio::FormatPortBases({base}));
    }
    for (const uint16_t base : options.backend.virtualPorts) ports.AddBase(base);
    // A group that does not exist lets only root in.
    const std::optional<gid_t> group =
        pelmio::GroupId(registry.Parameter(pelmio::kServiceName, kGroupParameter, kServiceGroup));

    SteadyClock clock;
    pelmio::PelmioDevice device(*port, clock, std::move(ports));
    pelmio::PelmioServer server(device, group);
    const std::string endpoint = pelmio::PathsUnder(*options.systemDirectory).endpoint;
    if (const SystemError listening = server.Listen(endpoint); listening != SystemError::Success) {
        return Fail("cannot listen on " + endpoint + ": " + SystemErrorText(Code(listening)));
    }
    ServiceInstance::ReportRunning(options.readyFd);
    server.Serve(stop.Get());
    return 0;
}
