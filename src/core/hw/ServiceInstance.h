#pragma once
// The running side of a registered service: the lock that marks it as running (one instance per
// service and system directory) and the report to the registry that started it.

#include "core/hw/UniqueFd.h"

#include <string>

namespace zepa {

class ServiceInstance {
public:
    // Takes the service's lock; false when another instance runs or the lock file cannot be made.
    bool Acquire(const std::string& systemDirectory, const std::string& name);
    bool Held() const { return lock_.Valid(); }

    // Tells the registry waiting on `readyFd` that the service runs, and closes the descriptor.
    static void ReportRunning(int readyFd);

private:
    UniqueFd lock_;
};

}  // namespace zepa
