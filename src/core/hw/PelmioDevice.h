#pragma once
// The PELMIo driver's answer to its four I/O-control requests, over whatever port access the service
// has (direct port instructions, or virtual ports of simulated equipment).

#include "core/hw/PelmioDriver.h"
#include "core/platform/PortIo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zepa::pelmio {

struct IoControlResult {
    uint32_t status = 0;          // 0 done, else a system error code (see SystemError)
    std::vector<uint8_t> output;  // never longer than the caller's output capacity
};

class PelmioDevice {
public:
    explicit PelmioDevice(PortIo& port, uint16_t version = kServiceVersion) : port_(port), version_(version) {}

    IoControlResult Handle(uint32_t code, const uint8_t* input, std::size_t inputLength, std::size_t outputCapacity);

private:
    PortIo& port_;
    uint16_t version_;
};

}  // namespace zepa::pelmio
