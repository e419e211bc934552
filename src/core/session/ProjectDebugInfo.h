#pragma once
// Reading the project's debug file while the project is loaded: the program image, the debug
// information and the source-file record saved with the project. A file that cannot be used is
// reported and the project is built instead.

#include "core/image/DebugInfoReader.h"

namespace zepa {

class ProjectBuilder;
class Session;

// Reads ProjectDirectory + ProjectName + ".COD" into the session. On failure the console (and, except
// for a missing file, a warning) says why, and `builder` builds the project; without a builder nothing
// is built. Returns the reader's result.
CodResult LoadProjectDebugInfo(Session& session, ProjectBuilder* builder);

}  // namespace zepa
