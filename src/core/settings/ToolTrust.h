#pragma once
// Workspace trust for a project's language tool. A project file can name any program as its language
// tool, and projects are passed around: such a program runs only after the user confirmed it for that
// project. The confirmation is the user's, not the project's, so it is kept outside the project file,
// in "$XDG_CONFIG_HOME/zepa/trust.ini" ("~/.config/zepa/trust.ini" without XDG_CONFIG_HOME): one
// section per confirmed tool with the project file's full path, the executable, the command line and,
// when the project writes a control file first, its name and lines. Any change to any of them asks
// again. The application's own assembler needs no confirmation.

#include "core/base/ConsoleLog.h"
#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace zepa {

// What a project's build would run.
struct ToolRun {
    std::string projectFile;  // full path of the .ZPP
    std::string executable;
    std::string commandLine;
    std::string controlFile;               // empty when no control file is written
    std::vector<std::string> controlLines;

    bool operator==(const ToolRun&) const = default;
};

// The language tool a project's build would run; nullopt when its build runs none (an ASM project, a
// COD project that only reloads the tool's output, or a tool that is the application's own assembler).
std::optional<ToolRun> ProjectToolRun(const ProjectSettings& project, const std::string& projectFile,
                                      const std::string& projectDirectory, const std::string& applicationDirectory);

// The confirmations kept in one file.
class ToolTrustStore {
public:
    explicit ToolTrustStore(std::string file) : file_(std::move(file)) {}
    // The user's trust file; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::string DefaultFile();

    const std::string& File() const { return file_; }
    bool IsTrusted(const ToolRun& run) const;
    // False when the file could not be written.
    bool Remember(const ToolRun& run) const;

private:
    std::string file_;
};

// Who decides: zepa asks the user; zepa-run runs nothing unless its command line says so.
enum class ToolTrustMode { Ask, Refuse, TrustAll };

class ToolTrust {
public:
    explicit ToolTrust(std::string storeFile = ToolTrustStore::DefaultFile()) : store_(std::move(storeFile)) {}

    void SetMode(ToolTrustMode mode) { mode_ = mode; }
    ToolTrustMode Mode() const { return mode_; }
    void SetStoreFile(std::string file) { store_ = ToolTrustStore(std::move(file)); }
    const ToolTrustStore& Store() const { return store_; }
    // Added to the refusal of the Refuse mode (zepa-run names its option there).
    void SetRefusalHint(std::string hint) { refusalHint_ = std::move(hint); }

    // At project load: a tool that is not trusted yet is shown and asked about (or refused). The answer
    // holds for the builds of this load, so the build that may follow does not ask again.
    bool ConfirmAtLoad(const ToolRun& run, Ui& ui, ConsoleLog& console);
    // The load is over: the next build decides afresh.
    void EndLoad() { loadAnswer_.reset(); }
    // Before a build runs the tool. True when it may run.
    bool ConfirmBeforeBuild(const ToolRun& run, Ui& ui, ConsoleLog& console);

private:
    bool Decide(const ToolRun& run, Ui& ui, ConsoleLog& console);

    ToolTrustStore store_;
    ToolTrustMode mode_ = ToolTrustMode::Ask;
    std::string refusalHint_;
    std::vector<ToolRun> trustedHere_;  // confirmed in this session even if the file could not be written
    std::optional<std::pair<ToolRun, bool>> loadAnswer_;
};

}  // namespace zepa
