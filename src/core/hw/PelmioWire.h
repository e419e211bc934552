#pragma once
// How one I/O-control request of the PELMIo driver travels over the service's stream socket.
//
//   on connect, service -> program  1 byte: kOpened; kRefused when the program's user may not use
//                                   the service; kBusy when it serves as many programs as it can
//   request, program -> service     code (4 bytes LE), input length (2 LE), output capacity (2 LE),
//                                   input bytes
//   reply, service -> program       status (4 bytes LE: 0 done, else a system error code),
//                                   output length (2 LE), output bytes (never more than the capacity;
//                                   a refused request may carry some, see PelmioDevice)

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zepa::pelmio {

constexpr uint8_t kOpened = 'O';
constexpr uint8_t kBusy = 'B';
constexpr uint8_t kRefused = 'D';

constexpr std::size_t kRequestHeader = 8;
constexpr std::size_t kReplyHeader = 6;
// No request of the driver carries more; larger frames are refused as malformed.
constexpr std::size_t kMaxFrameData = 4096;

struct RequestHeader {
    uint32_t code = 0;
    uint16_t inputLength = 0;
    uint16_t outputCapacity = 0;
};

std::vector<uint8_t> EncodeRequest(uint32_t code, const uint8_t* input, std::size_t inputLength,
                                   std::size_t outputCapacity);
RequestHeader DecodeRequestHeader(const uint8_t* header);

std::vector<uint8_t> EncodeReply(uint32_t status, const std::vector<uint8_t>& output);
// Status and output length from the reply header.
void DecodeReplyHeader(const uint8_t* header, uint32_t& status, uint16_t& outputLength);

// Whole-buffer transfers on a socket; false on error, end of stream or time-out. Sending never raises
// SIGPIPE.
bool SendAll(int fd, const void* data, std::size_t size);
bool ReceiveAll(int fd, void* data, std::size_t size);

}  // namespace zepa::pelmio
