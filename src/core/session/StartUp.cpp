#include "core/session/StartUp.h"

#include "core/platform/Paths.h"
#include "core/session/CommandLine.h"
#include "core/session/HelpFiles.h"
#include "core/session/Session.h"
#include "core/session/SessionTexts.h"
#include "core/session/UserDirectories.h"
#include "core/session/ProjectFileOps.h"

namespace zepa {

namespace {

void SetDefaults(Session& session)
{
    SetGlobalDefaults(session.Options(), session.ScreenWidth());
    session.Project().Equipment = EquipmentKind::Demo;
    session.Project().Layout = session.Options().DefaultLayout;
}

}  // namespace

void LoadGlobalOptionsAtStart(Session& session)
{
    SetDefaults(session);
    const std::string path = session.GlobalOptionsFile();
    if (!FileExists(path) && session.Dirs().installed) {
        // A user's first start on an installed system: his ZEPA.INI begins as the one shipped with it.
        // When that cannot be done the defaults are written below, which reports what went wrong.
        const SessionDirectories& dirs = session.Dirs();
        if (MakeUserDirectories(dirs.config))
            CopyFileBytes(dirs.application + kShippedGlobalOptionsFile, path);
    }
    if (!FileExists(path)) {
        // A first run creates the file silently. When even that fails the user has just been told that
        // the directory cannot be written; reading and rewriting would only repeat it.
        if (!WriteGlobalOptions(session.Options(), path, session.GetUi()))
            return;
    }
    if (ReadGlobalOptions(session.Options(), path))
        return;

    session.GetUi().Message(MsgKind::Information, texts::GlobalOptionsRecreated(path), MsgButtons::Ok);
    SetDefaults(session);
    WriteGlobalOptions(session.Options(), path, session.GetUi());
}

void CheckHelpFile(Session& session)
{
    const std::string path = HelpFilePath(session.Dirs().application);
    session.Flags().helpAvailable = FileExists(path);
    if (!session.Flags().helpAvailable)
        session.GetUi().Message(MsgKind::Warning, texts::HelpNotAvailable(path), MsgButtons::Ok);
}

void WriteBanner(Session& session)
{
    ConsoleLog& console = session.Console();
    console.Add(texts::kBanner);
    console.Add(texts::kApplicationDirectory + session.Dirs().application);
    console.Add(texts::kInitialWorkDirectory + session.Dirs().initialWork);
    console.Add("");
}

StartupResult SelectStartProject(Session& session, const std::vector<std::string>& parameters)
{
    if (ParseCommandLine(session, parameters) == StartupResult::Terminate)
        return StartupResult::Terminate;

    StartupFlags& flags = session.Flags();
    SessionDirectories& dirs = session.Dirs();
    if (flags.status == StartupStatus::CreateRequested) {
        flags.createDirectory = dirs.project;
        flags.createName = dirs.projectName;
    }
    if (flags.status == StartupStatus::NoProject || flags.status == StartupStatus::CreateRequested) {
        flags.useExampleLayout = true;
        dirs.project = dirs.application + kExampleProjectFolder;
        dirs.projectName = kExampleProjectName;
    }
    if (dirs.projectName.empty()) {
        session.GetUi().Message(MsgKind::Error, texts::kNoProject, MsgButtons::Ok);
        return StartupResult::Terminate;
    }
    return StartupResult::Continue;
}

}  // namespace zepa
