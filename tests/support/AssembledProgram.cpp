/*
 * Assembles a test source with gpasm inside a caller-given work directory and loads the resulting
 * debug file into the caller's image with ReadDebugInfo, reporting why it failed in
 * LoadedProgram.log; HwxIdentification reads the leading text of a HWX file from the application
 * directory.
 */
#include "AssembledProgram.h"

#include "core/image/DebugInfo.h"
#include "core/image/DebugInfoReader.h"
#include "core/base/ConsoleLog.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace zepa::test {

LoadedProgram AssembleAndRead(const std::string& workDirectory, const std::string& gpasmProcessor,
                              const std::string& source, ProjectSettings& project, ProcessorDescriptor& processor,
                              ProgramImage& image, Ui& ui)
{
    LoadedProgram result;
    // File names are appended directly, so workDirectory must end with a path separator.
    std::ofstream(workDirectory + "prog.asm") << source;
    const std::string command =
        "cd " + workDirectory + " && gpasm -p " + gpasmProcessor + " -o prog.hex prog.asm > gpasm.log 2>&1";
    // Any non-zero shell status counts as failure, and gpasm's output becomes the log text.
    if (std::system(command.c_str()) != 0) {
        std::ifstream log(workDirectory + "gpasm.log");
        std::stringstream text;
        text << log.rdbuf();
        result.log = "gpasm failed: " + text.str();
        return result;
    }
    DebugReadContext context;
    context.applicationDirectory = ZEPA_APP_DIR;
    context.projectDirectory = workDirectory;
    context.projectName = "prog";
    context.equipment = project.Equipment;
    // The COD file was just written, so its time is not compared with anything.
    context.checkCodTime = false;
    auto info = std::make_unique<DebugInfo>();
    ConsoleLog readLog;
    DebugReadTarget target{project.ProcType, processor, image, *info, readLog, ui, nullptr};
    const CodResult read = ReadDebugInfo(context, target);
    result.ok = read == CodResult::Read;
    // The numeric CodResult is put in the log, since there is no text for it here.
    if (!result.ok) result.log = "debug file not read: " + std::to_string(static_cast<int>(read));
    return result;
}

std::string HwxIdentification(const std::string& fileName)
{
    std::ifstream file(std::string(ZEPA_APP_DIR) + "Hardware/" + fileName, std::ios::binary);
    std::string id;
    // Stops at the first 0x7F byte or at end of file; a missing file gives an empty string.
    for (std::istreambuf_iterator<char> in(file), end; in != end && static_cast<uint8_t>(*in) != 0x7F; ++in) id += *in;
    return id;
}

}  // namespace zepa::test
