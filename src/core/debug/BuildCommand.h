#pragma once
// The command lines a build runs: the assembler from the application's "Asm" directory with the
// project's switches, or the user's language tool. Each is kept both as the text the console shows
// and as the program and argument list that is started (without a shell).

#include "core/platform/Process.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa {

constexpr const char* kAssemblerProgram = "Asm/MPASMWIN";

struct BuildCommand {
    std::string commandLine;  // as logged
    ProcessCommand process;   // as started
};

// The assembler switches for a project's option string: the extra-options marker is taken out, and
// a processor switch "/P" (looked for before the marker only, in any case) is cut out and
// " /P" + processorName appended at the end. An empty processorName (processor not known) appends
// nothing, so the source's own processor choice applies.
std::string AssemblerSwitches(std::string_view buildOptions, std::string_view processorName);

// Splits a command line at blanks; double quotes group blanks into an argument and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view text);

// The first switch of an assembler switch string that names an output file (error file, listing,
// cross reference, object file) outside projectDirectory; nullopt when all stay inside.
std::optional<std::string> SwitchOutsideDirectory(std::string_view switches, const std::string& projectDirectory);

// applicationDirectory and projectDirectory with trailing "/"; sourceFile is the name of the source
// in the project directory ("Example.ASM").
BuildCommand AssemblerCommand(const std::string& applicationDirectory, const std::string& projectDirectory,
                              const std::string& sourceFile, const std::string& switches);

// The tool runs in the project directory; its arguments are the command line as the user wrote it.
BuildCommand LanguageToolCommand(const std::string& executable, const std::string& arguments,
                                 const std::string& projectDirectory);

}  // namespace zepa
