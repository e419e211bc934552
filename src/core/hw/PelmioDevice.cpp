/*
 * Answers the driver's I/O-control requests for the service. Each request is checked for argument
 * length and output room, then its port addresses are admitted against per-span claims, and only
 * then does the port access go through port_. Admit maps each address to its span base through
 * ports_ and refuses a span that another client used less than kClaimIdleMs ago. When every
 * address passes, it stamps each span with the requester and the current tick. Release drops all
 * of a client's claims, and Handle's admit lambda also asks the port itself about every admitted
 * span.
 */
#include "core/hw/PelmioDevice.h"

#include "core/hw/BatchRequest.h"
#include "core/hw/SystemError.h"

#include <algorithm>

namespace zepa::pelmio {

namespace {

// Minimum input lengths: a read or claim needs the two address bytes, and a write needs them plus
// the value byte at input[2].
constexpr std::size_t kPortArgument = 2;   // port address, little-endian
constexpr std::size_t kWriteArgument = 3;  // port address, value

// A refusal carries only its error code, with no output.
IoControlResult Failure(SystemError error) { return IoControlResult{Code(error), {}}; }

// For example, bytes 0x78, 0x03 give 0x0378.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

uint32_t PelmioDevice::Admit(const std::vector<uint16_t>& addresses, const Requester& from, IoControlResult& refused,
                             std::vector<uint16_t>& spans)
{
    // One tick serves the whole request, so every claimed span gets the same lastUse. The unsigned
    // subtraction now - lastUse stays right when the tick counter wraps.
    const uint32_t now = clock_.TickCount();
    spans.clear();
    for (const uint16_t address : addresses) {
        const std::optional<uint16_t> base = ports_.BaseOf(address);
        // One unserved address refuses the whole request before anything is claimed.
        if (!base) return Code(SystemError::InvalidAddress);
        const auto held = claims_.find(*base);
        // A claim by the same client, or one idle for kClaimIdleMs or longer, does not block. For
        // example, a span last used at 1000 and asked for at 4000 is taken over.
        if (held != claims_.end() && held->second.client != from.client && now - held->second.lastUse < kClaimIdleMs) {
            const auto holder = static_cast<uint32_t>(held->second.process);
            // The holder's process id, little-endian, kHolderOutput bytes long.
            refused.output = {static_cast<uint8_t>(holder), static_cast<uint8_t>(holder >> 8),
                              static_cast<uint8_t>(holder >> 16), static_cast<uint8_t>(holder >> 24)};
            return Code(SystemError::SharingViolation);
        }
        // Several addresses in one span list that span once.
        if (std::find(spans.begin(), spans.end(), *base) == spans.end()) spans.push_back(*base);
    }
    // Claims are written only after every address has passed, so a refused request leaves the
    // existing claims as they were.
    for (const uint16_t base : spans) claims_[base] = Claim{from.client, from.process, now};
    return 0;
}

void PelmioDevice::Release(int client)
{
    // Erases every claim the client holds, in any span.
    std::erase_if(claims_, [client](const auto& entry) { return entry.second.client == client; });
}

IoControlResult PelmioDevice::Handle(uint32_t code, const uint8_t* input, std::size_t inputLength,
                                     std::size_t outputCapacity, const Requester& from)
{
    IoControlResult refused;
    std::vector<uint16_t> spans;
    // Admitted addresses are granted span by span, so direct access never reaches past a span.
    auto admit = [&](const std::vector<uint16_t>& addresses) {
        // Admit fills refused.output only on SharingViolation, and refused.status keeps the error
        // code.
        refused.status = Admit(addresses, from, refused, spans);
        if (refused.status != 0) {
            // A holder id longer than the caller's output room is dropped, so the output never
            // exceeds the capacity.
            if (refused.output.size() > outputCapacity) refused.output.clear();
            return false;
        }
        for (const uint16_t base : spans) {
            // The port itself may still deny a span, and the whole request is then refused with
            // AccessDenied.
            if (!port_.CanAccess(base)) {
                refused = Failure(SystemError::AccessDenied);
                return false;
            }
        }
        return true;
    };

    switch (static_cast<IoControl>(code)) {
    case IoControl::GetVersion:
        if (outputCapacity < 2) return Failure(SystemError::InsufficientBuffer);
        return IoControlResult{0, {static_cast<uint8_t>(version_), static_cast<uint8_t>(version_ >> 8)}};

    case IoControl::ReadPort: {
        if (inputLength < kPortArgument) return Failure(SystemError::InvalidParameter);
        if (outputCapacity < 1) return Failure(SystemError::InsufficientBuffer);
        const uint16_t address = Le16(input);
        if (!admit({address})) return refused;
        return IoControlResult{0, {port_.Read(address)}};
    }

    case IoControl::WritePort: {
        if (inputLength < kWriteArgument) return Failure(SystemError::InvalidParameter);
        const uint16_t address = Le16(input);
        if (!admit({address})) return refused;
        port_.Write(address, input[2]);
        return IoControlResult{};
    }

    case IoControl::Batch: {
        const std::optional<std::size_t> replySize = BatchReplySize(input, inputLength);
        if (!replySize) return Failure(SystemError::InvalidParameter);
        // The reply size is checked against the room before any port is touched, so a buffer that
        // is too small leaves the ports untouched.
        if (*replySize > outputCapacity) return Failure(SystemError::InsufficientBuffer);
        const std::vector<uint16_t> addresses = RequestAddresses(input, inputLength);
        if (!admit(addresses)) return refused;
        IoControlResult result;
        if (!port_.Batch(input, inputLength, result.output)) return Failure(SystemError::InvalidParameter);
        return result;
    }

    case IoControl::FrameBatch: {
        const std::optional<std::size_t> replySize = FrameReplySize(input, inputLength);
        if (!replySize) return Failure(SystemError::InvalidParameter);
        if (*replySize > outputCapacity) return Failure(SystemError::InsufficientBuffer);
        if (!admit(RequestAddresses(input, inputLength))) return refused;
        IoControlResult result;
        RunFrameBatch(port_, input, inputLength, result.output);
        return result;
    }

    case IoControl::ClaimPort: {
        if (inputLength < kPortArgument) return Failure(SystemError::InvalidParameter);
        const uint16_t address = Le16(input);
        if (!admit({address})) return refused;
        return IoControlResult{};
    }
    }
    // Codes that match no IoControl case end here.
    return Failure(SystemError::InvalidFunction);
}

}  // namespace zepa::pelmio
