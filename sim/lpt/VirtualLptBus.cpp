/*
 * The simulated port bus keeps its ports in a map from base address to a Port record holding the
 * data and control levels the PC last wrote and the plugged device, if any. Read and Write find
 * the port whose eight addresses cover the target, then act by register offset: data and control
 * writes are stored and passed to the device, and status reads come from the device. Batch checks
 * a whole request, then runs each entry through Read or Write. Each access therefore also counts
 * in the read and write counters.
 */
#include "sim/lpt/VirtualLptBus.h"

namespace zepa::sim {

namespace {

// An address no port answers reads as the undriven bus.
constexpr uint8_t kFloatingBus = 0xFF;

}  // namespace

bool VirtualLptBus::AddPort(uint16_t base)
{
    // Adding a base that is already there succeeds and leaves its stored levels and device as they
    // are.
    if (ports_.count(base)) return true;
    // The end is computed in 32 bits so a base near 0xFFFF does not wrap. The test is the overlap
    // of two half-open ranges: with a port at 0x378, base 0x37C gives 0x37C < 0x380 and 0x378 <
    // 0x384, so it is refused.
    const uint32_t end = uint32_t(base) + LptRegister::Span;
    for (const auto& [other, port] : ports_) {
        if (base < uint32_t(other) + LptRegister::Span && other < end) return false;
    }
    ports_.emplace(base, Port{});
    return true;
}

bool VirtualLptBus::Plug(uint16_t base, LptDevice* device)
{
    if (!AddPort(base)) return false;
    Port& port = ports_.at(base);
    port.device = device;
    // A newly plugged device learns the data lines' present levels at once, without waiting for
    // the PC's next write.
    if (device) device->DataWritten(port.data);
    return true;
}

VirtualLptBus::Port* VirtualLptBus::Find(uint16_t address, uint16_t& offset)
{
    // Ports never overlap, so only the last port starting at or below the address can cover it.
    // For example, 0x37A finds base 0x378 at offset 2.
    auto it = ports_.upper_bound(address);
    if (it == ports_.begin()) return nullptr;
    --it;
    if (address - it->first >= LptRegister::Span) return nullptr;
    offset = uint16_t(address - it->first);
    return &it->second;
}

uint8_t VirtualLptBus::ReadPort(Port& port, uint16_t offset)
{
    switch (offset) {
    case LptRegister::Data:
        // The data lines read back what the port drives.
        return port.data;
    case LptRegister::Status:
        return port.device ? port.device->StatusRead() : kLptStatusOpen;
    case LptRegister::Control:
        return port.control;
    default:
        return kFloatingBus;
    }
}

void VirtualLptBus::WritePort(Port& port, uint16_t offset, uint8_t value)
{
    switch (offset) {
    case LptRegister::Data:
        port.data = value;
        if (port.device) port.device->DataWritten(value);
        break;
    case LptRegister::Control:
        port.control = value;
        if (port.device) port.device->ControlWritten(value);
        break;
    default:
        break;  // the status register and the extended registers take no writes
    }
}

uint8_t VirtualLptBus::Read(uint16_t address)
{
    ++counters_.reads;
    uint16_t offset = 0;
    Port* port = Find(address, offset);
    return port ? ReadPort(*port, offset) : kFloatingBus;
}

void VirtualLptBus::Write(uint16_t address, uint8_t value)
{
    ++counters_.writes;
    uint16_t offset = 0;
    if (Port* port = Find(address, offset)) WritePort(*port, offset, value);
}

bool VirtualLptBus::Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    namespace L = PortBatchLayout;
    reply.clear();
    // A request needs at least one entry after the header.
    if (!request || length <= L::kHeader || length > L::kMaxRequest) return false;

    // Check the whole request first: a refused request must not have run half-way.
    for (std::size_t i = L::kHeader; i < length;) {
        const uint8_t entry = request[i];
        if ((entry & ~L::kOffsetMask) == L::kReadFlag) {
            i += 1;
        } else if ((entry & ~L::kOffsetMask) == 0) {
            // A write entry is an offset byte followed by its value byte, so one that ends the
            // request is refused.
            if (i + 1 >= length) return false;
            i += 2;
        } else {
            return false;
        }
    }

    ++counters_.batches;
    // The base comes little-endian from the first two header bytes. Base plus offset wraps in 16
    // bits.
    const uint16_t base = uint16_t(request[0] | (request[1] << 8));
    for (std::size_t i = L::kHeader; i < length;) {
        const uint8_t entry = request[i];
        const uint16_t address = uint16_t(base + (entry & L::kOffsetMask));
        if (entry & L::kReadFlag) {
            reply.push_back(Read(address));
            i += 1;
        } else {
            Write(address, request[i + 1]);
            i += 2;
        }
    }
    return true;
}

}  // namespace zepa::sim
