// Test helper: opens the PELMIo service at the endpoint given as the argument, the way zepa does, and
// tells on standard output what it got: "served <version>", "refused", "busy" or "no service".

#include "core/hw/PelmioClient.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 64;
    zepa::DriverRefusal refusal = zepa::DriverRefusal::None;
    auto driver = zepa::pelmio::PelmioConnection::Connect(argv[1], &refusal);
    if (driver) {
        std::printf("served %04X\n", driver->DriverVersion());
        return 0;
    }
    std::puts(refusal == zepa::DriverRefusal::NotPermitted ? "refused"
              : refusal == zepa::DriverRefusal::Busy       ? "busy"
                                                           : "no service");
    return 1;
}
