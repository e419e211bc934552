#pragma once
// The build as the running environment calls it: when a project's debug file cannot be used, from
// Project -> Build, and from the external editor link. It builds from the session's project and fills
// the session's program image and debug information.

#include "core/debug/Build.h"
#include "core/session/ProjectBuilder.h"

namespace zepa {

class Session;

class SessionBuilder final : public ProjectBuilder {
public:
    SessionBuilder(Process& process, BuildHost& host) : process_(process), host_(host) {}

    void BuildProject(Session& session) override;

    // A tool still running after this long is ended; 0 (the default): no time-out.
    void SetToolTimeout(uint32_t milliseconds) { toolTimeoutMs_ = milliseconds; }

    // False from the start of a build until a debug file was read without error.
    bool DebugInfoValid() const { return debugInfoValid_; }
    const BuildOutcome& LastOutcome() const { return last_; }

private:
    Process& process_;
    BuildHost& host_;
    bool debugInfoValid_ = false;
    uint32_t toolTimeoutMs_ = 0;
    BuildOutcome last_;
};

// Named watches look their addresses up in the debug information just read (on load and after every
// build), so that they follow a variable that moved.
void FollowWatchSymbols(Session& session);

}  // namespace zepa
