#pragma once
// Port access with the processor's own I/O instructions, granted by the kernel per port (ioperm, which
// covers the whole I/O space; never the I/O privilege level, which would open every port at once);
// only root gets it, and only on x86. An address the process was not granted is never touched: it
// reads as the floating bus and writes are dropped, where the instruction would fault.

#include "core/platform/PortIo.h"

#include <bitset>
#include <cstdint>

namespace zepa {

class DirectPortIo final : public PortIo {
public:
    // Addresses a parallel port answers from its base on; access is asked for all of them at once.
    static constexpr uint16_t kPortSpan = 8;

    // Asks for the span of the port at `address` (address .. address + 7) when not granted yet.
    bool CanAccess(uint16_t address) override;

    uint8_t Read(uint16_t address) override;
    void Write(uint16_t address, uint8_t value) override;
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override;
    uint16_t DriverVersion() override { return 0; }

private:
    bool Granted(uint16_t address) const { return granted_[address]; }
    bool Grant(uint32_t first, uint32_t count);

    std::bitset<0x10000> granted_;
};

}  // namespace zepa
