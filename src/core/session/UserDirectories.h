#pragma once
// Where a user's settings and projects go. A build tree's application directory is the user's own and
// keeps ZEPA.INI and the projects; an installed one (marked by kInstalledMarkerFile, written by the
// installation) is shared and read-only, so each user's ZEPA.INI and history live in
// "$XDG_CONFIG_HOME/zepa/" ("~/.config/zepa/") and new projects in "~/ZEPA Projects/".

#include <string>

namespace zepa {

inline constexpr const char* kInstalledMarkerFile = "INSTALLED";
// The first ZEPA.INI of a user of an installed application directory is a copy of this file.
inline constexpr const char* kShippedGlobalOptionsFile = "ZEPA.INI.default";
inline constexpr const char* kUserProjectsFolder = "ZEPA Projects/";

struct UserDirectories {
    bool installed = false;
    std::string config;    // where ZEPA.INI and the display options live, with trailing "/"
    std::string projects;  // where the project dialogs start, with trailing "/"
};

// xdgConfigHome and home are the environment's values (null when unset); relative ones are ignored.
// Without a usable one the application directory serves, as in a build tree.
UserDirectories DecideUserDirectories(const std::string& applicationDirectory, const char* xdgConfigHome,
                                      const char* home);
// The same from the process's environment.
UserDirectories UserDirectoriesFromEnvironment(const std::string& applicationDirectory);

// Creates the directory and its missing parents (mode 0700, as for a user's configuration). True when
// it exists afterwards.
bool MakeUserDirectories(const std::string& directory);

}  // namespace zepa
