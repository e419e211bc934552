/*
 * Decides whether a project's language tool may run. ProjectToolRun turns the project settings
 * into a ToolRun; Decide lets it run in TrustAll mode, when it was confirmed earlier in this
 * session, or when the trust file holds an entry equal in every field. Otherwise it refuses in
 * Refuse mode or asks the user, and a yes is kept both in the session list and in the file.
 * ConfirmAtLoad stores its answer so that ConfirmBeforeBuild reuses it for the same run until
 * EndLoad clears it.
 */
#include "core/settings/ToolTrust.h"

#include "core/platform/IniFile.h"
#include "core/platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace zepa {

namespace {

// The confirmation text is this head, then Describe(run), then kQuestionTail.
constexpr const char* kQuestionHead = "This project runs a program of its own when it is built:\r\r";
constexpr const char* kQuestionControlFile = "\r\rafter writing the control file ";
constexpr const char* kQuestionTail =
    "\r\rRun it only if you trust the project and where it came from.\rAllow this program for this project?";
constexpr const char* kDeclined = "Language tool not confirmed for this project: nothing was run.";
constexpr const char* kRefused = "ERROR: The project's language tool has not been confirmed and was not run:\r\n";
constexpr const char* kNotRemembered = "Cannot keep the confirmation of the language tool in ";

constexpr const char* kAssemblerProgram = "Asm/MPASMWIN";
constexpr const char* kSectionPrefix = "Tool";
constexpr const char* kKeyProject = "Project";
constexpr const char* kKeyExecutable = "Executable";
constexpr const char* kKeyCommandLine = "CommandLine";
constexpr const char* kKeyControlFile = "ControlFile";
constexpr const char* kKeyControlLines = "ControlLines";
constexpr const char* kKeyControlLine = "ControlLine";

// Key of a control line with its index as three uppercase hex digits, e.g. index 26 gives
// "ControlLine01A"; only the low 12 bits are used, which is enough for the at most 64 lines.
std::string ControlLineKey(std::size_t index)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string key = kKeyControlLine;
    key += kDigits[(index >> 8) & 0xF];
    key += kDigits[(index >> 4) & 0xF];
    key += kDigits[index & 0xF];
    return key;
}

std::string CommandText(const ToolRun& run) { return "\"" + run.executable + "\" " + run.commandLine; }

// Shows everything the confirmation covers: the command, then the control file's name and each of
// its lines on a line of its own.
std::string Describe(const ToolRun& run)
{
    std::string text = CommandText(run);
    if (!run.controlFile.empty()) {
        text += kQuestionControlFile + run.controlFile + ":";
        for (const std::string& line : run.controlLines)
            text += "\r" + line;
    }
    return text;
}

// A section without Project or Executable is no entry. CommandLine and ControlFile read as empty
// when missing, and at most kBldLngLinesMax control lines are read; a count of zero or below gives
// none.
std::optional<ToolRun> ReadEntry(const IniFile& ini, const std::string& section)
{
    ToolRun run;
    const auto project = ini.Find(section, kKeyProject);
    const auto executable = ini.Find(section, kKeyExecutable);
    if (!project || !executable)
        return std::nullopt;
    run.projectFile = *project;
    run.executable = *executable;
    run.commandLine = ini.ReadString(section, kKeyCommandLine, "");
    run.controlFile = ini.ReadString(section, kKeyControlFile, "");
    const int32_t lines = ini.ReadInt(section, kKeyControlLines, 0);
    for (int32_t i = 0; i < lines && i < kBldLngLinesMax; ++i)
        run.controlLines.push_back(ini.ReadString(section, ControlLineKey(static_cast<std::size_t>(i)), ""));
    return run;
}

// Creates every prefix that ends before a '/' and then the whole path, owner-only (0700). An
// existing directory is not an error. Starting at index 1 skips the leading '/', so "/a/b" tries
// "/a" and then "/a/b".
bool MakeDirectories(const std::string& directory)
{
    std::string path;
    for (std::size_t at = 1; at <= directory.size(); ++at) {
        if (at == directory.size() || directory[at] == '/') {
            path = directory.substr(0, at);
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return DirectoryExists(directory);
}

}  // namespace

std::optional<ToolRun> ProjectToolRun(const ProjectSettings& project, const std::string& projectFile,
                                      const std::string& projectDirectory, const std::string& applicationDirectory)
{
    // Only a COD project with its language tool enabled runs a tool.
    if (project.ProjectType != 1 || !project.BldLngToolUse)
        return std::nullopt;
    const std::string executable = project.BldLngExecutable;
    // The application's own assembler needs no confirmation. Both paths are resolved to full paths
    // before comparing, and the check is skipped when the application directory is unknown.
    if (!applicationDirectory.empty() && !executable.empty() &&
        FullPath(executable, projectDirectory) == FullPath(kAssemblerProgram, applicationDirectory))
        return std::nullopt;
    ToolRun run;
    run.projectFile = projectFile;
    run.executable = executable;
    run.commandLine = project.BldLngCmdLine;
    if (project.BldLngCtrlFileUse) {
        run.controlFile = project.BldLngCtrlFile;
        // BldLngLineNum is the index of the last line, so -1 gives no lines; the cap keeps the
        // index inside BldLngLines.
        const int last = std::min(project.BldLngLineNum, kBldLngLinesMax - 1);
        for (int i = 0; i <= last; ++i)
            run.controlLines.push_back(project.BldLngLines[static_cast<std::size_t>(i)]);
    }
    return run;
}

// Only absolute values of the variables are used; an unset, empty or relative value falls through
// to the next choice.
std::string ToolTrustStore::DefaultFile()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return WithTrailingSlash(config) + "zepa/trust.ini";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return WithTrailingSlash(home) + ".config/zepa/trust.ini";
    return {};
}

