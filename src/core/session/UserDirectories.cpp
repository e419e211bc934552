/*
 * Decides where a user's settings and projects go and creates such directories. Both start in the
 * application directory. They move under the user's home only when the installed marker file
 * exists there and the environment gives an absolute path. Directories are created one path
 * component at a time.
 */
#include "core/session/UserDirectories.h"

#include "core/platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace zepa {

namespace {

constexpr const char* kProjectsFolder = "Projects/";

// Null and relative values are both rejected.
bool Absolute(const char* value) { return value && *value == '/'; }

}  // namespace

UserDirectories DecideUserDirectories(const std::string& applicationDirectory, const char* xdgConfigHome,
                                      const char* home)
{
    UserDirectories dirs;
    dirs.config = applicationDirectory;
    dirs.projects = applicationDirectory + kProjectsFolder;
    dirs.installed = FileExists(applicationDirectory + kInstalledMarkerFile);
    if (!dirs.installed)
        return dirs;
    // XDG_CONFIG_HOME wins over HOME for the settings; the projects folder depends on HOME alone.
    if (Absolute(xdgConfigHome))
        dirs.config = WithTrailingSlash(xdgConfigHome) + "zepa/";
    else if (Absolute(home))
        dirs.config = WithTrailingSlash(home) + ".config/zepa/";
    if (Absolute(home))
        dirs.projects = WithTrailingSlash(home) + kUserProjectsFolder;
    return dirs;
}

UserDirectories UserDirectoriesFromEnvironment(const std::string& applicationDirectory)
{
    return DecideUserDirectories(applicationDirectory, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool MakeUserDirectories(const std::string& directory)
{
    // Starts at 1 so a leading '/' does not yield an empty prefix; "/a/b/" runs mkdir on "/a",
    // "/a/b" and then the whole string, where an existing directory's EEXIST is accepted.
    for (std::size_t at = 1; at <= directory.size(); ++at) {
        if (at == directory.size() || directory[at] == '/') {
            const std::string path = directory.substr(0, at);
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    // mkdir can also fail with EEXIST for a file that is not a directory, hence this final check.
    return DirectoryExists(directory);
}

}  // namespace zepa
