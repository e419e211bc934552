/*
 * PosixProcess::Start checks the command, builds posix_spawn file actions (directory change,
 * standard input from /dev/null, optional output file) and attributes (optional own process
 * group), then spawns the program and wraps its pid in a SpawnedProcess. SpawnedProcess polls with
 * waitpid and keeps the exit code once it is known, so each pid is collected once and never waited
 * on again. FakeProcess::Start records each command, takes the next queued Script and returns a
 * ScriptedProcess. The poll and kill counts of every ScriptedProcess go to counters shared with
 * the FakeProcess.
 */
#include "core/platform/Process.h"

#include "core/platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zepa {

namespace {

// Added to a terminating signal's number to form the exit code, as shells do: SIGTERM (15) gives
// 143 and SIGKILL (9) gives 137.
constexpr int kSignalExitBase = 128;

// Handle of a spawned child. exitCode_ stays empty until waitpid has collected the child; once it
// is set, no further waitpid or kill is made for this pid.
class SpawnedProcess final : public RunningProcess {
public:
    SpawnedProcess(pid_t pid, bool ownGroup) : pid_(pid), ownGroup_(ownGroup) {}

    // A program still running when its handle goes is left alone; it is collected if it has ended.
    ~SpawnedProcess() override
    {
        if (!exitCode_)
            ExitCode();
    }

    // Non-blocking poll: WNOHANG makes waitpid return 0 while the child still runs, and a call
    // interrupted by a signal is retried.
    std::optional<int> ExitCode() override
    {
        if (exitCode_)
            return exitCode_;
        int status = 0;
        pid_t got;
        do {
            got = ::waitpid(pid_, &status, WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == 0)
            return std::nullopt;
        if (got < 0)
            exitCode_ = -1;  // not our child any more: nothing left to wait for
        else if (WIFEXITED(status))
            exitCode_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exitCode_ = kSignalExitBase + WTERMSIG(status);
        else
            return std::nullopt;  // stopped, not ended
        return exitCode_;
    }

    void Kill() override
    {
        if (exitCode_)
            return;
        // The group's id is the program's pid; while the program is not collected its pid cannot be
        // reused, so the signal cannot reach a stranger.
        ::kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
        int status = 0;
        pid_t got;
        do {
            // Blocks until the killed program is collected, so Kill returns only after the child
            // is reaped and its exit code is stored.
            got = ::waitpid(pid_, &status, 0);
        } while (got < 0 && errno == EINTR);
        // A plain kill yields 128 + 9 = 137; the code is -1 when waitpid failed.
        exitCode_ = got == pid_ && WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status)
                    : got == pid_ && WIFEXITED(status) ? WEXITSTATUS(status)
                                                        : -1;
    }

private:
    pid_t pid_;
    bool ownGroup_ = false;
    std::optional<int> exitCode_;
};

// Scoped owner of posix_spawnattr_t: destroy runs only when init succeeded, and copying is deleted
// so it runs once.
class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes()
    {
        if (ok_)
            ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    bool Ok() const { return ok_; }
    posix_spawnattr_t* Get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// The same scoped pattern for the list of file actions.
class SpawnFileActions {
public:
    SpawnFileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnFileActions()
    {
        if (ok_)
            ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    bool Ok() const { return ok_; }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// Start result with no process and the system's text for an errno value.
ProcessStart Failure(int error) { return ProcessStart{nullptr, std::strerror(error)}; }

}  // namespace

ProcessStart PosixProcess::Start(const ProcessCommand& command)
{
    // An empty program name fails as "not found" before anything is set up.
    if (command.program.empty())
        return Failure(ENOENT);
    if (!command.workingDirectory.empty() && !DirectoryExists(command.workingDirectory))
        return ProcessStart{nullptr, std::string(std::strerror(ENOENT)) + ": " + command.workingDirectory};

    // A name without "/" is looked up in PATH through posix_spawnp; anything containing "/" is a
    // path and is spawned directly.
    const bool searchPath = command.program.find('/') == std::string::npos;
    std::string program = command.program;
    // A relative path is made absolute against the working directory, or the current one when none
    // is given; e.g. "bin/as" with "/work/" becomes "/work/bin/as".
    if (!searchPath && program.front() != '/')
        program = FullPath(program, command.workingDirectory.empty() ? CurrentDirectory() : command.workingDirectory);

    SpawnFileActions actions;
    if (!actions.Ok())
        return Failure(ENOMEM);
    if (!command.workingDirectory.empty() &&
        ::posix_spawn_file_actions_addchdir_np(actions.Get(), command.workingDirectory.c_str()) != 0)
        return Failure(ENOMEM);
    if (::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0)
        return Failure(ENOMEM);
    if (!command.outputFile.empty()) {
        // The actions run in order after the directory change: a relative name lies in the working
        // directory, like the program's own files.
        if (::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, command.outputFile.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0644) != 0 ||
            ::posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO) != 0)
            return Failure(ENOMEM);
    }

