/*
 * Texts are grouped by the stage of a build that uses them: the project type, assembly, the
 * language tool, run failures, the error-file judgement and the debug file. Texts ending in a
 * colon and a line break leave room for a command line, file name or system message added after
 * them.
 */
#pragma once
// Console lines and messages of the build, in one place.

#include "core/image/DebugInfoReader.h"

#include <string>

namespace zepa::build_texts {

// Used when the project is neither an ASM nor a COD project.
constexpr const char* kUnknownProjectType = "ERROR: Cannot find appropriate language tool for this project type!";

// The assembler's progress lines, followed by the command line that was run.
constexpr const char* kAssemble = "Assemble...";
constexpr const char* kAsmSourceMissing = "ERROR: Cannot find the ASM source file.";
constexpr const char* kCommandLine = "Command Line:";

// The language tool's steps, in the order the console shows them.
constexpr const char* kStartingTool = "Starting External Language Tool...";
constexpr const char* kCreatingControlFile = "Creating external language tool control file...";
constexpr const char* kControlFileFailed = "ERROR: Cannot create control file for external language tool!\r\n";
constexpr const char* kReadingToolCod = "Reading External Language Tool generated COD file...";

// The failure texts below end in ":\r\n" so that what failed can go on the next line.
constexpr const char* kCannotRun = "ERROR: Cannot run the command line:\r\n";
constexpr const char* kToolNotConfirmed = "The language tool was not run: it is not confirmed for this project.";
constexpr const char* kControlFileOutside =
    "ERROR: The control file must lie in the project directory; it was not written and nothing was run:\r\n";
constexpr const char* kSwitchOutside =
    "ERROR: An assembler switch names a file outside the project directory; nothing was run:\r\n";
// Ending by Esc or the window's close; the time-out has its own text below.
constexpr const char* kToolStopped = "Build stopped: the running tool was ended.";
constexpr const char* kToolTimedOut = "ERROR: The build tool did not finish in time and was ended:\r\n";
constexpr const char* kAssemblerFailed =
    "ERROR: The assembler could not do its work. The cause is not in the source code:\r\n";
// Followed by the exit code and, after the next text, by the system's message.
constexpr const char* kAssemblerExitCode = "The assembler ended with exit code ";
constexpr const char* kSystemErrorMessage = ">>> System error message:";

// Uses an empty line between its two sentences.
constexpr const char* kErrorsFound =
    "ERRORS FOUND DURING ASSEMBLY!\r\n\r\nYou have to check assembler output files and correct the source code.";
// Ends in a blank, so more text can follow on the same line.
constexpr const char* kAssembledOk = "Assembled OK. ";
constexpr const char* kWarningsDetected = "WARNINGS DETECTED!";
constexpr const char* kMessagesDetected = "MESSAGES DETECTED!";
constexpr const char* kWarningsAndMessagesDetected = "WARNINGS AND MESSAGES DETECTED!";

// Ends in " -> " on a new line, ready for the text that follows it.
constexpr const char* kCheckingToolErrorFile = "Checking language tool error file\r\n -> ";
// One text for each case of the language tool's error file: missing, empty, with content.
constexpr const char* kErrorFileNotFound = "Error file not found.";
constexpr const char* kErrorFileEmpty = "Error file is empty, probably no errors found.";
constexpr const char* kErrorFileHasContent = "Error file is contains information and will be shown.";

constexpr const char* kCodOk = "Debug info file (.COD) is OK.";
// Followed on the next line by the error code of the failed read.
constexpr const char* kCodErrorPrefix = "ERROR during COD file generation! Error code: \r\n";
// Its lines are separated by "\r" alone; the doubled "\r" leaves an empty line.
constexpr const char* kUnsupportedProcessor =
    "ERROR: Unsupported processor type!\r\rPIC16F84A will be used, but you need to specify\r"
    "the proper type either in source code or using Project -> Edit.";

// What a failed debug-file read says (results 1, 2, 3, 6 and 8; empty for the others).
std::string CodResultText(CodResult result);

}  // namespace zepa::build_texts
