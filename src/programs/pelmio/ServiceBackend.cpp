#include "ServiceBackend.h"

#include "core/hw/DirectPortIo.h"
#include "core/hw/LptBase.h"

#include <cstdlib>
#include <sstream>

#if ZEPA_PELMIO_VIRTUAL_PORTS
#include "sim/lpt/VirtualLptBus.h"
#endif

namespace zepa::pelmio {

bool ParsePortList(const std::string& text, std::vector<uint16_t>& bases)
{
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        if (item.empty()) continue;
        char* end = nullptr;
        const unsigned long base = std::strtoul(item.c_str(), &end, 0);
        if (*end != '\0' || !IsValidLptBase(static_cast<int64_t>(base))) return false;
        bases.push_back(static_cast<uint16_t>(base));
    }
    return true;
}

std::unique_ptr<PortIo> MakeBackend(const BackendOptions& options, std::string& error)
{
    // Where the processor has no port instructions or the service no permission, every access is
    // refused and the program's port test fails.
    if (options.kind == "direct") return std::make_unique<DirectPortIo>();
    if (options.kind == "virtual") {
#if ZEPA_PELMIO_VIRTUAL_PORTS
        // Empty virtual ports: the data register reads back what was written and the status lines
        // float. Simulated equipment is plugged into them by whoever hosts it in-process.
        auto bus = std::make_unique<sim::VirtualLptBus>();
        std::vector<uint16_t> bases = options.virtualPorts;
        if (bases.empty()) bases.push_back(kDefaultVirtualPort);
        for (const uint16_t base : bases) {
            if (!bus->AddPort(base)) {
                error = "virtual ports overlap";
                return nullptr;
            }
        }
        return bus;
#else
        error = "this build has no virtual ports";
        return nullptr;
#endif
    }
    error = "unknown port backend \"" + options.kind + "\"";
    return nullptr;
}

}  // namespace zepa::pelmio