    SpawnAttributes attributes;
    if (!attributes.Ok())
        return Failure(ENOMEM);
    // A process group of 0 gives the child a new group whose id is its own pid, which is the group
    // SpawnedProcess::Kill signals as -pid.
    if (command.ownProcessGroup &&
        (::posix_spawnattr_setpgroup(attributes.Get(), 0) != 0 ||
         ::posix_spawnattr_setflags(attributes.Get(), POSIX_SPAWN_SETPGROUP) != 0))
        return Failure(ENOMEM);

    std::vector<char*> argv;
    // argv[0] is the program as the caller wrote it, not the resolved path. The list ends with the
    // null pointer exec needs, and its pointers point into command, which outlives the spawn call.
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc =
        searchPath ? ::posix_spawnp(&pid, program.c_str(), actions.Get(), attributes.Get(), argv.data(), environ)
                   : ::posix_spawn(&pid, program.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
    // posix_spawn returns the error number itself instead of setting errno.
    if (rc != 0)
        return Failure(rc);
    return ProcessStart{std::make_unique<SpawnedProcess>(pid, command.ownProcessGroup), {}};
}

namespace {

// Program played from a Script. ExitCode reports "still running" pollsUntilExit times and then
// exitCode; after Kill it reports 137 on every call. Both counters are shared with the
// FakeProcess, so its totals stay readable after this handle is gone.
class ScriptedProcess final : public RunningProcess {
public:
    ScriptedProcess(int exitCode, int pollsUntilExit, bool neverEnds, std::shared_ptr<int> polls,
                    std::shared_ptr<int> kills)
        : exitCode_(exitCode), left_(pollsUntilExit), neverEnds_(neverEnds), polls_(std::move(polls)),
          kills_(std::move(kills))
    {
    }
    std::optional<int> ExitCode() override
    {
        // Counted on every call, including calls after a kill or after the exit.
        ++*polls_;
        if (killed_)
            return kSignalExitBase + SIGKILL;
        if (neverEnds_)
            return std::nullopt;
        if (left_ > 0) {
            --left_;
            return std::nullopt;
        }
        return exitCode_;
    }
    void Kill() override
    {
        // Only the first Kill of a program is counted.
        if (!killed_)
            ++*kills_;
        killed_ = true;
    }

private:
    int exitCode_;
    int left_;
    bool neverEnds_;
    bool killed_ = false;
    std::shared_ptr<int> polls_;
    std::shared_ptr<int> kills_;
};

}  // namespace

ProcessStart FakeProcess::Start(const ProcessCommand& command)
{
    // Recorded before the script is looked at, so a failing start still appears in Started().
    started_.push_back(command);
    Script script;
    // Each start consumes one script. With the queue empty, the default Script applies, which ends
    // with exit code 0 on the first poll.
    if (!scripts_.empty()) {
        script = std::move(scripts_.front());
        scripts_.pop_front();
    }
    // A failing start does not run onStart.
    if (!script.startError.empty())
        return ProcessStart{nullptr, script.startError};
    if (script.onStart)
        script.onStart(command);
    return ProcessStart{std::make_unique<ScriptedProcess>(script.exitCode, script.pollsUntilExit, script.neverEnds,
                                                                  polls_, kills_), {}};
}

}  // namespace zepa
