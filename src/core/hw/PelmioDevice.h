#pragma once
// The PELMIo driver's answer to its I/O-control requests, over whatever port access the service has
// (direct port instructions, or virtual ports of simulated equipment).
//
// Only the ports of PelmioPorts are served. Several programs may be connected at once; each span of
// ports belongs to the program that last used it until that program ends or leaves it idle for
// kClaimIdleMs, so two programs never interleave their frames on one port, and a program that stopped
// polling does not lock the port away. A program refused for that gets the holder's process id.

#include "core/hw/PelmioDriver.h"
#include "core/hw/PelmioPorts.h"
#include "core/platform/Clock.h"
#include "core/platform/PortIo.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace zepa::pelmio {

struct IoControlResult {
    uint32_t status = 0;          // 0 done, else a system error code (see SystemError)
    std::vector<uint8_t> output;  // never longer than the caller's output capacity
};

// Who sends a request: the service's number for the connection and the process behind it.
struct Requester {
    int client = 0;
    pid_t process = 0;
};

class PelmioDevice {
public:
    // A span of ports nobody has used for this long is free for another program.
    static constexpr uint32_t kClaimIdleMs = 3000;
    // Output of a request refused because another program holds the port: its process id (LE32).
    static constexpr std::size_t kHolderOutput = 4;

    PelmioDevice(PortIo& port, Clock& clock, PelmioPorts ports = PelmioPorts(), uint16_t version = kServiceVersion)
        : port_(port), clock_(clock), ports_(std::move(ports)), version_(version)
    {
    }

    IoControlResult Handle(uint32_t code, const uint8_t* input, std::size_t inputLength, std::size_t outputCapacity,
                           const Requester& from = Requester{});
    // The program has gone: its ports are free.
    void Release(int client);

private:
    struct Claim {
        int client = 0;
        pid_t process = 0;
        uint32_t lastUse = 0;
    };
    // Success, InvalidAddress or SharingViolation (with the holder in `refused`) for every span the
    // addresses reach; claims them for `from` only when all are admitted, and lists them in `spans`.
    uint32_t Admit(const std::vector<uint16_t>& addresses, const Requester& from, IoControlResult& refused,
                   std::vector<uint16_t>& spans);

    PortIo& port_;
    Clock& clock_;
    PelmioPorts ports_;
    uint16_t version_;
    std::map<uint16_t, Claim> claims_;  // by span base
};

}  // namespace zepa::pelmio
