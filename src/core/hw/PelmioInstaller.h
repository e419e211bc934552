#pragma once
// Installs and removes the PELMIo driver service under a system directory through the service
// registry, and reports on the installation.
//
// Install repairs whatever it finds (a stopped service, a stale lock, an old program) instead of
// refusing to go over it; the program is taken only from a file root owns and nobody else may change,
// since it will run as root. The service's group ("zepa") is created when missing. Where systemd runs,
// a unit starts the service at boot; remove takes it away again and leaves no file or folder behind.

#include "core/hw/DriverInstaller.h"
#include "core/hw/SystemError.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zepa {

// The group whose members may use the port service, and the variable that names another one (tests).
inline constexpr const char* kServiceGroup = "zepa";
inline constexpr const char* kServiceGroupVariable = "ZEPA_SERVICE_GROUP";
// Where the systemd unit goes; ZEPA_SYSTEMD_UNIT_DIR names another folder, which also makes the
// installer write the unit where systemd is not running (tests).
inline constexpr const char* kUnitDirectoryVariable = "ZEPA_SYSTEMD_UNIT_DIR";
inline constexpr const char* kDefaultUnitDirectory = "/etc/systemd/system/";
inline constexpr const char* kUnitName = "zepa-pelmio.service";
inline constexpr const char* kUnitWantedBy = "multi-user.target.wants";
// Parameters of the service record.
inline constexpr const char* kGroupParameter = "Group";
inline constexpr const char* kPortBasesParameter = "UserPortBases";

std::string ServiceGroupName();
// With trailing "/"; std::nullopt when systemd is not running and no folder is named.
std::optional<std::string> UnitDirectory();

struct InstallationStatus {
    bool installed = false;
    std::string programPath;
    std::optional<pid_t> process;  // running
    uint16_t version = 0;          // 0 when it could not be asked
    std::string endpoint;
    bool endpointExists = false;
    uint32_t endpointMode = 0;
    std::string endpointOwner, endpointGroup;
    std::string group;
    bool groupExists = false;
    std::string unitPath;  // empty when no unit is installed
    std::string portBases;
};

class PelmioInstaller final : public DriverInstaller {
public:
    // std::nullopt when the system directory could not be found (see SystemDirectory()).
    explicit PelmioInstaller(std::optional<std::string> systemDirectory);

    bool IsAdministrator() override;
    bool InstallDriver(const std::string& sourceDirectory) override;
    bool RemoveDriver() override;
    uint32_t LastError() const override { return Code(lastError_); }
    // Why the last failure happened, in words, when the error code alone does not say it.
    const std::string& LastErrorDetail() const { return detail_; }

    InstallationStatus Status() const;

private:
    bool Fail(SystemError error, std::string detail = {})
    {
        lastError_ = error;
        detail_ = std::move(detail);
        return false;
    }
    bool EnsureGroup(const std::string& group);
    bool InstallUnit(const std::string& program);
    bool RemoveUnit();
    void RemoveEmptyFolders() const;

    std::optional<std::string> system_;
    SystemError lastError_ = SystemError::Success;
    std::string detail_;
};

// Copies a file, replacing the destination as a whole (so a running copy of the program keeps its
// old file); the copy is executable. Success or the system error of the failing step. With
// `trustedSource`, a source root does not own (or, for an installer that is not root, its own user),
// or that group or others may write, is refused with AccessDenied and the reason in `refusal`.
SystemError CopyProgramFile(const std::string& source, const std::string& destination, bool trustedSource = false,
                            std::string* refusal = nullptr);

}  // namespace zepa
