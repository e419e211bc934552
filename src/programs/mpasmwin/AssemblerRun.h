#pragma once
// One assembly as MPASM does it, carried out by gpasm: the outputs are left next to the source,
// named after it with upper-case extensions (.COD, .HEX, .LST, .ERR, .XRF), old ones removed first.
// The error file is in MPASM's form and empty when the source is clean; with errors no COD or HEX is
// left behind, so a stale program cannot pass for a fresh one.

#include "MpasmOptions.h"

#include "core/platform/Clock.h"
#include "core/platform/Process.h"

#include <ostream>
#include <string>

namespace zepa::mpasm {

constexpr int kExitClean = 0;    // assembled, possibly with warnings or messages
constexpr int kExitErrors = 1;   // the source has errors
constexpr int kExitFailure = 2;  // bad command line, or the assembler could not run

// gpasm has been seen to run without end (an include of a device instead of a file): it is ended
// after this long.
constexpr uint32_t kDefaultTimeoutMs = 60'000;

struct AssemblerEnvironment {
    std::string gpasm = "gpasm";  // path or name looked up in PATH
    Process& process;
    Clock& clock;
    std::ostream& out;
    std::ostream& err;
    uint32_t timeoutMs = kDefaultTimeoutMs;  // for each run of gpasm
};

int RunAssembler(const MpasmOptions& options, AssemblerEnvironment& environment);

// Tabs of every line replaced by blanks up to the next multiple of tabSize.
std::string ExpandTabs(const std::string& text, int tabSize);

}  // namespace zepa::mpasm
