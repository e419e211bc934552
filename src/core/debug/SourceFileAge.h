#pragma once
// Whether the loaded program is out of date: used by the external editor link to decide on an
// automatic build.

#include "core/image/DebugInfo.h"

#include <string>

namespace zepa {

// True when the debug file (directory + name + ".COD") is missing, or when the latest file time of
// the sources listed in the debug information is not earlier than the debug file's. Sources that no
// longer exist do not count: rebuilding cannot bring them back.
bool SourcesNewerThanDebugFile(const DebugInfo& info, const std::string& projectDirectory,
                               const std::string& projectName);

}  // namespace zepa
