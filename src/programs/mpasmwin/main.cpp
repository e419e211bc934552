// MPASMWIN: the MPASM-compatible assembler the build runs from the application's "Asm" directory.
// It takes MPASM's command line and has gpasm do the assembling; ZEPA_GPASM may name another gpasm,
// ZEPA_ASM_TIMEOUT the seconds after which a gpasm that has not finished is ended (0: never).

#include "AssemblerRun.h"
#include "MpasmOptions.h"

#include "core/platform/Paths.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace zepa;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const mpasm::MpasmOptions options =
        mpasm::ParseMpasmArguments(arguments, [](const std::string& path) { return FileExists(path); });

    PosixProcess process;
    SteadyClock clock;
    const char* gpasm = std::getenv("ZEPA_GPASM");
    mpasm::AssemblerEnvironment environment{gpasm && *gpasm ? gpasm : "gpasm", process, clock, std::cout, std::cerr};
    if (const char* timeout = std::getenv("ZEPA_ASM_TIMEOUT"); timeout && *timeout) {
        char* end = nullptr;
        const unsigned long seconds = std::strtoul(timeout, &end, 10);
        if (*end == '\0' && seconds <= 24ul * 3600ul)
            environment.timeoutMs = static_cast<uint32_t>(seconds * 1000ul);
    }
    return mpasm::RunAssembler(options, environment);
}
