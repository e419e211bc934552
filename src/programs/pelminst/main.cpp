// pelminst: installs the PELMIo driver from the current directory, or removes it with "/u".
// The outcome is told on standard output only; the exit code is always 0.

#include "core/hw/HwLptTexts.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/SystemDirectory.h"
#include "core/hw/SystemError.h"

#include <strings.h>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace zepa;
    const bool remove = argc == 2 && ::strcasecmp(argv[1], hwtexts::kRemoveArgument) == 0;
    PelmioInstaller installer(SystemDirectory());
    const bool done = remove ? installer.RemoveDriver() : installer.InstallDriver("");
    if (done) {
        std::fputs(remove ? hwtexts::kRemovedMessage : hwtexts::kInstalledMessage, stdout);
    } else {
        std::printf("%s\n", SystemErrorText(installer.LastError()).c_str());
    }
    return 0;
}
