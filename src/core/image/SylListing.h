#pragma once
// The local-variable listing written next to the project (name + ".SYL") when the debug file has
// local variables; the build results window shows it.

#include "core/image/DebugInfo.h"

#include <string>
#include <vector>

namespace zepa {

// The listing's text, lines ended by "\r\n"; `project` is the project's directory + name.
std::string SylListingText(const std::string& project, const std::vector<LocalVariable>& variables);

// Writes the listing; false when the file cannot be written.
bool WriteSylListing(const std::string& path, const std::string& project, const std::vector<LocalVariable>& variables);

}  // namespace zepa
