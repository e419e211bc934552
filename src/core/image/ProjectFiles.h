#pragma once
// Paths of the files a build leaves next to the project. They are named with upper-case extensions
// (".COD", ".LST", ...); assemblers on case-sensitive file systems write lower-case ones, which are
// taken when only they exist.

#include <string>

namespace zepa {

std::string ProjectFilePath(const std::string& projectDirectory, const std::string& projectName,
                            const std::string& extension);

}  // namespace zepa
