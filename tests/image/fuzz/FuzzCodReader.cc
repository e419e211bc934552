// libFuzzer target for the COD debug-file reader: any byte sequence gives a result code.
// Not part of test_image (the .cc suffix keeps it out of the test glob); `make fuzz` builds and runs it.

#include "core/image/DebugInfoReader.h"
#include "core/platform/ScriptedUi.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string ProjectDirectory()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/zepa-fuzz-cod-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return made ? std::string(made) + "/" : std::string("/tmp/");
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zepa;
    const std::string dir = ProjectDirectory();
    if (FILE* f = std::fopen((dir + "prog.COD").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // A source file for the name table to find, so the text reading runs too.
    if (FILE* f = std::fopen((dir + "prog.asm").c_str(), "wb")) {
        std::fputs("\tlist p=16f84a\n\tnop\t; x\n", f);
        std::fclose(f);
    }

    uint8_t procType = size > 0 ? static_cast<uint8_t>(data[0] % 50) : 0;
    ProcessorDescriptor processor;
    auto image = std::make_unique<ProgramImage>();
    auto info = std::make_unique<DebugInfo>();
    ConsoleLog console;
    ScriptedUi ui;
    DebugReadContext context;
    context.projectDirectory = dir;
    context.projectName = "prog";
    context.applicationDirectory = dir;
    context.equipment = size > 1 ? static_cast<EquipmentKind>(data[1] % 7) : EquipmentKind::Demo;
    DebugReadTarget target{procType, processor, *image, *info, console, ui, nullptr};
    const CodResult result = ReadDebugInfo(context, target);
    if (static_cast<int>(result) < 0 || static_cast<int>(result) > 8)
        std::abort();
    return 0;
}
