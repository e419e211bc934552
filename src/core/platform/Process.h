#pragma once
// Starting other programs: the assembler, a user's language tool, DisAssembler, the external editor.
// A program is started directly with its argument list, never through a shell, so names with blanks
// or shell characters reach it unchanged. The caller polls for the exit code; nothing here blocks.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

struct ProcessCommand {
    // A path (a relative one is taken from the working directory) or a bare name looked up in PATH.
    std::string program;
    std::vector<std::string> arguments;  // after the program name
    std::string workingDirectory;        // empty: the caller's current directory
    // Standard output and error are written to this file (a relative name lies in the working
    // directory); empty: they are the caller's.
    std::string outputFile;
    // The program and everything it starts form a process group of their own, so that stopping it
    // also stops the programs it started (a make running a compiler).
    bool ownProcessGroup = false;

    bool operator==(const ProcessCommand&) const = default;
};

// One started program.
class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    // The exit code once the program has ended, std::nullopt while it runs. A program ended by a
    // signal reports 128 + the signal number, as shells do.
    virtual std::optional<int> ExitCode() = 0;
    // Ends the program at once (and, when it was started as a group of its own, every program it
    // started) and collects it. Nothing happens when it has already ended.
    virtual void Kill() = 0;
};

struct ProcessStart {
    std::unique_ptr<RunningProcess> process;  // null when the program could not be started
    std::string error;                        // the system's text for the reason
};

class Process {
public:
    virtual ~Process() = default;
    virtual ProcessStart Start(const ProcessCommand& command) = 0;
};

// The real one: posix_spawn with standard input from /dev/null, so a tool that asks a question ends
// instead of waiting for an answer nobody can give.
class PosixProcess final : public Process {
public:
    ProcessStart Start(const ProcessCommand& command) override;
};

// Test double: records every command and plays scripted programs.
class FakeProcess final : public Process {
public:
    struct Script {
        // Runs at start, e.g. to write the files a tool would leave behind.
        std::function<void(const ProcessCommand&)> onStart;
        int exitCode = 0;
        int pollsUntilExit = 0;  // ExitCode answers "still running" this many times first
        std::string startError;  // non-empty: the start fails with this text
        bool neverEnds = false;  // ExitCode answers "still running" until the program is killed
    };

    // Scripts are used in order; without one a started program ends at once with exit code 0.
    void Queue(Script script) { scripts_.push_back(std::move(script)); }

    const std::vector<ProcessCommand>& Started() const { return started_; }
    int Polls() const { return *polls_; }
    int Kills() const { return *kills_; }

    ProcessStart Start(const ProcessCommand& command) override;

private:
    std::deque<Script> scripts_;
    std::vector<ProcessCommand> started_;
    std::shared_ptr<int> polls_ = std::make_shared<int>(0);
    std::shared_ptr<int> kills_ = std::make_shared<int>(0);
};

}  // namespace zepa
