/*
 * Runs the service's local socket. Listen creates the endpoint with restricted owner and mode, and
 * Serve then polls a stop descriptor, the listener and every connected program. Accept checks a
 * newcomer's credentials and the client limit and sends it the one-byte greeting. ServeRequest
 * reads one framed request, hands it to the shared PelmioDevice and writes the reply. A program
 * whose request fails is released from the device and dropped, and Serve does nothing until Listen
 * has succeeded.
 */
#include "core/hw/PelmioServer.h"

#include "core/hw/PelmioWire.h"

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef SO_PEERGROUPS
// Option number used when the system headers do not define it.
#define SO_PEERGROUPS 59
#endif

namespace zepa::pelmio {

namespace {

constexpr mode_t kEndpointMode = 0660;
constexpr int kBacklog = 16;
constexpr gid_t kRootGroup = 0;
// Starting room for the peer's group list; a longer list is retried once at the size the kernel
// asks for.
constexpr std::size_t kGroupsGuess = 64;

void SetTimeouts(int fd, int milliseconds)
{
    // Splits milliseconds into seconds and microseconds: 5000 gives {5, 0}, and 1500 gives {1,
    // 500000}.
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The supplementary groups of the process at the other end; empty when the kernel does not say.
std::vector<gid_t> PeerGroups(int fd)
{
    std::vector<gid_t> groups(kGroupsGuess);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto size = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &size) == 0) {
            // Shrinks the vector to the number of groups the kernel actually wrote.
            groups.resize(size / sizeof(gid_t));
            return groups;
        }
        if (errno != ERANGE) break;
        // On ERANGE the kernel leaves the needed byte count in size, so the second attempt gets
        // that room plus one group.
        groups.resize(size / sizeof(gid_t) + 1);
    }
    return {};
}

}  // namespace

std::optional<gid_t> GroupId(const std::string& name)
{
    // A group entry too large for this buffer makes getgrnam_r fail, and the name is then treated
    // as unknown.
    std::vector<char> buffer(16 * 1024);
    group entry{};
    group* found = nullptr;
    // A zero return with found still null means no group has this name.
    if (name.empty() || ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return std::nullopt;
    }
    return found->gr_gid;
}

PelmioServer::~PelmioServer()
{
    // The socket file is removed only when Listen completed, since endpoint_ and listener_ are set
    // together only on success.
    if (listener_.Valid() && !endpoint_.empty()) ::unlink(endpoint_.c_str());
}

bool PelmioServer::Permitted(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) const
{
    // Root always passes. Anyone else needs the configured group as primary or supplementary
    // group, and with no group configured only root gets in.
    if (uid == 0) return true;
    if (!group_) return false;
    return gid == *group_ || std::find(groups.begin(), groups.end(), *group_) != groups.end();
}

SystemError PelmioServer::Listen(const std::string& endpoint)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit sun_path together with its terminating NUL, which the memcpy below copies.
    if (endpoint.empty() || endpoint.size() >= sizeof address.sun_path) return SystemError::FilenameTooLong;
    std::memcpy(address.sun_path, endpoint.c_str(), endpoint.size() + 1);

    std::error_code error;
    // An existing folder is not an error; only a failure to create a missing one is.
    std::filesystem::create_directories(std::filesystem::path(endpoint).parent_path(), error);
    if (error) return FromErrno(error.value());

    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener.Valid()) return FromErrno(errno);
    ::unlink(endpoint.c_str());
    // Nobody may connect before the socket has its final owner and mode.
    const mode_t previous = ::umask(0777);
    // The umask of 0777 makes bind create the socket file with no permission bits. errno is
    // captured at once, before umask is restored.
    const int bound = ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    ::umask(previous);
    if (bound != 0) return FromErrno(bindError);
    // With no service group configured, the socket's group is root's.
    const gid_t owner = group_.value_or(kRootGroup);
    // Only root can hand the socket to a group it is not in; anyone else keeps it to themselves.
    const bool owned = ::chown(endpoint.c_str(), static_cast<uid_t>(-1), owner) == 0 || ::geteuid() != 0;
    // Any failure in owner, mode or listen removes the socket file, so no half-set endpoint is
    // left behind.
    if (!owned || ::chmod(endpoint.c_str(), kEndpointMode) != 0 || ::listen(listener.Get(), kBacklog) != 0) {
        const int saved = errno;
        ::unlink(endpoint.c_str());
        return FromErrno(saved);
    }
    // The descriptor and path are kept only here, after every step has worked.
    listener_ = std::move(listener);
    endpoint_ = endpoint;
    return SystemError::Success;
}

