#include "core/hw/PelmioClient.h"

#include "core/hw/PelmioDriver.h"
#include "core/hw/PelmioWire.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace zepa::pelmio {

std::unique_ptr<PelmioConnection> PelmioConnection::Connect(const std::string& endpoint)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (endpoint.empty() || endpoint.size() >= sizeof address.sun_path) return nullptr;
    std::memcpy(address.sun_path, endpoint.c_str(), endpoint.size() + 1);

    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) return nullptr;
    const timeval limit{kReplyTimeoutMs / 1000, (kReplyTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int connected = 0;
    while ((connected = ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address)) != 0 &&
           errno == EINTR) {
    }
    if (connected != 0) return nullptr;
    uint8_t answer = 0;
    if (!ReceiveAll(socket.Get(), &answer, 1) || answer != kOpened) return nullptr;
    return std::unique_ptr<PelmioConnection>(new PelmioConnection(std::move(socket)));
}

bool PelmioConnection::IoControl(uint32_t code, const uint8_t* input, std::size_t inputLength,
                                 std::size_t outputCapacity, std::vector<uint8_t>& output)
{
    output.clear();
    if (!socket_.Valid() || inputLength > kMaxFrameData || outputCapacity > kMaxFrameData) return false;
    const std::vector<uint8_t> request = EncodeRequest(code, input, inputLength, outputCapacity);
    uint8_t header[kReplyHeader];
    uint32_t status = 0;
    uint16_t length = 0;
    if (SendAll(socket_.Get(), request.data(), request.size()) && ReceiveAll(socket_.Get(), header, sizeof header)) {
        DecodeReplyHeader(header, status, length);
        output.resize(length);
        if (length <= outputCapacity && (length == 0 || ReceiveAll(socket_.Get(), output.data(), length))) {
            if (status == 0) return true;
            output.clear();
            return false;
        }
    }
    // The stream is out of step or gone: nothing after this can be trusted.
    socket_.Reset();
    output.clear();
    return false;
}

uint8_t PelmioConnection::Read(uint16_t address)
{
    const uint8_t argument[2] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)};
    std::vector<uint8_t> output;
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
    return IoControl(static_cast<uint32_t>(IoControl::Batch), request, length, kBatchReplyCapacity, reply);
}

uint16_t PelmioConnection::DriverVersion()
{
    std::vector<uint8_t> output;
    if (!IoControl(static_cast<uint32_t>(IoControl::GetVersion), nullptr, 0, 2, output) || output.size() < 2) return 0;
    return static_cast<uint16_t>(output[0] | (output[1] << 8));
}

}  // namespace zepa::pelmio

