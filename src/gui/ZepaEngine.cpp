/*
 * Serves the debug engine's view callbacks and the builder's window steps by forwarding each one
 * to a single main-window call. The constructor gives the main window the engine, the builder and
 * the session's equipment, and the destructor takes all three back, so the window keeps no
 * pointers into a destroyed engine.
 */
#include "gui/ZepaEngine.h"

#include "core/session/Session.h"
#include "core/session/SessionEquipment.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMain.h"

namespace zepa::gui {

// buildHost_ takes engine_.Control() and builder_ takes buildHost_, so these members must be built
// in this order, which the declaration order in the header gives.
ZepaEngine::ZepaEngine(Session& session, TMain& main, Process& process)
    : session_(session),
      main_(main),
      engine_(session, this),
      buildHost_(engine_.Control(), this),
      builder_(process, buildHost_)
{
    main_.SetDebugCommands(&engine_);
    main_.SetProjectBuilder(&builder_);
    main_.SetEquipmentStages(&session_.Equipment());
}

ZepaEngine::~ZepaEngine()
{
    main_.SetDebugCommands(nullptr);
    main_.SetProjectBuilder(nullptr);
    main_.SetEquipmentStages(nullptr);
}

void ZepaEngine::RefillProgramMemory()
{
    main_.ProgMem()->Naplnit();
}

void ZepaEngine::RefillSource()
{
    main_.SrcCode()->Naplnit();
}

void ZepaEngine::RefreshProgramMemory()
{
    main_.ProgMem()->Obnovit();
}

void ZepaEngine::SuspendPolling()
{
    main_.PausePoll();
}

void ZepaEngine::ResumePolling()
{
    main_.ResumePoll();
}

void ZepaEngine::BringMainWindowToFront()
{
    main_.BringToFront();
}

void ZepaEngine::ShowBuildResults(BuildResultsPage page)
{
    main_.ShowBuildResults(static_cast<int>(page));
}

void ZepaEngine::FillBuildResults()
{
    // Does nothing when no build-results window is open.
    if (TMDIWindow* results = main_.FindDebugWindow(LayoutWindow::Bldr))
        results->Naplnit();
}

void ZepaEngine::FillCodeViews()
{
    main_.FillCodeViews();
}

void ZepaEngine::ToolRunning(bool running)
{
    main_.SetToolRunning(running);
}

bool ZepaEngine::StopRequested()
{
    return main_.ToolStopRequested();
}

}  // namespace zepa::gui
