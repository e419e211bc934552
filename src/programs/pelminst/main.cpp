// pelminst: installs the PELMIo driver service from its own directory, removes it with "/u", or tells
// how it stands with "/s". The outcome is told on standard output; the exit code is 0 when the
// operation succeeded (for "/s": the service is installed and runs), else non-zero, so that scripts
// can rely on it.
//
// The program is taken from pelminst's own directory, never from the current one: it is installed to
// run as root, and the current directory may be anyone's.

#include "core/hw/HwLptTexts.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/SystemDirectory.h"
#include "core/hw/SystemError.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace zepa;

enum Exit { kOk = 0, kFailed = 1, kNotRunning = 3, kNotInstalled = 4 };

// The folder of this program, with trailing "/"; empty when it cannot be found.
std::string OwnDirectory()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string() + "/";
}

int ShowStatus(const PelmioInstaller& installer)
{
    const InstallationStatus s = installer.Status();
    std::printf("PELMIo service: %s\n", s.installed ? "installed" : "not installed");
    if (s.installed) std::printf("Program: %s\n", s.programPath.c_str());
    if (s.process) {
        std::printf("Running: yes (process %d)\n", static_cast<int>(*s.process));
    } else {
        std::printf("Running: no\n");
    }
    if (s.version) {
        std::printf("Version: %u.%u\n", s.version >> 8, s.version & 0xFF);
    } else {
        std::printf("Version: unknown\n");
    }
    if (s.endpointExists) {
        std::printf("Socket: %s mode %04o owner %s group %s\n", s.endpoint.c_str(), s.endpointMode,
                    s.endpointOwner.c_str(), s.endpointGroup.c_str());
    } else {
        std::printf("Socket: none\n");
    }
    std::printf("Group: %s%s\n", s.group.c_str(), s.groupExists ? "" : " (missing)");
    if (s.installed) std::printf("User port bases: %s\n", s.portBases.empty() ? "none" : s.portBases.c_str());
    std::printf("Start at boot: %s\n", s.unitPath.empty() ? "no systemd unit" : s.unitPath.c_str());
    if (!s.installed) return kNotInstalled;
    return s.process ? kOk : kNotRunning;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool remove = argc == 2 && ::strcasecmp(argv[1], hwtexts::kRemoveArgument) == 0;
    const bool status = argc == 2 && ::strcasecmp(argv[1], hwtexts::kStatusArgument) == 0;
    PelmioInstaller installer(SystemDirectory());
    if (status) return ShowStatus(installer);

    const std::string source = OwnDirectory();
    const bool done = remove ? installer.RemoveDriver() : !source.empty() && installer.InstallDriver(source);
    if (done) {
        std::fputs(remove ? hwtexts::kRemovedMessage : hwtexts::kInstalledMessage, stdout);
        if (!remove) std::printf(hwtexts::kJoinGroupMessage, ServiceGroupName().c_str(), ServiceGroupName().c_str());
        return kOk;
    }
    std::printf("%s\n", SystemErrorText(source.empty() && !remove ? Code(SystemError::FileNotFound)
                                                                   : installer.LastError())
                            .c_str());
    if (!installer.LastErrorDetail().empty()) std::printf("%s\n", installer.LastErrorDetail().c_str());
    return kFailed;
}
