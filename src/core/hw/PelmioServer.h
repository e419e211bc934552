#pragma once
// The PELMIo service's endpoint: a local stream socket that serves one program at a time (the device
// is opened without sharing; a second program is told it is busy) and answers its I/O-control
// requests through a PelmioDevice.

#include "core/hw/PelmioDevice.h"
#include "core/hw/SystemError.h"
#include "core/hw/UniqueFd.h"

#include <string>

namespace zepa::pelmio {

class PelmioServer {
public:
    // A program that stops in the middle of a request is dropped after this long.
    static constexpr int kRequestTimeoutMs = 5000;

    explicit PelmioServer(PelmioDevice& device) : device_(device) {}
    ~PelmioServer();
    PelmioServer(const PelmioServer&) = delete;
    PelmioServer& operator=(const PelmioServer&) = delete;

    // Creates the socket at `endpoint`, open to every user like a device; its folder is made when
    // missing and a socket left behind by an ended service is replaced, so only one service instance
    // may call this (see ServiceInstance).
    SystemError Listen(const std::string& endpoint);

    // Serves until `stopFd` becomes readable.
    void Serve(int stopFd);

private:
    void Accept();
    // False when the program went away or sent a malformed request.
    bool ServeRequest();

    PelmioDevice& device_;
    std::string endpoint_;
    UniqueFd listener_;
    UniqueFd client_;
};

}  // namespace zepa::pelmio
