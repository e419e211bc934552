#include "core/session/Shutdown.h"

#include "core/hw/HwCtrl.h"
#include "core/session/ProjectLoadStages.h"
#include "core/session/ProjectShell.h"
#include "core/session/Session.h"

namespace zepa {

void Shutdown(Session& session, ProjectShell& shell)
{
    if (!session.Flags().quitWithoutSaving && session.ProjectOpen()) {
        // The saved project has a new signature; the equipment keeps it with the program, so the next
        // start finds the program still loaded.
        if (WriteProjectFile(session.Project(), session.ProjectPath(), shell.CollectLayout(), session.DebugFiles(),
                             session.GetClock(), session.GetUi()))
            session.Hw().WriteSignature(session.Project().Signature);
        session.Hw().CloseUsbHandle();
        WriteProjectHistory(session.Options(), session.Dirs().project, session.Dirs().projectName,
                            session.GlobalOptionsFile(), session.GetUi());
    }
    if (ProjectLoadStages* stages = session.LoadStages())
        stages->Release(session);
}

}  // namespace zepa
