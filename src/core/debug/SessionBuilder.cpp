/*
 * Runs a build from the session's project. Once a debug file has been read, it stores that file's
 * time and its sources' names and times in the project's debug file record, and moves named
 * watches to their symbols' new addresses.
 */
#include "core/debug/SessionBuilder.h"

#include "core/session/Session.h"
#include "core/views/WatchNames.h"
#include "core/views/WatchSlot.h"

namespace zepa {

void SessionBuilder::BuildProject(Session& session)
{
    // The context carries the session's directories, project, image, debug data, console, UI and
    // clock, together with the builder's own process, host and debug-info flag.
    BuildContext context{session.Dirs().application,
                         session.Dirs().project,
                         session.Dirs().projectName,
                         session.Project(),
                         session.Processor(),
                         session.Image(),
                         session.Debug(),
                         session.Console(),
                         session.GetUi(),
                         session.GetClock(),
                         process_,
                         host_,
                         debugInfoValid_};
    context.trust = &session.Trust();
    context.toolTimeoutMs = toolTimeoutMs_;
    last_ = Build(context);
    // Any outcome other than a debug file that was read leaves the record and the watches as they
    // were.
    if (last_.cod != CodResult::Read)
        return;
    // The project file keeps the sources and times of the debug information in use.
    const DebugInfo& info = session.Debug();
    DebugFileRecord& record = session.DebugFiles();
    record.TimeCOD = info.codFileTime;
    // Bounded by both counts, so neither array is indexed past its end.
    for (int i = 0; i < kSourceFiles && i < kDebugSourceFiles; ++i)
        record.Sources[i] = SourceFileStamp{info.sourceFiles[i].name, info.sourceFiles[i].fileTime};
    FollowWatchSymbols(session);
}

void FollowWatchSymbols(Session& session)
{
    FollowWatchNames(session.Project().Watches, WatchNames(session.Debug().dataSymbols, session.Processor()));
}

}  // namespace zepa
