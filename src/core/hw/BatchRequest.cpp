#include "core/hw/BatchRequest.h"

namespace zepa {

namespace L = PortBatchLayout;

std::optional<std::size_t> BatchReplySize(const uint8_t* request, std::size_t length)
{
    if (!request || length <= L::kHeader || length > L::kMaxRequest) return std::nullopt;
    std::size_t reads = 0;
    for (std::size_t i = L::kHeader; i < length;) {
        const uint8_t kind = request[i] & ~L::kOffsetMask;
        if (kind == L::kReadFlag) {
            ++reads;
            i += 1;
        } else if (kind == 0) {
            if (i + 1 >= length) return std::nullopt;
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return reads;
}

uint16_t BatchBase(const uint8_t* request) { return static_cast<uint16_t>(request[0] | (request[1] << 8)); }

bool RunBatch(PortIo& port, const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    reply.clear();
    const std::optional<std::size_t> replySize = BatchReplySize(request, length);
    if (!replySize) return false;
    reply.reserve(*replySize);
    const uint16_t base = BatchBase(request);
    for (std::size_t i = L::kHeader; i < length;) {
        const uint8_t entry = request[i];
        const auto address = static_cast<uint16_t>(base + (entry & L::kOffsetMask));
        if (entry & L::kReadFlag) {
            reply.push_back(port.Read(address));
            i += 1;
        } else {
            port.Write(address, request[i + 1]);
            i += 2;
        }
    }
    return true;
}

}  // namespace zepa
