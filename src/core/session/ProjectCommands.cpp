#include "core/session/ProjectCommands.h"

#include "core/hw/HwCtrl.h"
#include "core/platform/Paths.h"
#include "core/session/ProjectFileOps.h"
#include "core/session/ProjectShell.h"
#include "core/session/ProjectTexts.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "core/session/UserDirectories.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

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
    const std::string file = ProjectFileOnDisk(projectPath);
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
    // Another processor or equipment wants another FPGA design, made when the equipment starts again.
    session.Hw().RequestFpgaReconfiguration();
    session.Console().Add(prjtexts::kRestarting);
}

namespace {

std::string UpperText(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string InCaseOf(const std::string& sample, const std::string& name)
{
    const bool lower = std::any_of(sample.begin(), sample.end(), [](unsigned char c) { return std::islower(c); });
    std::string out = name;
    if (lower)
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

// The deleted project leaves the history, so Reopen and the next start do not offer it.
void ForgetProject(GlobalOptions& options, const std::string& projectPath)
{
    auto& history = options.ProjectHistory;
    const auto kept = std::remove(history.begin(), history.end(), projectPath);
    std::fill(kept, history.end(), std::string());
}

}  // namespace

std::string ReplaceSourceProcessor(const std::string& text, const std::string& oldName, const std::string& newName)
{
    // LIST ... P=16F84A ... (with or without "PIC"), and #include <p16f84a.inc> or "P16F84A.INC".
    static const std::regex list(R"(^(\s*LIST\b[^;\r\n]*?\bP\s*=\s*(?:PIC)?)([0-9A-Z]+))", std::regex::icase);
    static const std::regex include(R"(^(\s*#include\s*[<"]P)([0-9A-Z]+)(\.INC[>"]))", std::regex::icase);
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(line, m, list) || std::regex_search(line, m, include)) {
            if (UpperText(m[2].str()) == UpperText(oldName))
                line = m[1].str() + InCaseOf(m[2].str(), newName) + line.substr(static_cast<std::size_t>(m.position(2) + m.length(2)));
        }
        out += line;
        start = end;
    }
    return out;
}

bool OfferSourceProcessorUpdate(Session& session, int oldProcType)
{
    const ProjectSettings& project = session.Project();
    if (project.ProjectType != 0 || project.ProcType == oldProcType || oldProcType <= 0)
        return false;
    const std::string oldName = ProcessorList()[static_cast<std::size_t>(oldProcType)].name;
    const std::string newName = ProcessorList()[project.ProcType].name;
    const std::string path = session.ProjectPath() + ".ASM";
    if (oldName.empty() || newName.empty() || !FileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string changed = ReplaceSourceProcessor(text, oldName, newName);
    if (changed == text)
        return false;
    Ui& ui = session.GetUi();
    if (ui.Message(MsgKind::Confirmation, prjtexts::UpdateSourceProcessor(path, ProcessorDisplayName(project.ProcType)),
                   MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    // Written beside and renamed over, so a failed write never leaves half a source.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << changed;
        out.close();
        if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::remove(temporary.c_str());
            ui.Message(MsgKind::Error, prjtexts::kSourceProcessorNotUpdated + path, MsgButtons::Ok);
            return false;
        }
    }
    session.Console().Add(prjtexts::kSourceProcessorUpdated + path);
    return true;
}

bool DeleteProject(Session& session)
{
    Ui& ui = session.GetUi();
    ConsoleLog& console = session.Console();
    if (ui.Message(MsgKind::Warning, prjtexts::kDeleteWarning, MsgButtons::YesNo) != MsgAnswer::Yes) {
        console.Add(prjtexts::kNoProjectToDelete);
        return false;
    }
    const std::optional<PathParts> chosen = AskForProjectFile(session, prjtexts::kDeleteProjectTitle);
    if (!chosen) {
        console.Add(prjtexts::kNoProjectToDelete);
        return false;
    }
    console.Add(prjtexts::kGoingToDelete + chosen->directory + chosen->name);
    if (ui.Message(MsgKind::Confirmation, prjtexts::kAreYouSure, MsgButtons::YesNo) != MsgAnswer::Yes) {
        console.Add(prjtexts::kNoProjectToDelete);
        return false;
    }
    // Compared before the files go: afterwards the project file no longer exists to compare with.
    const std::string deleted = chosen->directory + chosen->name;
    const bool openOne = session.ProjectOpen() &&
                         SameFile(deleted + kProjectFileExtension, session.ProjectFile());
    DeleteProjectFiles(chosen->directory, chosen->name, ui, console);
    session.Hw().RequestFpgaReconfiguration();
    // The project file may be gone even when the delete as a whole failed (no editor layout to back up).
    if (FileExists(deleted + kProjectFileExtension))
        return false;
    ForgetProject(session.Options(), deleted);
    if (!openOne)
        return false;
    // Saving it at exit or at the next switch would bring the deleted project back.
    ForgetProject(session.Options(), session.ProjectPath());
    session.SetProjectOpen(false);
    return true;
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
