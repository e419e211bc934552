// MPASMWIN: the MPASM-compatible assembler the build runs from the application's "Asm" directory.
// It takes MPASM's command line and has gpasm do the assembling; ZEPA_GPASM may name another gpasm.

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
    return mpasm::RunAssembler(options, environment);
}
