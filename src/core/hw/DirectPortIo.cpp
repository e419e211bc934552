/*
 * Implements the x86 port access: granted_ records which addresses ioperm has opened, CanAccess
 * fills it one port span at a time, and Read and Write check it before each instruction; on other
 * architectures every grant is refused.
 */
#include "core/hw/DirectPortIo.h"

#include "core/hw/BatchRequest.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define ZEPA_DIRECT_PORT_IO 1
#else
#define ZEPA_DIRECT_PORT_IO 0
#endif

namespace zepa {

namespace {

// What an ungranted address, or any address off x86, reads as.
constexpr uint8_t kFloatingBus = 0xFF;

}  // namespace

bool DirectPortIo::Grant(uint32_t first, uint32_t count)
{
#if ZEPA_DIRECT_PORT_IO
    const uint32_t end = first + count;
    if (::ioperm(first, count, 1) != 0) return false;
    // The grant is recorded only after ioperm succeeds; the bound keeps the bitset index in range.
    for (uint32_t a = first; a < end && a < granted_.size(); ++a) granted_[a] = true;
    return true;
#else
    (void)first;
    (void)count;
    return false;
#endif
}

bool DirectPortIo::CanAccess(uint16_t address)
{
    // The span is clipped at the top of the I/O space: a port at 0xFFFC gets 4 addresses, not 8.
    const uint32_t count = std::min<uint32_t>(kPortSpan, 0x10000u - address);
    for (uint32_t a = address; a < address + count; ++a) {
        // One missing address re-asks for the whole span.
        if (!granted_[a]) return Grant(address, count);
    }
    return true;
}

uint8_t DirectPortIo::Read(uint16_t address)
{
#if ZEPA_DIRECT_PORT_IO
    if (Granted(address)) return ::inb(address);
#endif
    (void)address;
    return kFloatingBus;
}

void DirectPortIo::Write(uint16_t address, uint8_t value)
{
#if ZEPA_DIRECT_PORT_IO
    if (Granted(address)) ::outb(value, address);
#endif
    (void)address;
    (void)value;
}

bool DirectPortIo::Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    reply.clear();
    // A malformed request is refused with an empty reply before any port is asked for.
    if (!BatchReplySize(request, length)) return false;
    CanAccess(BatchBase(request));
    return RunBatch(*this, request, length, reply);
}

}  // namespace zepa
