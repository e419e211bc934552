// libFuzzer target for what a build leaves behind: any bytes as the error file get a verdict, and as the
// listing, error, cross-reference and local-variable files they load into the build results pages.
// Not part of test_image (the .cc suffix keeps it out of the test glob); `make fuzz` builds and runs it.

#include "core/image/BuildResults.h"
#include "core/image/ErrorFile.h"
#include "core/platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zepa;
    static const std::string dir = [] {
        char pattern[] = "/tmp/zepa-fuzz-build-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return made ? std::string(made) + "/" : std::string("/tmp/");
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* extension : {".ERR", ".LST", ".XRF", ".SYL"}) {
        if (FILE* f = std::fopen((dir + "prog" + extension).c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    FakeClock clock;
    const int verdict = ClassifyErrorFile(dir + "prog.ERR", clock);
    if (verdict != ClassifyErrorText(text) || verdict < ErrorFileClass::Errors || verdict > 3)
        std::abort();
    const auto pages = LoadBuildResults(dir, "prog");
    if (!pages[1].found || (size > 0 && pages[0].text != text))
        std::abort();
    return 0;
}
