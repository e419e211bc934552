#pragma once
// Writing settings key by key into an existing file: everything else the file holds survives.

#include "core/platform/IniFile.h"

#include <string>

namespace zepa {

// Loads the file, lets `change` write its keys and saves. A missing file, or one far too large to be a
// settings file, is replaced; a file that exists but could not be read is left alone (false).
template <typename Change>
bool UpdateIniFile(const std::string& path, Change change)
{
    IniFile ini;
    if (ini.Load(path) == IniLoadResult::Unreadable) return false;
    change(ini);
    return ini.Save(path);
}

}  // namespace zepa
