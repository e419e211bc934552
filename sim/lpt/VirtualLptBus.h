#pragma once
// The simulated port I/O backend: a set of virtual parallel ports at I/O base addresses, each with an
// optional device plugged in. It answers single-byte reads and writes and the driver's batch
// requests exactly as the port driver does, so the equipment drivers run unmodified against it.

#include "core/platform/PortIo.h"
#include "sim/lpt/LptDevice.h"

#include <cstdint>
#include <map>

namespace zepa::sim {

// The version the virtual driver reports: the lowest the program accepts as current.
constexpr uint16_t kVirtualDriverVersion = 0x0104;

// Registers of a standard parallel port, as offsets from its base.
namespace LptRegister {
constexpr uint16_t Data = 0;
constexpr uint16_t Status = 1;
constexpr uint16_t Control = 2;
constexpr uint16_t Span = 8;  // addresses a port answers (base .. base + 7)
}  // namespace LptRegister

class VirtualLptBus final : public zepa::PortIo {
public:
    struct Counters {
        uint64_t reads = 0;
        uint64_t writes = 0;
        uint64_t batches = 0;
    };

    explicit VirtualLptBus(uint16_t driverVersion = kVirtualDriverVersion) : driverVersion_(driverVersion) {}

    // Adds an empty port at `base` (nothing happens when one is there already). Ports must not overlap.
    // False when `base` would overlap another port.
    bool AddPort(uint16_t base);

    // Plugs `device` into the port at `base` (added when missing); nullptr unplugs. The device must
    // outlive the bus or be unplugged first. False when the port cannot be added.
    bool Plug(uint16_t base, LptDevice* device);

    bool HasPort(uint16_t base) const { return ports_.count(base) != 0; }

    uint8_t Read(uint16_t address) override;
    void Write(uint16_t address, uint8_t value) override;
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override;
    uint16_t DriverVersion() override { return driverVersion_; }

    const Counters& Stats() const { return counters_; }

private:
    struct Port {
        uint8_t data = 0;
        uint8_t control = 0;
        LptDevice* device = nullptr;
    };

    // The port that answers `address`, with the offset into it; nullptr when none does.
    Port* Find(uint16_t address, uint16_t& offset);

    uint8_t ReadPort(Port& port, uint16_t offset);
    void WritePort(Port& port, uint16_t offset, uint8_t value);

    std::map<uint16_t, Port> ports_;
    uint16_t driverVersion_;
    Counters counters_;
};

}  // namespace zepa::sim
