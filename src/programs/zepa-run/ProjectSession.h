#pragma once
// zepa-run's project sessions: the project is loaded as zepa loads it (ZEPA.INI, the project file,
// the debug file or a build, the equipment) and the commands run in order through the same debug
// engine and build as zepa's menus. Every console line goes to `out` as it is written, the state and
// dump lines too; dialogs go to `err` with their kind.

#include "RunOptions.h"

#include <ostream>

namespace zepa::run {

// kExitDone when every command ran, kExitError for a missing project, an unknown command, a project
// that could not be loaded or an address nobody knows.
int RunProjectSession(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zepa::run