void PelmioServer::Accept()
{
    UniqueFd program(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    // A failed accept is ignored; the loop simply polls again.
    if (!program.Valid()) return;
    // The time-outs make ReceiveAll and SendAll fail on a program that stalls mid-frame, so one
    // stalled program cannot hold up Serve's loop.
    SetTimeouts(program.Get(), kRequestTimeoutMs);
    ucred peer{};
    socklen_t size = sizeof peer;
    // Credentials that cannot be read lead to refusal. An empty PeerGroups list leaves only the
    // primary group to match.
    const bool known = ::getsockopt(program.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    uint8_t answer = kOpened;
    if (!known || !Permitted(peer.uid, peer.gid, PeerGroups(program.Get()))) {
        answer = kRefused;
    } else if (clients_.size() >= kMaxClients) {
        answer = kBusy;
    }
    // Refused and busy programs still get their one byte; the connection then closes when program
    // goes out of scope.
    if (!SendAll(program.Get(), &answer, 1) || answer != kOpened) return;
    // Client ids count up from 1 and are paired with the peer's pid for the device.
    clients_.push_back(Client{std::move(program), Requester{nextClient_++, peer.pid}});
}

bool PelmioServer::ServeRequest(Client& client)
{
    const int fd = client.socket.Get();
    uint8_t header[kRequestHeader];
    if (!ReceiveAll(fd, header, sizeof header)) return false;
    const RequestHeader request = DecodeRequestHeader(header);
    // The 16-bit length field allows up to 65535, but anything above kMaxFrameData ends the
    // connection.
    if (request.inputLength > kMaxFrameData) return false;
    std::vector<uint8_t> input(request.inputLength);
    // A request with no input skips the receive entirely.
    if (!input.empty() && !ReceiveAll(fd, input.data(), input.size())) return false;

    const IoControlResult result =
        device_.Handle(request.code, input.data(), input.size(), request.outputCapacity, client.who);
    const std::vector<uint8_t> reply = EncodeReply(result.status, result.output);
    return SendAll(fd, reply.data(), reply.size());
}

void PelmioServer::Serve(int stopFd)
{
    if (!listener_.Valid()) return;
    std::vector<pollfd> watch;
    for (;;) {
        // Rebuilt on every pass because clients_ changes. Index 0 is the stop descriptor, 1 the
        // listener, and 2 + i is client i.
        watch.assign({{stopFd, POLLIN, 0}, {listener_.Get(), POLLIN, 0}});
        for (const Client& client : clients_) watch.push_back({client.socket.Get(), POLLIN, 0});
        // A poll cut short by a signal is retried; any other poll error ends serving.
        if (::poll(watch.data(), watch.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Any event on the stop descriptor, hang-up or error included, ends Serve.
        if (watch[0].revents) return;
        // Programs already served first: one that has gone leaves room for a newcomer.
        for (std::size_t i = clients_.size(); i-- > 0;) {
            // A hang-up or error also sets revents; ReceiveAll then fails and the client is
            // dropped.
            if (!watch[i + 2].revents) continue;
            if (!ServeRequest(clients_[i])) {
                // The device is told first, so the ports this client held are freed before its
                // entry disappears.
                device_.Release(clients_[i].who.client);
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Accepting after the drops lets a freed slot count against kMaxClients right away.
        if (watch[1].revents & POLLIN) Accept();
    }
}

}  // namespace zepa::pelmio
