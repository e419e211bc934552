#pragma once
// The start-up sequence of the environment, in the order the program runs it:
//   LoadGlobalOptionsAtStart, CheckHelpFile   (before any window exists)
//   ... the program creates its windows ...
//   WriteBanner, SelectStartProject            (then the program shows its main window and loads the
//                                               project, see LoadProject)

#include "core/session/StartupResult.h"

#include <string>
#include <vector>

namespace zepa {

class Session;

inline constexpr const char* kExampleProjectFolder = "Projects/Examples/";
inline constexpr const char* kExampleProjectName = "Example";

// Global options to their defaults, then ZEPA.INI: created with the defaults when missing, read, and
// rewritten with the defaults (after telling the user) when it cannot be used.
void LoadGlobalOptionsAtStart(Session& session);

// Help is available when its entry page exists; otherwise the user is warned once.
void CheckHelpFile(Session& session);

// The console's first lines: banner, application directory, initial work directory, an empty line.
void WriteBanner(Session& session);

// Parses the parameters and settles the project to open: the one given, the most recent one, or the
// example project in the application directory (which also asks for the example layout and, later, the
// start-up chooser). Terminate after a fatal error, which has been shown.
StartupResult SelectStartProject(Session& session, const std::vector<std::string>& parameters);

}  // namespace zepa
