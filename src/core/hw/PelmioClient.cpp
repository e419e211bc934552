/*
 * Client side of a local service that performs port I/O. Connect opens a Unix stream socket with
 * send and receive timeouts and accepts the connection only after a one-byte opening answer. Every
 * operation then goes through IoControl, which sends one encoded request and reads a fixed header
 * plus at most outputCapacity bytes of reply. The status of the last exchange is kept in last_,
 * which FrameBatch and CanAccess use to tell refusals apart. A broken exchange resets the socket,
 * and every later call then fails at once.
 */
#include "core/hw/PelmioClient.h"

#include "core/hw/PelmioDevice.h"
#include "core/hw/PelmioDriver.h"
#include "core/hw/SystemError.h"
#include "core/hw/PelmioWire.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace zepa::pelmio {

std::unique_ptr<PelmioConnection> PelmioConnection::Connect(const std::string& endpoint, DriverRefusal* refusal)
{
    if (refusal) *refusal = DriverRefusal::None;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must fit in sun_path, and an empty path is rejected.
    if (endpoint.empty() || endpoint.size() >= sizeof address.sun_path) return nullptr;
    std::memcpy(address.sun_path, endpoint.c_str(), endpoint.size() + 1);

    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) return nullptr;
    // The timeout splits into seconds and microseconds. For example, 1500 ms would give {1,
    // 500000}.
    const timeval limit{kReplyTimeoutMs / 1000, (kReplyTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // A connect interrupted by a signal is retried. Any other error ends the attempt.
    int connected = 0;
    while ((connected = ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address)) != 0 &&
           errno == EINTR) {
    }
    if (connected != 0) {
        // The socket's permissions keep out everyone but root and the service's group.
        if (refusal && (errno == EACCES || errno == EPERM)) *refusal = DriverRefusal::NotPermitted;
        return nullptr;
    }
    uint8_t answer = 0;
    // The service answers with one byte before any request is sent. Only kOpened gives a
    // connection, while kRefused and kBusy are reported through `refusal`.
    if (!ReceiveAll(socket.Get(), &answer, 1) || answer != kOpened) {
        if (refusal && answer == kRefused) *refusal = DriverRefusal::NotPermitted;
        if (refusal && answer == kBusy) *refusal = DriverRefusal::Busy;
        return nullptr;
    }
    return std::unique_ptr<PelmioConnection>(new PelmioConnection(std::move(socket)));
}

bool PelmioConnection::IoControl(uint32_t code, const uint8_t* input, std::size_t inputLength,
                                 std::size_t outputCapacity, std::vector<uint8_t>& output)
{
    output.clear();
    // last_ is preset, so the early return below also reports InvalidHandle.
    last_ = Code(SystemError::InvalidHandle);
    if (!socket_.Valid() || inputLength > kMaxFrameData || outputCapacity > kMaxFrameData) return false;
    const std::vector<uint8_t> request = EncodeRequest(code, input, inputLength, outputCapacity);
    uint8_t header[kReplyHeader];
    uint32_t status = 0;
    uint16_t length = 0;
    if (SendAll(socket_.Get(), request.data(), request.size()) && ReceiveAll(socket_.Get(), header, sizeof header)) {
        DecodeReplyHeader(header, status, length);
        last_ = status;
        output.resize(length);
        // A reply longer than outputCapacity, or a body that does not arrive, falls through to the
        // reset below. A nonzero status with a complete reply keeps the connection but returns
        // false.
        if (length <= outputCapacity && (length == 0 || ReceiveAll(socket_.Get(), output.data(), length))) {
            return status == 0;
        }
    }
    // The stream is out of step or gone: nothing after this can be trusted.
    last_ = Code(SystemError::InvalidHandle);
    socket_.Reset();
    output.clear();
    return false;
}

uint8_t PelmioConnection::Read(uint16_t address)
{
    // Port addresses travel low byte first.
    const uint8_t argument[2] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)};
    std::vector<uint8_t> output;
    // A failed read also returns 0. last_ holds the status of the exchange.
    if (!IoControl(static_cast<uint32_t>(IoControl::ReadPort), argument, sizeof argument, 1, output) || output.empty()) {
        return 0;
    }
    return output[0];
}

void PelmioConnection::Write(uint16_t address, uint8_t value)
{
    const uint8_t argument[3] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8), value};
    std::vector<uint8_t> output;
    IoControl(static_cast<uint32_t>(IoControl::WritePort), argument, sizeof argument, 0, output);
}

bool PelmioConnection::Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    if (IoControl(static_cast<uint32_t>(IoControl::Batch), request, length, kBatchReplyCapacity, reply)) return true;
    reply.clear();
    return false;
}

FrameBatchResult PelmioConnection::FrameBatch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    reply.clear();
    // Once the service has answered InvalidFunction, later calls return Unsupported without a
    // round trip.
    if (noFrames_) return FrameBatchResult::Unsupported;
    if (IoControl(static_cast<uint32_t>(IoControl::FrameBatch), request, length, PortBatchLayout::kMaxFrameRequest,
                  reply)) {
        return FrameBatchResult::Done;
    }
    reply.clear();
    // InvalidFunction means the service has no frame batches, and this is remembered in noFrames_.
    // Any other failure is a refusal for this request only.
    if (last_ == Code(SystemError::InvalidFunction)) {
        noFrames_ = true;
        return FrameBatchResult::Unsupported;
    }
    return FrameBatchResult::Refused;
}

bool PelmioConnection::CanAccess(uint16_t address)
{
    refusal_ = PortRefusal{};
    const uint8_t argument[2] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)};
    std::vector<uint8_t> output;
    if (IoControl(static_cast<uint32_t>(IoControl::ClaimPort), argument, sizeof argument,
                  PelmioDevice::kHolderOutput, output)) {
        return true;
    }
    switch (static_cast<SystemError>(last_)) {
    case SystemError::InvalidFunction: return true;  // a driver without claims serves every port it can
    case SystemError::InvalidAddress: refusal_.reason = PortRefusal::Reason::NotServed; break;
    case SystemError::SharingViolation:
        refusal_.reason = PortRefusal::Reason::InUse;
        // The holder arrives as four bytes, low byte first. It is taken only when all four came
        // back.
        if (output.size() >= PelmioDevice::kHolderOutput) {
            refusal_.holder = output[0] | (output[1] << 8) | (output[2] << 16) | (uint32_t(output[3]) << 24);
        }
        break;
    default: break;
    }
    return false;
}

uint16_t PelmioConnection::DriverVersion()
{
    std::vector<uint8_t> output;
    // The version comes back as two bytes, low byte first. A failed or short reply gives 0.
    if (!IoControl(static_cast<uint32_t>(IoControl::GetVersion), nullptr, 0, 2, output) || output.size() < 2) return 0;
    return static_cast<uint16_t>(output[0] | (output[1] << 8));
}

}  // namespace zepa::pelmio

