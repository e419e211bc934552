#pragma once
// The program's parameters: at most two, "[ProjectPath]<ProjectName>[.ZPP]" and "/DEMO" (any case).

#include "core/session/StartupResult.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zepa {

class Session;

inline constexpr std::size_t kMaxCommandLineParameters = 2;

// Fills ProjectDirectory, ProjectName, DemoRequested and StartupStatus. A project parameter is taken
// relative to the initial work directory; its file must exist, else the user is asked whether to create
// it (Yes: StartupStatus 'V', the remaining parameters are not looked at). Without a project parameter
// the most recent project of the history is used, or StartupStatus 'U' when the history is empty.
// Terminate after a fatal error, which has been shown.
// "--help" and "-h" (also "-?", "/?") are help requests: ParseCommandLine shows the help and ends.
StartupResult ParseCommandLine(Session& session, const std::vector<std::string>& parameters);

bool IsHelpRequest(const std::string& parameter);

// The parameter help with line ends for a terminal.
std::string CommandLineHelpForTerminal();

}  // namespace zepa
