#pragma once
// A handle on a port I/O backend that someone else owns, the way opening the port driver hands out a
// handle on ports that live on: the program's driver layer owns and closes handles, the ports stay.

#include "core/platform/PortIo.h"

namespace zepa::sim {

class PortIoHandle final : public zepa::PortIo {
public:
    explicit PortIoHandle(zepa::PortIo& ports) : ports_(ports) {}

    uint8_t Read(uint16_t address) override { return ports_.Read(address); }
    void Write(uint16_t address, uint8_t value) override { ports_.Write(address, value); }
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override
    {
        return ports_.Batch(request, length, reply);
    }
    uint16_t DriverVersion() override { return ports_.DriverVersion(); }
    bool CanAccess(uint16_t address) override { return ports_.CanAccess(address); }

private:
    zepa::PortIo& ports_;
};

}  // namespace zepa::sim
