/*
 * String-level helpers for '/'-separated paths, plus thin wrappers over POSIX calls. Directory
 * strings carry a trailing slash, which JoinPath, CurrentDirectory and ApplicationDirectory keep.
 * FullPath normalises paths purely by text. PathInsideDirectory adds a second check on top of it,
 * resolved through realpath against the file system.
 */
#include "core/platform/Paths.h"

#include <optional>
#include <vector>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zepa {

std::string WithTrailingSlash(std::string_view directory)
{
    std::string d(directory);
    // An empty directory stays empty instead of becoming "/".
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

std::string JoinPath(std::string_view directory, std::string_view name)
{
    while (!name.empty() && name.front() == '/' && !directory.empty()) name.remove_prefix(1);
    return WithTrailingSlash(directory) + std::string(name);
}

std::string ApplicationDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // An error or a result that fills the whole buffer, and so may be truncated, gives an empty
    // string. Otherwise the directory part includes its trailing slash.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return SplitPath(buffer).directory;
}

std::string CurrentDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) return {};
    buffer.resize(buffer.find('\0'));
    return WithTrailingSlash(buffer);
}

bool ChangeDirectory(const std::string& directory) { return !directory.empty() && ::chdir(directory.c_str()) == 0; }

PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    const auto slash = path.rfind('/');
    std::string_view file = path;
    if (slash != std::string_view::npos) {
        parts.directory = std::string(path.substr(0, slash + 1));
        file = path.substr(slash + 1);
    }
    const auto dot = file.rfind('.');
    // The extension keeps its dot: "/x/a.b.c" gives "/x/", "a.b" and ".c". ".bashrc" gives an
    // empty name and extension ".bashrc". A path without '/' has an empty directory.
    if (dot == std::string_view::npos || file == "." || file == "..") {
        parts.name = std::string(file);
    } else {
        parts.name = std::string(file.substr(0, dot));
        parts.extension = std::string(file.substr(dot));
    }
    return parts;
}

std::string FullPath(std::string_view path, std::string_view baseDirectory)
{
    // Purely textual, without following links. FullPath("../b/./c/", "/x/y/") drops "y", skips
    // ".", and gives "/x/b/c/". ".." at the root is dropped, and an empty result becomes "/".
    std::string whole = !path.empty() && path.front() == '/' ? std::string(path) : JoinPath(baseDirectory, path);
    const bool trailingSlash = !whole.empty() && whole.back() == '/';

    std::vector<std::string_view> parts;
    std::string_view rest = whole;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto part : parts) out += "/" + std::string(part);
    if (out.empty() || trailingSlash) out += '/';
    return out;
}

namespace {

std::optional<std::string> RealPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

bool StartsWithDirectory(const std::string& path, const std::string& directoryWithSlash)
{
    // Strict prefix: the directory itself does not count as inside it.
    return path.size() > directoryWithSlash.size() && path.compare(0, directoryWithSlash.size(), directoryWithSlash) == 0;
}

}  // namespace

bool PathInsideDirectory(std::string_view path, const std::string& directory)
{
    if (path.empty() || directory.empty()) return false;
    const std::string base = WithTrailingSlash(FullPath(directory, CurrentDirectory()));
    // The textual test comes first, so a path that climbs out with ".." or names the base itself
    // fails before any file system access.
    if (!StartsWithDirectory(FullPath(path, base), base)) return false;

    // As the system sees it: the longest part of the path that exists, with its links resolved, and
    // the rest, which must not climb back up.
    const auto realBase = RealPath(base);
    if (!realBase) return false;
    const std::string realBaseSlash = WithTrailingSlash(*realBase);
    const std::string raw = !path.empty() && path.front() == '/' ? std::string(path) : base + std::string(path);
    std::string existing = raw;
    std::string rest;
    // Example: base /p/ and path "new/file", with neither existing. "/p/new/file" and "/p/new"
    // fail to resolve and move into rest, leaving "/p" to resolve. Then "new/file" is checked
    // against the real base.
    while (true) {
        while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
        if (const auto real = RealPath(existing)) {
            if (rest.empty()) return StartsWithDirectory(*real, realBaseSlash);
            // rest names entries that do not exist yet, so a ".." in it cannot be resolved and is
            // refused outright.
            if (rest == ".." || rest.rfind("../", 0) == 0 || rest.find("/../") != std::string::npos ||
                (rest.size() >= 3 && rest.compare(rest.size() - 3, 3, "/..") == 0))
                return false;
            return StartsWithDirectory(WithTrailingSlash(*real) + rest, realBaseSlash);
        }
        // Something is there that cannot be resolved: a link to nowhere (it may point out later).
        struct stat st {};
        if (::lstat(existing.c_str(), &st) == 0) return false;
        const auto slash = existing.rfind('/');
        // Climbing reached the root or a path without any slash, and nothing could be resolved.
        if (slash == std::string::npos || slash == 0) return false;
        rest = existing.substr(slash + 1) + (rest.empty() ? "" : "/" + rest);
        existing.resize(slash);
    }
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts as existing. Directories do not
    // count.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace zepa