// Rereads the file on every call, so entries added by other sessions count. A missing or
// unreadable file means not trusted.
bool ToolTrustStore::IsTrusted(const ToolRun& run) const
{
    if (file_.empty())
        return false;
    IniFile ini;
    if (ini.Load(file_) != IniLoadResult::Ok)
        return false;
    for (const std::string& section : ini.SectionNames()) {
        if (ReadEntry(ini, section) == run)
            return true;
    }
    return false;
}

bool ToolTrustStore::Remember(const ToolRun& run) const
{
    if (file_.empty() || !MakeDirectories(SplitPath(file_).directory))
        return false;
    IniFile ini;
    // A missing file starts empty, but a file that exists and cannot be loaded is left alone, so
    // it is not replaced by one holding only the new entry.
    if (const IniLoadResult loaded = ini.Load(file_);
        loaded == IniLoadResult::Unreadable || loaded == IniLoadResult::TooLarge)
        return false;
    const std::vector<std::string> sections = ini.SectionNames();
    // Takes the first unused name Tool0, Tool1, …; e.g. with Tool0 and Tool2 present, Tool1 is
    // used.
    int number = 0;
    std::string section;
    do {
        section = kSectionPrefix + std::to_string(number++);
    } while (std::any_of(sections.begin(), sections.end(), [&](const std::string& s) { return s == section; }));
    ini.WriteString(section, kKeyProject, run.projectFile);
    ini.WriteString(section, kKeyExecutable, run.executable);
    ini.WriteString(section, kKeyCommandLine, run.commandLine);
    if (!run.controlFile.empty()) {
        ini.WriteString(section, kKeyControlFile, run.controlFile);
        ini.WriteInt(section, kKeyControlLines, static_cast<int32_t>(run.controlLines.size()));
        for (std::size_t i = 0; i < run.controlLines.size(); ++i)
            ini.WriteString(section, ControlLineKey(i), run.controlLines[i]);
    }
    // What was written must read back as the same run, or the next load would ask again anyway.
    return ini.Save(file_) && IsTrusted(run);
}

// Session and file confirmations are checked before the mode, so Refuse still lets through runs
// that were confirmed earlier.
bool ToolTrust::Decide(const ToolRun& run, Ui& ui, ConsoleLog& console)
{
    if (mode_ == ToolTrustMode::TrustAll ||
        std::find(trustedHere_.begin(), trustedHere_.end(), run) != trustedHere_.end() || store_.IsTrusted(run))
        return true;
    if (mode_ == ToolTrustMode::Refuse) {
        // The refusal goes both to the console log and to an error dialog; refusalHint_ ends the
        // text.
        const std::string text = kRefused + CommandText(run) + refusalHint_;
        console.Add(text);
        ui.Message(MsgKind::Error, text, MsgButtons::Ok);
        return false;
    }
    const MsgAnswer answer =
        ui.Message(MsgKind::Confirmation, kQuestionHead + Describe(run) + kQuestionTail, MsgButtons::YesNo);
    // Any answer other than Yes declines.
    if (answer != MsgAnswer::Yes) {
        console.Add(kDeclined);
        return false;
    }
    // Kept for the session before writing the file, so a write failure only logs a note and the
    // tool still runs this session.
    trustedHere_.push_back(run);
    if (!store_.Remember(run))
        console.Add(kNotRemembered + (store_.File().empty() ? std::string("(no configuration directory)") : store_.File()));
    return true;
}

bool ToolTrust::ConfirmAtLoad(const ToolRun& run, Ui& ui, ConsoleLog& console)
{
    const bool allowed = Decide(run, ui, console);
    // Replaces the answer of any earlier load.
    loadAnswer_ = std::make_pair(run, allowed);
    return allowed;
}

bool ToolTrust::ConfirmBeforeBuild(const ToolRun& run, Ui& ui, ConsoleLog& console)
{
    // The same run as at load reuses that answer without asking again and repeats the declined
    // note when it was no. A run that changed since the load is decided afresh.
    if (loadAnswer_ && loadAnswer_->first == run) {
        if (!loadAnswer_->second)
            console.Add(kDeclined);
        return loadAnswer_->second;
    }
    return Decide(run, ui, console);
}

}  // namespace zepa
