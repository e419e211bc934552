/*
 * Compares the debug file's time with the newest time among the sources it lists; a missing debug
 * file counts as out of date.
 */
#include "core/debug/SourceFileAge.h"

#include "core/image/DebugInfoReader.h"
#include "core/platform/FileTime.h"

#include <algorithm>

namespace zepa {

bool SourcesNewerThanDebugFile(const DebugInfo& info, const std::string& projectDirectory,
                               const std::string& projectName)
{
    const int32_t codTime = DosFileTime(CodFilePath(projectDirectory, projectName));
    if (codTime == kNoFileTime)
        return true;
    // Packed times order like the moments they stand for when compared without sign.
    uint32_t latest = 0;
    for (const SourceFile& file : info.sourceFiles) {
        if (file.IsEmpty() || file.displayPath.empty())
            continue;
        const int32_t time = DosFileTime(file.displayPath);
        if (time != kNoFileTime)
            latest = std::max(latest, static_cast<uint32_t>(time));
    }
    // Equal times count as newer, so a build is asked for when a source and the debug file have
    // the same time.
    return !(latest < static_cast<uint32_t>(codTime));
}

}  // namespace zepa
