/*
 * Gathers everything ReadDebugInfo needs so a test can build one session, adjust fields such as
 * procType or context, then call Read. Read builds a target that refers to these members, so
 * image, info, console and ui hold the results afterwards.
 */
#pragma once
// Everything ReadDebugInfo fills, owned by one test object.

#include "core/image/DebugInfoReader.h"
#include "core/platform/ScriptedUi.h"

#include <memory>
#include <string>

namespace zepa::test {

struct ReadSession {
    uint8_t procType = 0;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    std::unique_ptr<DebugInfo> info = std::make_unique<DebugInfo>();
    ConsoleLog console;
    ScriptedUi ui;
    uint8_t icdStatus = 0xEE;
    DebugReadContext context;

    ReadSession(const std::string& projectDirectory, const std::string& projectName)
    {
        context.projectDirectory = projectDirectory;
        context.projectName = projectName;
        // ZEPA_SOURCE_DIR is joined with "share/" with no separator added, and the result keeps a
        // trailing slash.
        context.applicationDirectory = std::string(ZEPA_SOURCE_DIR) + "share/";
    }

    CodResult Read()
    {
        DebugReadTarget target{procType, processor, *image, *info, console, ui, &icdStatus};
        return ReadDebugInfo(context, target);
    }

    std::vector<std::string> Warnings() const { return ui.MessageTexts(MsgKind::Warning); }
    // Only an exact match with a whole console line counts; a substring of a line gives false.
    bool ConsoleHas(const std::string& line) const
    {
        for (const auto& l : console.Lines())
            if (l == line)
                return true;
        return false;
    }
};

}  // namespace zepa::test
