#include "core/hw/PelmioServer.h"

#include "core/hw/PelmioWire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zepa::pelmio {

namespace {

constexpr mode_t kEndpointMode = 0666;
constexpr int kBacklog = 4;

void SetTimeouts(int fd, int milliseconds)
{
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

}  // namespace

PelmioServer::~PelmioServer()
{
    if (listener_.Valid() && !endpoint_.empty()) ::unlink(endpoint_.c_str());
}

SystemError PelmioServer::Listen(const std::string& endpoint)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (endpoint.empty() || endpoint.size() >= sizeof address.sun_path) return SystemError::FilenameTooLong;
    std::memcpy(address.sun_path, endpoint.c_str(), endpoint.size() + 1);

    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(endpoint).parent_path(), error);
    if (error) return FromErrno(error.value());

    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener.Valid()) return FromErrno(errno);
    ::unlink(endpoint.c_str());
    if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return FromErrno(errno);
    }
    if (::chmod(endpoint.c_str(), kEndpointMode) != 0 || ::listen(listener.Get(), kBacklog) != 0) {
        const int saved = errno;
        ::unlink(endpoint.c_str());
        return FromErrno(saved);
    }
    listener_ = std::move(listener);
    endpoint_ = endpoint;
    return SystemError::Success;
}

void PelmioServer::Accept()
{
    UniqueFd program(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!program.Valid()) return;
    SetTimeouts(program.Get(), kRequestTimeoutMs);
    const uint8_t answer = client_.Valid() ? kBusy : kOpened;
    if (!SendAll(program.Get(), &answer, 1) || answer == kBusy) return;
    client_ = std::move(program);
}

bool PelmioServer::ServeRequest()
{
    uint8_t header[kRequestHeader];
    if (!ReceiveAll(client_.Get(), header, sizeof header)) return false;
    const RequestHeader request = DecodeRequestHeader(header);
    if (request.inputLength > kMaxFrameData) return false;
    std::vector<uint8_t> input(request.inputLength);
    if (!input.empty() && !ReceiveAll(client_.Get(), input.data(), input.size())) return false;

    const IoControlResult result = device_.Handle(request.code, input.data(), input.size(), request.outputCapacity);
    const std::vector<uint8_t> reply = EncodeReply(result.status, result.output);
    return SendAll(client_.Get(), reply.data(), reply.size());
}

void PelmioServer::Serve(int stopFd)
{
    if (!listener_.Valid()) return;
    for (;;) {
        pollfd watch[3] = {{stopFd, POLLIN, 0}, {listener_.Get(), POLLIN, 0}, {client_.Get(), POLLIN, 0}};
        const nfds_t count = client_.Valid() ? 3 : 2;
        if (::poll(watch, count, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watch[0].revents) return;
        // The open program first: when it has gone, a program waiting to connect may have the device.
        if (count == 3 && watch[2].revents) {
            if (!ServeRequest()) client_.Reset();
        }
        if (watch[1].revents & POLLIN) Accept();
    }
}

}  // namespace zepa::pelmio
