// libFuzzer target for the settings files a user hands over: any bytes as a project file (.ZPP) or as
// ZEPA.INI read without a crash, with a layout in range, and a saved project file reads back to itself.
// Not part of test_settings (the .cc suffix keeps it out of the test glob); `make fuzz` builds and runs it.

#include "core/platform/Clock.h"
#include "core/platform/IniFile.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/ProjectSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string Directory()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/zepa-fuzz-ini-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return made ? std::string(made) + "/" : std::string("/tmp/");
    }();
    return dir;
}

void Write(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zepa;
    const std::string dir = Directory();

    // The document itself: parsing its own text gives the same text.
    IniFile ini;
    ini.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = ini.Text();
    IniFile again;
    again.Parse(text);
    if (again.Text() != text)
        std::abort();

    Write(dir + "P.ZPP", data, size);
    ProjectSettings project;
    SetProjectDefaults(project, LargeScreenLayout());
    if (ReadProjectFile(project, dir + "P") == ProjectFileResult::Read) {
        if (!IsSaneLayout(project.Layout))
            std::abort();
        ScriptedUi ui;
        FakeClock clock(0x12345678);
        const WindowLayout layout = project.Layout;
        // Once saved, the file is stable: reading and saving it again writes the same text. (The first save
        // may change it: control characters in values become blanks.)
        if (WriteProjectFile(project, dir + "P", layout, DebugFileRecord{}, clock, ui)) {
            const std::string saved = ReadAll(dir + "P.ZPP");
            ProjectSettings reread;
            SetProjectDefaults(reread, LargeScreenLayout());
            if (ReadProjectFile(reread, dir + "P") != ProjectFileResult::Read)
                std::abort();
            if (!WriteProjectFile(reread, dir + "P", reread.Layout, DebugFileRecord{}, clock, ui) ||
                ReadAll(dir + "P.ZPP") != saved)
                std::abort();
        }
    }

    Write(dir + "ZEPA.INI", data, size);
    GlobalOptions options;
    SetGlobalDefaults(options, 1280);
    if (ReadGlobalOptions(options, dir + "ZEPA.INI") && !IsSaneLayout(options.DefaultLayout))
        std::abort();
    return 0;
}
