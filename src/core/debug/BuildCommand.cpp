/*
 * Turns a project's option string and tool settings into the command lines a build runs.
 * AssemblerSwitches cleans the options and rewrites their processor switch, and
 * SwitchOutsideDirectory scans the resulting switches for output files that would lie outside the
 * project directory. AssemblerCommand and LanguageToolCommand then pair a console text with the
 * program and argument list that SplitCommandLine produces from the same switch text.
 */
#include "core/debug/BuildCommand.h"

#include "core/platform/Paths.h"
#include "core/settings/BuildOptions.h"

#include <cctype>

namespace zepa {

namespace {

constexpr std::string_view kProcessorSwitch = "/P";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only the text is upper-cased, so `what` must already be upper case: "/p16F84" matches "/P". Only
// matches that end at or before `end` count; npos when there is none.
std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t end)
{
    // Written as `i + what.size() <= end` so that a `what` longer than `end` finds nothing instead
    // of wrapping the unsigned subtraction.
    for (std::size_t i = 0; i + what.size() <= end; ++i) {
        bool same = true;
        for (std::size_t k = 0; k < what.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(text[i + k])) == what[k];
        if (same)
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string AssemblerSwitches(std::string_view buildOptions, std::string_view processorName)
{
    std::string switches(buildOptions);
    const std::string_view marker = kExtraOptionsMarker;
    std::size_t switchesEnd = switches.size();
    // Only the first marker is removed. After the erase, the text that followed the marker begins
    // at `at`, so switchesEnd keeps the processor search and the cut below out of the extra
    // options.
    if (const auto at = switches.find(marker); at != std::string::npos) {
        switches.erase(at, marker.size());
        switchesEnd = at;
    }
    const auto at = FindNoCase(switches, kProcessorSwitch, switchesEnd);
    // Without a processor switch in the options, the processor name is not appended either.
    if (at == std::string::npos)
        return switches;
    // The whole switch goes, so a hand-written "/P16F84" cannot leave its processor name behind.
    std::size_t end = at + kProcessorSwitch.size();
    // The cut ends at a blank or at switchesEnd. For example, "/q /p16F84 /e" with "16F628"
    // becomes "/q  /e /P16F628".
    while (end < switchesEnd && !IsBlank(switches[end]))
        ++end;
    switches.erase(at, end - at);
    if (!processorName.empty()) {
        switches += " /P";
        switches += processorName;
    }
    return switches;
}

std::vector<std::string> SplitCommandLine(std::string_view text)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : text) {
        // A quote toggles grouping and still marks an argument, so `""` gives an empty argument
        // and ab"c d" gives the single argument "abc d".
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::optional<std::string> SwitchOutsideDirectory(std::string_view switches, const std::string& projectDirectory)
{
    // The letters name the error file, listing, cross reference and object file switches, in upper
    // case because word[1] is upper-cased before the lookup.
    static constexpr std::string_view kFileSwitches = "ELXO";
    for (const std::string& word : SplitCommandLine(switches)) {
        // At least three characters: a bare "/E" names no file.
        if (word.size() < 3 || (word[0] != '/' && word[0] != '-'))
            continue;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
        if (kFileSwitches.find(letter) == std::string_view::npos)
            continue;
        const std::string file = word.substr(2);
        // "/E+" and "/E-" switch an output on or off and name no file.
        if (file == "+" || file == "-")
            continue;
        if (!PathInsideDirectory(file, projectDirectory))
            return word;
    }
    return std::nullopt;
}

BuildCommand AssemblerCommand(const std::string& applicationDirectory, const std::string& projectDirectory,
                              const std::string& sourceFile, const std::string& switches)
{
    BuildCommand command;
    command.process.program = applicationDirectory + kAssemblerProgram;
    command.process.arguments.push_back(sourceFile);
    for (std::string& argument : SplitCommandLine(switches))
        command.process.arguments.push_back(std::move(argument));
    command.process.workingDirectory = projectDirectory;
    // Logs the switch text as written, quotes included; the arguments started are the split ones.
    command.commandLine = command.process.program + " " + sourceFile + " " + switches;
    return command;
}

BuildCommand LanguageToolCommand(const std::string& executable, const std::string& arguments,
                                 const std::string& projectDirectory)
{
    BuildCommand command;
    command.process.program = executable;
    command.process.arguments = SplitCommandLine(arguments);
    command.process.workingDirectory = projectDirectory;
    // The executable is quoted only in the logged text, so a path with blanks reads as one word.
    command.commandLine = "\"" + executable + "\" " + arguments;
    return command;
}

}  // namespace zepa
