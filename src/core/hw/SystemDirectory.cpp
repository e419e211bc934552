/*
 * Reads the system directory from the environment: unset or empty gives the default, a relative
 * path gives std::nullopt, and an absolute one gets a trailing slash, so "/opt/z" becomes
 * "/opt/z/".
 */
#include "core/hw/SystemDirectory.h"

#include "core/platform/Paths.h"

#include <cstdlib>

namespace zepa {

std::optional<std::string> SystemDirectory()
{
    const char* value = std::getenv(kSystemDirectoryVariable);
    if (!value || !*value) return std::string(kDefaultSystemDirectory);
    if (value[0] != '/') return std::nullopt;
    return WithTrailingSlash(value);
}

}  // namespace zepa
