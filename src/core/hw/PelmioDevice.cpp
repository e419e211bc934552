#include "core/hw/PelmioDevice.h"

#include "core/hw/BatchRequest.h"
#include "core/hw/SystemError.h"

namespace zepa::pelmio {

namespace {

constexpr std::size_t kPortArgument = 2;   // port address, little-endian
constexpr std::size_t kWriteArgument = 3;  // port address, value

IoControlResult Failure(SystemError error) { return IoControlResult{Code(error), {}}; }

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

IoControlResult PelmioDevice::Handle(uint32_t code, const uint8_t* input, std::size_t inputLength,
                                     std::size_t outputCapacity)
{
    switch (static_cast<IoControl>(code)) {
    case IoControl::GetVersion:
        if (outputCapacity < 2) return Failure(SystemError::InsufficientBuffer);
        return IoControlResult{0, {static_cast<uint8_t>(version_), static_cast<uint8_t>(version_ >> 8)}};

    case IoControl::ReadPort: {
        if (inputLength < kPortArgument) return Failure(SystemError::InvalidParameter);
        if (outputCapacity < 1) return Failure(SystemError::InsufficientBuffer);
        const uint16_t address = Le16(input);
        if (!port_.CanAccess(address)) return Failure(SystemError::AccessDenied);
        return IoControlResult{0, {port_.Read(address)}};
    }

    case IoControl::WritePort: {
        if (inputLength < kWriteArgument) return Failure(SystemError::InvalidParameter);
        const uint16_t address = Le16(input);
        if (!port_.CanAccess(address)) return Failure(SystemError::AccessDenied);
        port_.Write(address, input[2]);
        return IoControlResult{};
    }

    case IoControl::Batch: {
        const std::optional<std::size_t> replySize = BatchReplySize(input, inputLength);
        if (!replySize) return Failure(SystemError::InvalidParameter);
        if (*replySize > outputCapacity) return Failure(SystemError::InsufficientBuffer);
        if (!port_.CanAccess(BatchBase(input))) return Failure(SystemError::AccessDenied);
        IoControlResult result;
        if (!port_.Batch(input, inputLength, result.output)) return Failure(SystemError::InvalidParameter);
        return result;
    }
    }
    return Failure(SystemError::InvalidFunction);
}

}  // namespace zepa::pelmio
