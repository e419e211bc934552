// libFuzzer target for the Intel HEX reader of the ICD code: any text loads or fails with a code.
// Not part of test_image (the .cc suffix keeps it out of the test glob); `make fuzz` builds and runs it.

#include "core/image/IcdCode.h"
#include "core/platform/ScriptedUi.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zepa;
    static const std::string path = [] {
        char pattern[] = "/tmp/zepa-fuzz-hex-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/code.hex";
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto image = std::make_unique<ProgramImage>();
    image->Clear(0x3FFF);
    ConsoleLog console;
    ScriptedUi ui;
    const HexLoadResult result = LoadIcdHex(path, 0x3FFF, *image, console, ui);
    if (result.loaded != (result.error == HexLoadError::None))
        std::abort();
    return 0;
}
