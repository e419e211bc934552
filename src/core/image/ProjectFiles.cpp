/*
 * Builds the path of a build output file from the project directory, name and extension. Prefers
 * the extension as given and switches to its lower-case form only when that file exists and the
 * given one does not. `projectDirectory` is joined without a separator, so it must already end
 * with '/'.
 */
#include "core/image/ProjectFiles.h"

#include "core/platform/Paths.h"

#include <cctype>

namespace zepa {

std::string ProjectFilePath(const std::string& projectDirectory, const std::string& projectName,
                            const std::string& extension)
{
    const std::string path = projectDirectory + projectName + extension;
    std::string lowerExtension = extension;
    for (char& c : lowerExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string lower = projectDirectory + projectName + lowerExtension;
    // For ".COD": "dir/prj.COD" wins unless only "dir/prj.cod" exists. When neither file exists,
    // the given-case path is returned. Only the extension is lowered, never the name.
    return !FileExists(path) && FileExists(lower) ? lower : path;
}

}  // namespace zepa
