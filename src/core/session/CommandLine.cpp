#include "core/session/CommandLine.h"

#include "core/platform/Paths.h"
#include "core/session/Session.h"
#include "core/session/SessionTexts.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace zepa {

namespace {

constexpr const char* kDebugFileExtension = ".COD";

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

StartupResult Fatal(Session& session, const std::string& text)
{
    session.GetUi().Message(MsgKind::Error, text, MsgButtons::Ok);
    return StartupResult::Terminate;
}

// Takes a history entry (full path without extension) apart.
void UseHistoryEntry(Session& session, const std::string& entry)
{
    const std::size_t slash = entry.rfind('/');
    SessionDirectories& dirs = session.Dirs();
    if (slash == std::string::npos) {
        dirs.project = dirs.initialWork;
        dirs.projectName = entry;
    } else {
        dirs.project = entry.substr(0, slash + 1);
        dirs.projectName = entry.substr(slash + 1);
    }
}

// Anything at all under that name: file, directory, FIFO, device or a dangling link.
bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool IsHelpRequest(const std::string& parameter)
{
    return parameter == "--help" || parameter == "-h" || parameter == "-?" || parameter == "/?";
}

std::string CommandLineHelpForTerminal()
{
    std::string text = texts::kCommandLineHelp;
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text + "\n";
}

StartupResult ParseCommandLine(Session& session, const std::vector<std::string>& parameters)
{
    if (parameters.size() > kMaxCommandLineParameters)
        return Fatal(session, texts::kBadCommandLine);

    SessionDirectories& dirs = session.Dirs();
    bool projectGiven = false;
    for (const std::string& parameter : parameters) {
        if (IsHelpRequest(parameter)) {
            // Asking for help is no project name: the answer is the help, and nothing is opened.
            session.GetUi().Message(MsgKind::Information, texts::kCommandLineHelp, MsgButtons::Ok);
            return StartupResult::Terminate;
        }
        if (Upper(parameter) == texts::kDemoParameter) {
            session.Flags().demoRequested = true;
            continue;
        }
        const PathParts parts = SplitPath(FullPath(parameter, dirs.initialWork));
        const std::string directory = parts.directory.empty() ? dirs.initialWork : parts.directory;
        const std::string extension = Upper(parts.extension);
        // A debug file opened from the desktop opens the project it belongs to, the one of the same name
        // beside it; a debug file without its project is no project specification.
        const bool debugFile = extension == kDebugFileExtension;
        if (parts.name.empty() || (!extension.empty() && extension != kProjectFileExtension && !debugFile) ||
            (debugFile && !FileExists(directory + parts.name + kProjectFileExtension)))
            return Fatal(session, texts::InvalidProjectSpecification(directory + parts.name + parts.extension));

        // A directory (zepa /tmp), or a project file that is a directory, FIFO or device, is no project and
        // cannot become one: offering to create it would only fail or overwrite something else later.
        const std::string named = directory + parts.name + parts.extension;
        // Found whatever the case of its extension, as "Low.zpp" written on another system.
        const std::string projectFile = ProjectFileOnDisk(directory + parts.name);
        if ((extension.empty() && DirectoryExists(named)) || (PathExists(projectFile) && !FileExists(projectFile)))
            return Fatal(session, texts::InvalidProjectSpecification(named));

        dirs.project = directory;
        dirs.projectName = parts.name;
        projectGiven = true;

        if (!FileExists(projectFile)) {
            const MsgAnswer answer = session.GetUi().Message(
                MsgKind::Confirmation, texts::CreateMissingProject(projectFile), MsgButtons::YesNo);
            if (answer != MsgAnswer::Yes)
                return Fatal(session, texts::kNoProject);
            session.Flags().status = StartupStatus::CreateRequested;
            return StartupResult::Continue;
        }
    }

    if (!projectGiven) {
        const std::string& recent = session.Options().ProjectHistory[0];
        if (recent.empty())
            session.Flags().status = StartupStatus::NoProject;
        else
            UseHistoryEntry(session, recent);
    }
    return StartupResult::Continue;
}

}  // namespace zepa

