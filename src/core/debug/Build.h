#pragma once
// Project -> Build: assemble an ASM project with the application's assembler, or run a COD project's
// language tool (or nothing, when the project only reloads the tool's output), judge the error file,
// then read the debug file into the program image and the debug information and hand the result to
// run control and the views. Every outcome is logged to the console; errors also show a message box.

#include "core/debug/BuildHost.h"
#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"
#include "core/image/DebugInfoReader.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Clock.h"
#include "core/platform/Process.h"
#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"
#include "core/settings/ToolTrust.h"
#include "core/base/ConsoleLog.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

// The parts of the running environment a build reads and fills.
struct BuildContext {
    std::string applicationDirectory;  // with trailing "/"; the assembler is its "Asm/MPASMWIN"
    std::string projectDirectory;      // with trailing "/"; the tools run there
    std::string projectName;

    ProjectSettings& project;
    ProcessorDescriptor& processor;
    ProgramImage& image;
    DebugInfo& info;
    ConsoleLog& console;
    Ui& ui;
    Clock& clock;
    Process& process;
    BuildHost& host;
    // Cleared when a build starts, set when its debug file was read without error.
    bool& debugInfoValid;
    // Where the in-circuit debugger keeps the error code of the ICD code load; may be null.
    uint8_t* icdStatus = nullptr;
    // Confirms a project's language tool before it runs; without one no language tool runs.
    ToolTrust* trust = nullptr;
    // A tool still running after this long is ended; 0: it may run as long as it likes (Esc ends it).
    uint32_t toolTimeoutMs = 0;
};

// Where a build stopped.
enum class BuildEnd {
    UnknownProjectType,  // neither ASM nor COD project: nothing was done
    SourceMissing,       // the .ASM file does not exist
    CannotStart,         // the assembler or language tool could not be started
    NotConfirmed,        // the project's language tool was not confirmed: nothing was run
    OutsideProject,      // a control file or assembler output would lie outside the project directory
    Stopped,             // the tool was ended by Esc, the window's close or the time-out
    AssemblerFailed,     // the assembler could not do its work for a reason other than the source
    AssemblyErrors,      // the assembler's error file reports errors (or is missing)
    DebugFileRead,       // the debug file was read; see BuildOutcome::cod for the result
};

struct BuildOutcome {
    BuildEnd end = BuildEnd::UnknownProjectType;
    std::string commandLine;           // empty when nothing was run
    std::optional<int> exitCode;       // of the program run
    std::optional<int> errorFile;      // ASM: the error-file class; COD: -1 missing, 0 empty, 1 with content
    std::optional<CodResult> cod;      // result of reading the debug file
};

BuildOutcome Build(BuildContext& context);

}  // namespace zepa
