#pragma once
// Test helpers for builds: temporary project directories, the environment a build fills (with a
// host that records what the build asked of it), and gpasm-made debug files.

#include "core/debug/Build.h"
#include "core/platform/ScriptedUi.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zepa::test {

// A fresh directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }  // with trailing "/"
    std::string Write(const std::string& name, const std::string& content) const;  // returns the full path

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool Exists(const std::string& path);
// Sets a file's modification time to now + offsetSeconds.
void SetFileAge(const std::string& path, int offsetSeconds);

// Runs run control's part the way it logs it, and records every call in order.
class RecordingHost final : public BuildHost {
public:
    explicit RecordingHost(ConsoleLog& console) : console_(console) {}
    std::vector<std::string> calls;

    void HaltAndReset() override;
    void SuspendPolling() override { calls.push_back("SuspendPolling"); }
    void ResumePolling() override { calls.push_back("ResumePolling"); }
    void BringMainWindowToFront() override { calls.push_back("BringMainWindowToFront"); }
    void ShowBuildResults(BuildResultsPage page) override;
    void UploadWithReport() override { calls.push_back("UploadWithReport"); }
    void StartUpCodeStep() override { calls.push_back("StartUpCodeStep"); }
    void FillBuildResults() override { calls.push_back("FillBuildResults"); }
    void FillCodeViews() override { calls.push_back("FillCodeViews"); }
    void ToolRunning(bool running) override { toolRunning = running; }
    bool StopRequested() override { return stop && stop(); }

    bool toolRunning = false;
    // Esc as the test presses it: asked on every poll while a tool runs.
    std::function<bool()> stop;

private:
    ConsoleLog& console_;
};

// Everything a build reads and fills, for a project `name` in `directory`.
struct BuildBench {
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    std::unique_ptr<DebugInfo> info = std::make_unique<DebugInfo>();
    ConsoleLog console;
    ScriptedUi ui;
    FakeClock clock;
    RecordingHost host{console};
    bool debugInfoValid = true;  // a build must clear it
    // Language tools of these projects are the test's own: confirmed, and nothing is kept on disk.
    ToolTrust trust{""};
    uint32_t toolTimeoutMs = 0;
    std::string applicationDirectory = ZEPA_APP_DIR;
    std::string directory;
    std::string name;

    BuildBench(std::string projectDirectory, std::string projectName);

    BuildOutcome Run(Process& process);

    std::vector<std::string> Lines() const;
    bool HasLine(const std::string& line) const;
    // The console lines from the first one equal to `from` on (all lines when there is none).
    std::vector<std::string> LinesFrom(const std::string& from) const;
};

// gpasm on `source` in `directory` (run there); the debug file is directory + stem + ".cod".
bool Gpasm(const std::string& directory, const std::string& source, const std::string& processor);

// A small PIC16F84A program with a label, a data symbol and an EEPROM byte.
extern const char* const kSmallProgram;

}  // namespace zepa::test
