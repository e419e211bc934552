#include "core/session/ProjectCommands.h"

#include "core/hw/HwCtrl.h"
#include "core/platform/Paths.h"
#include "core/session/ProjectFileOps.h"
#include "core/session/ProjectShell.h"
#include "core/session/ProjectTexts.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "core/session/UserDirectories.h"

#include <array>

namespace zepa {

namespace {

// Build products and old backups, deleted in this order.
constexpr std::array<const char*, 7> kDeletedExtensions = {".ERR", ".LST", ".XRF", ".COD", ".HEX", ".~ZP", ".~ZL"};

// The project file and the editor's layout file, each with its backup.
struct BackedUpFile {
    const char* extension;
    const char* backup;
};
constexpr std::array<BackedUpFile, 2> kBackedUpFiles = {{{".ZPP", ".~ZP"}, {".ZLE", ".~ZL"}}};

// The folder the open and new project dialogs start in. An installed system's user gets his own, made on
// first use so that the dialogs can show it.
std::string UserProjectsFolder(Session& session)
{
    const std::string& folder = session.Dirs().projects;
    if (session.Dirs().installed && !DirectoryExists(folder))
        MakeUserDirectories(folder);
    return folder;
}

void Remove(const std::string& path, Ui& ui)
{
    if (RemoveFile(path) == RemoveResult::Failed)
        ui.Message(MsgKind::Error, prjtexts::kCannotDeleteFile + path, MsgButtons::Ok);
}

std::optional<PathParts> AskForProjectFile(Session& session, const char* title)
{
    const std::optional<std::string> chosen =
        session.GetUi().OpenFileName(title, session.Dirs().project, prjtexts::kProjectFilter);
    if (!chosen)
        return std::nullopt;
    PathParts parts = SplitPath(FullPath(*chosen, session.Dirs().work));
    if (parts.name.empty())
        return std::nullopt;
    return parts;
}

}  // namespace

void SaveBeforeSwitch(Session& session, ProjectShell& shell, bool keepSignature)
{
    HwCtrl& hw = session.Hw();
    // The project left behind stays in the recent list (written with the history at the end).
    if (session.ProjectOpen())
        RememberProject(session.Options(), session.ProjectPath());
    if (session.ProjectOpen() &&
        WriteProjectFile(session.Project(), session.ProjectPath(), shell.CollectLayout(), session.DebugFiles(),
                         session.GetClock(), session.GetUi()) &&
        keepSignature)
        hw.WriteSignature(session.Project().Signature);
    hw.CloseUsbHandle();
}

bool ChooseProjectToOpen(Session& session, ProjectShell& shell)
{
    ConsoleLog& console = session.Console();
    console.Add(prjtexts::kOpenProjectLog);
    const std::optional<PathParts> chosen = AskForProjectFile(session, prjtexts::kOpenProjectTitle);
    if (!chosen) {
        console.Add(prjtexts::kNoProjectOpened);
        console.Add(session.ProjectPath() + kProjectFileExtension);
        return false;
    }
    SaveBeforeSwitch(session, shell, true);
    // Another project may want another FPGA design.
    session.Hw().RequestFpgaReconfiguration();
    session.Dirs().project = chosen->directory;
    session.Dirs().projectName = chosen->name;
    return true;
}

bool ChooseRecentProject(Session& session, ProjectShell& shell, const std::string& projectPath)
{
    ConsoleLog& console = session.Console();
    console.Add(prjtexts::kReopenProjectLog);
    const std::string file = projectPath + kProjectFileExtension;
    if (!FileExists(file)) {
        session.GetUi().Message(MsgKind::Error, prjtexts::kRecentProjectGone + file, MsgButtons::Ok);
        console.Add(prjtexts::kNoProjectOpened);
        console.Add(session.ProjectPath() + kProjectFileExtension);
        return false;
    }
    const PathParts chosen = SplitPath(file);
    SaveBeforeSwitch(session, shell, true);
    session.Hw().RequestFpgaReconfiguration();
    session.Dirs().project = chosen.directory;
    session.Dirs().projectName = chosen.name;
    return true;
}

void PrepareRestartWithNewParameters(Session& session, ProjectShell& shell)
{
    // The equipment's program was built for the old parameters: it must not pass for the saved project's.
    SaveBeforeSwitch(session, shell, false);
    session.Console().Add(prjtexts::kRestarting);
}

void DeleteProject(Session& session)
{
    Ui& ui = session.GetUi();
    ConsoleLog& console = session.Console();
    if (ui.Message(MsgKind::Warning, prjtexts::kDeleteWarning, MsgButtons::YesNo) != MsgAnswer::Yes) {
        console.Add(prjtexts::kNoProjectToDelete);
        return;
    }
    const std::optional<PathParts> chosen = AskForProjectFile(session, prjtexts::kDeleteProjectTitle);
    if (!chosen) {
        console.Add(prjtexts::kNoProjectToDelete);
        return;
    }
    console.Add(prjtexts::kGoingToDelete + chosen->directory + chosen->name);
    if (ui.Message(MsgKind::Confirmation, prjtexts::kAreYouSure, MsgButtons::YesNo) != MsgAnswer::Yes) {
        console.Add(prjtexts::kNoProjectToDelete);
        return;
    }
    DeleteProjectFiles(chosen->directory, chosen->name, ui, console);
    session.Hw().RequestFpgaReconfiguration();
}

bool DeleteProjectFiles(const std::string& directory, const std::string& name, Ui& ui, ConsoleLog& console)
{
    const std::string base = directory + name;
    for (const char* extension : kDeletedExtensions)
        Remove(base + extension, ui);

    std::array<bool, kBackedUpFiles.size()> backedUp{};
    for (std::size_t i = 0; i < kBackedUpFiles.size(); ++i)
        backedUp[i] = CopyFileBytes(base + kBackedUpFiles[i].extension, base + kBackedUpFiles[i].backup);
    const bool allBackedUp = backedUp[0] && backedUp[1];
    if (allBackedUp) {
        console.Add(prjtexts::kProjectDeleted);
    } else {
        console.Add(prjtexts::kDeleteFailed);
        ui.Message(MsgKind::Error, prjtexts::kDeleteFailed, MsgButtons::Ok);
    }

    // A file without its backup stays: deleting it would lose it for good.
    for (std::size_t i = 0; i < kBackedUpFiles.size(); ++i)
        if (backedUp[i])
            Remove(base + kBackedUpFiles[i].extension, ui);
    return allBackedUp;
}

void BeginStartChoice(Session& session)
{
    session.Flags().useExampleLayout = false;
    session.Dirs().projectName.clear();
}

StartChoice ApplyStartChoice(Session& session, int answer)
{
    SessionDirectories& dirs = session.Dirs();
    switch (answer) {
    case static_cast<int>(StartChoice::UseExample):
        dirs.project = dirs.application + kExampleProjectFolder;
        dirs.projectName = kExampleProjectName;
        return StartChoice::UseExample;
    case static_cast<int>(StartChoice::Quit):
        session.GetUi().Message(MsgKind::Information, prjtexts::kSeeYouLater, MsgButtons::Ok);
        return StartChoice::Quit;
    case static_cast<int>(StartChoice::OpenProject):
        dirs.project = UserProjectsFolder(session);
        return StartChoice::OpenProject;
    case static_cast<int>(StartChoice::NewProject):
        dirs.project = UserProjectsFolder(session);
        return StartChoice::NewProject;
    default:
        // Closed without an answer: the example on screen stays the project. A project without a name
        // would send the next build or save to "<directory>/.ASM".
        dirs.project = dirs.application + kExampleProjectFolder;
        dirs.projectName = kExampleProjectName;
        return StartChoice::Closed;
    }
}

}  // namespace zepa
