#pragma once
// Installs and removes the PELMIo driver service under a system directory through the service
// registry.

#include "core/hw/DriverInstaller.h"
#include "core/hw/SystemError.h"

#include <optional>
#include <string>

namespace zepa {

class PelmioInstaller final : public DriverInstaller {
public:
    // std::nullopt when the system directory could not be found (see SystemDirectory()).
    explicit PelmioInstaller(std::optional<std::string> systemDirectory);

    bool IsAdministrator() override;
    bool InstallDriver(const std::string& sourceDirectory) override;
    bool RemoveDriver() override;
    uint32_t LastError() const override { return Code(lastError_); }

private:
    bool Fail(SystemError error)
    {
        lastError_ = error;
        return false;
    }

    std::optional<std::string> system_;
    SystemError lastError_ = SystemError::Success;
};

// Copies a file, replacing the destination as a whole (so a running copy of the program keeps its
// old file); the copy is executable. Success or the system error of the failing step.
SystemError CopyProgramFile(const std::string& source, const std::string& destination);

}  // namespace zepa
