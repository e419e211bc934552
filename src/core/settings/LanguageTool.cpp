/*
 * Supports the external language tool of the build options in four ways: the suite names for the
 * selection list, storing the dialog's control-file lines into ProjectSettings, writing those
 * lines to the control file, and the per-suite presets of Set Defaults. StoreControlFileLines sets
 * BldLngLineNum, which WriteControlFile then uses as the last line to write. The presets build
 * command lines and control-file contents from the processor and project names.
 */
#include "core/settings/LanguageTool.h"

#include "core/platform/Paths.h"
#include "core/settings/BuildOptionTexts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zepa {

namespace t = build_option_texts;

std::vector<std::string> LanguageToolSuiteNames()
{
    // The order must match LanguageToolSuite, whose values are the list indexes that
    // LanguageToolDefaults switches on.
    return {t::kSuiteUser, t::kSuitePiccLite, t::kSuitePicc, t::kSuiteObjectAsm, t::kSuiteGputils};
}

void StoreControlFileLines(ProjectSettings& settings, const std::vector<std::string>& lines)
{
    settings.BldLngLineNum = -1;
    for (int i = 0; i < kBldLngLinesMax; ++i) {
        // Slots past the given lines are cleared, so no text from an earlier store survives.
        settings.BldLngLines[i] = i < static_cast<int>(lines.size()) ? lines[i] : std::string();
        if (!settings.BldLngLines[i].empty())
            settings.BldLngLineNum = i;
    }
}

bool WriteControlFile(ProjectSettings& settings, const std::string& baseDirectory)
{
    if (settings.BldLngLineNum < 0)
        return false;
    // Clamped and stored back before the other checks, so even a refused write leaves the index
    // inside the array.
    settings.BldLngLineNum = std::min(settings.BldLngLineNum, kBldLngLinesMax - 1);
    if (settings.BldLngCtrlFile.empty())
        return false;
    // The file is the project's: it never lands outside the project directory, not even through a
    // link planted in its place.
    if (!PathInsideDirectory(settings.BldLngCtrlFile, baseDirectory))
        return false;
    const std::string path = FullPath(settings.BldLngCtrlFile, baseDirectory);
    // O_NOFOLLOW makes open fail when the final name is a symbolic link, and O_TRUNC drops any
    // longer old content.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::string text;
    for (int i = 0; i <= settings.BldLngLineNum; ++i)
        text += settings.BldLngLines[i] + "\r\n";
    bool ok = true;
    // write may take only part of the text, so the loop resumes at done until all bytes are out.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted call is retried. Any other error, or a write of zero bytes, stops the
        // loop as a failure so it cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // The descriptor is closed on every path after a successful open, and a failing close also
    // reports false.
    return ::close(fd) == 0 && ok;
}

namespace {

// E.g. processor 16F84A and name BLINK give "-16F84A -ASMLIST -CRBLINK.XRF -EBLINK.ERR -G
// BLINK.C".
std::string HiTechCommandLine(const std::string& processorName, const std::string& name)
{
    return "-" + processorName + " -ASMLIST -CR" + name + ".XRF -E" + name + ".ERR -G " + name + ".C";
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The control file is written with CR LF line ends; every line ends in a comment so that the CR is
// never part of a command the shell runs.
std::vector<std::string> GputilsScript(const std::string& processorName, const std::string& name)
{
    // gpasm is given the processor in lower case with a p prefix: 16F84A becomes p16f84a.
    const std::string part = "p" + Lower(processorName);
    return {
        "# Relocatable build with gpasm and gplink (gputils), run by /bin/sh in the project directory. #",
        "# More sources: one gpasm line each, and their .o files on the gplink line. #",
        "set -e #",
        "gpasm -c -p " + part + " " + name + ".ASM #",
        "gplink -m -o " + name + ".HEX " + name + ".o #",
        "# The debugger reads NAME.COD and NAME.HEX; gplink names them in lower case. #",
        "mv -f " + name + ".cod " + name + ".COD #",
        "mv -f " + name + ".hex " + name + ".HEX #",
    };
}

}  // namespace

LanguageToolPreset LanguageToolDefaults(int suite, const std::string& processorName,
                                        const std::string& projectDirectory, const std::string& projectName)
{
    LanguageToolPreset preset;
    // suite is the list index; -1 or any value outside the enum falls to default.
    switch (suite) {
    case static_cast<int>(LanguageToolSuite::UserSettings):
        preset.outcome = LanguageToolPreset::Outcome::EnterManually;
        preset.message = t::kEnterManually;
        break;
    case static_cast<int>(LanguageToolSuite::PiccLite):
    case static_cast<int>(LanguageToolSuite::Picc):
        preset.executable = suite == static_cast<int>(LanguageToolSuite::PiccLite) ? t::kPiccLiteExecutable
                                                                                   : t::kPiccExecutable;
        preset.commandLine = HiTechCommandLine(processorName, projectName);
        break;
    case static_cast<int>(LanguageToolSuite::ObjectAssembler): {
        const std::string batch = projectDirectory + projectName + t::kBuildBatchSuffix;
        preset.executable = batch;
        preset.controlFile = batch;
        // An engaged empty string clears the dialog's command line, whereas an unset field would
        // keep what it shows.
        preset.commandLine = std::string();
        preset.useControlFile = true;
        preset.controlLines = std::vector<std::string>{
            "@echo off",
            "REM This is an example of object assembler build batch file.",
            "REM MPASMWIN and MPLINK must be in environment PATH.",
            "REM The linker file (e.g. 16F84A.LKR) must be made accessible for MPLINK.",
            "",
            "MPASMWIN /o /p" + processorName + " /q " + projectName + ".ASM",
            "MPASMWIN /o /p" + processorName + " /q OtherFile.ASM",
            "MPLINK " + processorName + ".LKR " + projectName + ".O OtherFile.O /o" + projectName + ".OUT",
            "cls",
        };
        break;
    }
    case static_cast<int>(LanguageToolSuite::Gputils): {
        // The shell gets the script name relative to the project directory, while the control file
        // is written under its full path.
        const std::string script = projectName + t::kBuildScriptSuffix;
        preset.executable = t::kShell;
        preset.commandLine = script;
        preset.useControlFile = true;
        preset.controlFile = projectDirectory + script;
        preset.controlLines = GputilsScript(processorName, projectName);
        break;
    }
    default:
        preset.outcome = LanguageToolPreset::Outcome::InvalidSelection;
        preset.message = t::kInvalidSelection;
        break;
    }
    return preset;
}

}  // namespace zepa
