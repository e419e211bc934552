#pragma once
// The service registry: which services are installed under a system directory, and starting and
// stopping them. A service is a record file "Services/<name>.service"; it runs while its process holds
// the lock on "Services/<name>.lock" (see ServiceInstance), so a crashed service never looks alive and
// a stale process id is never signalled. Every operation answers with the system error code of what
// went wrong, as the installer reports them.

#include "core/hw/SystemError.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zepa {

// What a started service writes on its ready descriptor once it runs.
inline constexpr char kServiceReadyByte = 'R';

enum class ServiceType : uint32_t { KernelDriver = 1 };
enum class ServiceStart : uint32_t { Boot = 0, System = 1, Auto = 2, Demand = 3, Disabled = 4 };
enum class ServiceErrorControl : uint32_t { Ignore = 0, Normal = 1, Severe = 2, Critical = 3 };

struct ServiceConfig {
    std::string name;
    std::string displayName;
    std::string binaryPath;
    ServiceType type = ServiceType::KernelDriver;
    ServiceStart start = ServiceStart::Demand;
    ServiceErrorControl errorControl = ServiceErrorControl::Normal;
    // Settings the service reads when it starts (key, value).
    std::vector<std::pair<std::string, std::string>> parameters;
};

class ServiceRegistry {
public:
    // How long a service may take to report that it runs, or to end after a stop request.
    static constexpr int kControlTimeoutMs = 10000;

    // systemDirectory with trailing "/".
    explicit ServiceRegistry(std::string systemDirectory);

    const std::string& SystemDirectoryPath() const { return system_; }
    std::string RecordPath(const std::string& name) const;
    std::string LockPath(const std::string& name) const;

    // Whether the caller may administer services here (creating the registry folder when missing).
    SystemError Open() const;

    SystemError Create(const ServiceConfig& config) const;
    // ServiceDoesNotExist when there is no such service.
    SystemError Find(const std::string& name) const;
    std::optional<ServiceConfig> Config(const std::string& name) const;
    // One of the service's parameters; `fallback` when it has none of that name.
    std::string Parameter(const std::string& name, const std::string& key, const std::string& fallback) const;

    // Starts the service's program as a detached process and waits until it reports that it runs.
    SystemError Start(const std::string& name) const;
    // Asks the running service to end and waits until it has; ServiceNotActive when it is not running.
    SystemError Stop(const std::string& name) const;
    // Removes the record; a running process is left alone (stop it first).
    SystemError Delete(const std::string& name) const;
    // Removes the lock file a service left behind when it ended without cleaning up (killed, or the
    // machine went down); true when there is no lock file left. A held lock is left alone.
    bool RemoveStaleLock(const std::string& name) const;

    // Process that runs the service, when it runs.
    std::optional<pid_t> RunningProcess(const std::string& name) const;
    bool IsRunning(const std::string& name) const { return RunningProcess(name).has_value(); }

private:
    std::string ServicesFolder() const;

    std::string system_;
};

}  // namespace zepa
