#pragma once
// Checking and running a port batch request (layout in core/platform/PortIo.h) on a port that has only
// single-byte access.

#include "core/platform/PortIo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zepa {

// Number of reply bytes (read entries) of a valid request; std::nullopt when the request would be
// refused: no entry, longer than the limit, an entry with bits 4-7 other than 0 or 0x10, or a write
// entry cut short.
std::optional<std::size_t> BatchReplySize(const uint8_t* request, std::size_t length);

// Base port address of a request (bytes 0-1, little-endian); the request must hold the header.
uint16_t BatchBase(const uint8_t* request);

// Runs the request entry by entry through port.Read / port.Write; false (and nothing run) when the
// request is refused.
bool RunBatch(PortIo& port, const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply);

// The most reply bytes (read and wait entries) of a valid frame request; std::nullopt when it would be
// refused (as a batch, with wait entries allowed and kMaxFrameRequest as the limit).
std::optional<std::size_t> FrameReplySize(const uint8_t* request, std::size_t length);

// Every port address a valid batch or frame request touches, in order.
std::vector<uint16_t> RequestAddresses(const uint8_t* request, std::size_t length);

// Runs a frame request with single-byte access; false (and nothing run) when it is refused.
bool RunFrameBatch(PortIo& port, const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply);

}  // namespace zepa
