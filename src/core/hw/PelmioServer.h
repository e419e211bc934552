#pragma once
// The PELMIo service's endpoint: a local stream socket that serves several programs at once and answers
// their I/O-control requests through a PelmioDevice (which keeps one program's frames off a port another
// program is using).
//
// Only root and the members of the service's group may use it: the socket is mode 0660, owned by root
// and that group, and every program that connects is checked by its credentials (SO_PEERCRED and its
// supplementary groups), so a socket opened up by hand still lets no one else in.

#include "core/hw/PelmioDevice.h"
#include "core/hw/SystemError.h"
#include "core/hw/UniqueFd.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zepa::pelmio {

class PelmioServer {
public:
    // A program that stops in the middle of a request is dropped after this long.
    static constexpr int kRequestTimeoutMs = 5000;
    // Programs served at once; one more is told the service is busy.
    static constexpr std::size_t kMaxClients = 16;

    // `group`: the group whose members may use the service besides root; none: root only.
    explicit PelmioServer(PelmioDevice& device, std::optional<gid_t> group = std::nullopt)
        : device_(device), group_(group)
    {
    }
    ~PelmioServer();
    PelmioServer(const PelmioServer&) = delete;
    PelmioServer& operator=(const PelmioServer&) = delete;

    // Creates the socket at `endpoint` (mode 0660, group as above); its folder is made when missing and
    // a socket left behind by an ended service is replaced, so only one service instance may call this
    // (see ServiceInstance).
    SystemError Listen(const std::string& endpoint);

    // Serves until `stopFd` becomes readable.
    void Serve(int stopFd);

    // Whether a program with these credentials may use the service.
    bool Permitted(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) const;

private:
    struct Client {
        UniqueFd socket;
        Requester who;
    };

    void Accept();
    // False when the program went away or sent a malformed request.
    bool ServeRequest(Client& client);

    PelmioDevice& device_;
    std::optional<gid_t> group_;
    std::string endpoint_;
    UniqueFd listener_;
    std::vector<Client> clients_;
    int nextClient_ = 1;
};

// The group of that name; none when it does not exist.
std::optional<gid_t> GroupId(const std::string& name);

}  // namespace zepa::pelmio
