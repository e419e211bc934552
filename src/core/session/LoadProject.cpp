#include "core/session/LoadProject.h"

#include "core/hw/EquipmentNames.h"
#include "core/platform/Paths.h"
#include "core/session/ProjectLoadStages.h"
#include "core/session/ProjectShell.h"
#include "core/session/Session.h"
#include "core/session/SessionTexts.h"

namespace zepa {

namespace {

constexpr int kProcTypeUnknown = 0;  // taken from the debug file later
constexpr int kDefaultProcType = 2;  // PIC16F84A

LoadOutcome ResolveFailedLoad(Session& session, ProjectShell& shell)
{
    session.GetUi().Message(MsgKind::Error,
                            texts::ProblemLoadingProject(session.ProjectPath() + kProjectFileExtension),
                            MsgButtons::Ok);
    switch (shell.ShowReducedChooser()) {
    case ReducedChoice::OpenProject: return LoadOutcome::OpenProjectRequested;
    case ReducedChoice::NewProject: return LoadOutcome::NewProjectRequested;
    case ReducedChoice::None:
    case ReducedChoice::Quit: break;
    }
    return LoadOutcome::Terminate;
}

}  // namespace

LoadOutcome LoadProject(Session& session, ProjectShell& shell)
{
    SessionDirectories& dirs = session.Dirs();
    ConsoleLog& console = session.Console();

    shell.HideDebugWindows();
    if (dirs.projectName.empty())
        dirs.projectName = texts::kNoName;
    shell.SetMainCaption(texts::kCaptionPrefix + dirs.project + dirs.projectName);

    session.Run() = RunState{};
    session.Flags().status = StartupStatus::Normal;
    ChangeDirectory(dirs.project);  // a missing directory shows up as a missing project file below
    dirs.work = dirs.project;

    ProjectSettings& project = session.Project();
    session.SetProjectOpen(false);
    SetProjectDefaults(project, session.Options().DefaultLayout);
    session.Processor() = SelectProcessor(project.ProcType);
    session.DebugFiles() = DebugFileRecord{};
    if (ReadProjectFile(project, session.ProjectPath()) != ProjectFileResult::Read)
        return ResolveFailedLoad(session, shell);
    if (project.ProcType != kProcTypeUnknown && ProcessorDisplayName(project.ProcType).empty()) {
        // A processor this program does not know would leave a device model without memory: the default
        // processor is used instead, and the user is told.
        const std::string text = texts::UnknownProjectProcessor(project.ProcType);
        console.Add(text);
        session.GetUi().Message(MsgKind::Warning, text, MsgButtons::Ok);
        project.ProcType = kDefaultProcType;
    }
    session.Processor() = SelectProcessor(project.ProcType);
    session.SetProjectOpen(true);

    shell.ApplyLayout(project.Layout);
    if (session.Flags().useExampleLayout) {
        session.Options().DefaultLayout = BuiltInLayout(session.ScreenWidth());
        shell.ApplyLayout(session.Options().DefaultLayout);
    }

    console.Add(texts::kProjectSelected + dirs.project + dirs.projectName);
    console.Add(texts::kEquipment + EquipmentLongName(project.Equipment));
    console.Add(texts::kDeviceType + ProcessorDisplayName(project.ProcType));
    shell.SetEquipmentLabel(EquipmentShortName(project.Equipment));

    // A project from elsewhere may name any program as its language tool: before anything of it runs,
    // the user sees what would run and decides (the build that may follow keeps that answer).
    session.Trust().EndLoad();
    if (const auto tool = ProjectToolRun(project, session.ProjectFile(), dirs.project, dirs.application))
        session.Trust().ConfirmAtLoad(*tool, session.GetUi(), console);

    if (ProjectLoadStages* stages = session.LoadStages()) {
        stages->LoadDebugInfo(session);
        stages->StartEquipment(session);
        if (session.Flags().status != StartupStatus::Normal) {
            console.Add(texts::kStartupProblems);
            session.GetUi().Message(MsgKind::Warning, texts::kStartupProblems, MsgButtons::Ok);
        }
    }

    session.Trust().EndLoad();
    console.Add(texts::kProjectLoaded + dirs.project + dirs.projectName);
    return LoadOutcome::Loaded;
}

}  // namespace zepa
