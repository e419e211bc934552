#pragma once
// Directories and path pieces. Directories are always handed around with a trailing "/", so a file path
// is simply directory + name + extension.

#include <string>
#include <string_view>

namespace zepa {

struct PathParts {
    std::string directory;  // with trailing "/", empty when the path has no directory part
    std::string name;       // file name without extension
    std::string extension;  // from the last "." of the file name on, including it; may be empty
};

// Directory of the running program (from /proc/self/exe) with trailing "/"; empty when unknown.
std::string ApplicationDirectory();
// The process's current directory with trailing "/"; empty when unknown.
std::string CurrentDirectory();
// Makes the directory the process's current directory.
bool ChangeDirectory(const std::string& directory);

// Adds "/" unless the text is empty or already ends with it.
std::string WithTrailingSlash(std::string_view directory);
// directory + name with exactly one "/" between them.
std::string JoinPath(std::string_view directory, std::string_view name);
// Splits "dir/name.ext" into "dir/", "name", ".ext".
PathParts SplitPath(std::string_view path);
// Absolute path: relative paths are taken from baseDirectory; "." and ".." parts are resolved
// by text alone (the file need not exist).
std::string FullPath(std::string_view path, std::string_view baseDirectory);

// True when path (a relative one is taken from directory) names something inside directory, both as
// written and as the file system resolves it: no ".." and no symbolic link along the way leads out of
// it. The directory itself is not inside.
bool PathInsideDirectory(std::string_view path, const std::string& directory);

bool FileExists(const std::string& path);       // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);

}  // namespace zepa
