/*
 * Builds the fixed two-file PIC16F84A program from its header in a fresh mkdtemp directory,
 * assembles it with gpasm and reads the debug file into the object's own image and info; the
 * destructor deletes the directory, and Record pads a source line to the reader's 79-column form.
 */
#include "AssembledProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace zepa::test {

namespace {

// Carries a BREAKHERE_1 label, a tab-separated call line and an include of sub.inc, which must be
// written next to it before gpasm runs.
constexpr const char* kProgram =
    "; view test program\n"
    "        LIST    P=16F84A\n"
    "        ORG     0\n"
    "start:  goto    main\n"
    "        ORG     4\n"
    "        retfie\n"
    "main:   movlw   0x55\n"
    "        movwf   0x0C\n"
    "BREAKHERE_1:\n"
    "        incf    0x0C,f\n"
    "\tcall\tsub\n"
    "        goto    main\n"
    "        #include \"sub.inc\"\n"
    "        END\n";

constexpr const char* kInclude =
    "; subroutine\n"
    "TRACEOFF_1:\n"
    "sub:    nop\n"
    "        return\n";

void Write(const std::string& path, const char* text)
{
    // Truncating keeps a rerun from leaving old text after the new.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

std::string Record(const std::string& text)
{
    // resize both cuts and pads: "abc" becomes "abc" followed by 76 spaces, and text longer than
    // 79 loses its tail.
    std::string record = text;
    record.resize(79, ' ');
    return record;
}

AssembledProgram::AssembledProgram()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zepa-views-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs the writable buffer of a non-const string.
    if (!::mkdtemp(pattern.data())) {
        error = "mkdtemp failed";
        return;
    }
    // dir stays empty on failure, which tells the destructor there is nothing to remove.
    dir = pattern + "/";
    Write(dir + "prog.asm", kProgram);
    Write(dir + "sub.inc", kInclude);
    // The quotes keep a temporary path with spaces as one argument.
    const std::string command = "cd '" + dir + "' && gpasm -q prog.asm > gpasm.log 2>&1";
    const int status = std::system(command.c_str());
    // Fails on a shell that could not run, a gpasm killed by a signal, or a non-zero exit.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gpasm failed: " + command;
        return;
    }
    DebugReadContext context;
    context.projectDirectory = dir;
    context.projectName = "prog";
    DebugReadTarget target{procType, processor, *image, *info, console, ui};
    const CodResult result = ReadDebugInfo(context, target);
    ok = result == CodResult::Read;
    if (!ok)
        error = "ReadDebugInfo gave " + std::to_string(static_cast<int>(result));
}

AssembledProgram::~AssembledProgram()
{
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!dir.empty())
        std::filesystem::remove_all(dir, ignored);
}

}  // namespace zepa::test
