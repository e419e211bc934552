#pragma once
// The process-wide state of one running environment: options, the open project, the processor, the
// console, directories and start-up and run flags. The program creates one and passes it by reference;
// tests create as many as they like.

#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Clock.h"
#include "core/platform/Ui.h"
#include "core/session/StartupStatus.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/ProjectSettings.h"
#include "core/settings/ToolTrust.h"
#include "core/base/ConsoleLog.h"

#include <memory>
#include <string>

namespace zepa {

class HwCtrl;
class ProjectLoadStages;
class SessionEquipment;

// Directories always end with "/".
struct SessionDirectories {
    std::string application;         // where the programs live
    std::string config;              // where ZEPA.INI lives: application, or the user's when installed
    std::string projects;            // where the project dialogs start
    bool installed = false;          // the application directory is an installed, shared one
    std::string initialWork;         // the current directory at start
    std::string work;                // initialWork, then the project directory once a project is loaded
    std::string project;             // ProjectDirectory
    std::string projectName;         // ProjectName, without extension
};

struct StartupFlags {
    StartupStatus status = StartupStatus::Normal;
    bool demoRequested = false;      // "/DEMO" on the command line
    bool useExampleLayout = false;   // start-up fell back to the example project
    bool quitWithoutSaving = false;  // File -> Quit without saving
    bool helpAvailable = false;
    // The command-line project the user agreed to create: offered in the new-project dialog once the
    // example is on screen (directory with trailing slash, name without extension).
    std::string createDirectory;
    std::string createName;
};

// Run-time state of the target as the commands see it; cleared when a project is loaded.
struct RunState {
    bool running = false;
    bool escapeRequest = false;
    bool animationActive = false;
    bool breakDetected = false;
};

class Session {
public:
    // screenWidth chooses the built-in window arrangement.
    Session(Ui& ui, Clock& clock, std::string applicationDirectory, std::string initialWorkDirectory,
            int screenWidth);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Ui& GetUi() { return ui_; }
    Clock& GetClock() { return clock_; }
    int ScreenWidth() const { return screenWidth_; }

    SessionDirectories& Dirs() { return dirs_; }
    const SessionDirectories& Dirs() const { return dirs_; }
    StartupFlags& Flags() { return flags_; }
    const StartupFlags& Flags() const { return flags_; }
    RunState& Run() { return run_; }

    GlobalOptions& Options() { return options_; }
    ProjectSettings& Project() { return project_; }
    const ProjectSettings& Project() const { return project_; }
    ProcessorDescriptor& Processor() { return processor_; }
    const ProcessorDescriptor& Processor() const { return processor_; }
    ConsoleLog& Console() { return console_; }
    const ConsoleLog& Console() const { return console_; }
    // The loaded program: words, EEPROM and break/trace requests, and what the debug file says about it.
    ProgramImage& Image() { return *image_; }
    const ProgramImage& Image() const { return *image_; }
    DebugInfo& Debug() { return *debug_; }
    const DebugInfo& Debug() const { return *debug_; }
    // Source files and times of the last debug information, saved with the project.
    DebugFileRecord& DebugFiles() { return debugFiles_; }

    // The configuration directory + "ZEPA.INI" (the application directory's in a build tree).
    std::string GlobalOptionsFile() const;
    // The configuration directory + "ZEPADISP.INI".
    std::string DisplayOptionsFile() const;
    // ProjectDirectory + ProjectName (no extension).
    std::string ProjectPath() const { return dirs_.project + dirs_.projectName; }

    // True once the project file was read (or the project was created): only then is it saved again,
    // so a project whose file could not be read is never overwritten with defaults.
    bool ProjectOpen() const { return projectOpen_ && !dirs_.projectName.empty(); }
    void SetProjectOpen(bool open) { projectOpen_ = open; }

    // The debugging equipment: port access, simulated boxes and the equipment control layer. It is also
    // the load stage that starts and releases the equipment.
    SessionEquipment& Equipment() { return *equipment_; }
    HwCtrl& Hw();

    // Whether the project's language tool may run: asked at load and before a build.
    ToolTrust& Trust() { return trust_; }
    // ProjectDirectory + ProjectName + ".ZPP" (or the ".zpp" file of that name when only that exists).
    std::string ProjectFile() const { return ProjectFileOnDisk(ProjectPath()); }

    // Steps of project loading provided by other areas; may be null.
    ProjectLoadStages* LoadStages() { return stages_; }
    void SetLoadStages(ProjectLoadStages* stages) { stages_ = stages; }

private:
    Ui& ui_;
    Clock& clock_;
    int screenWidth_;
    SessionDirectories dirs_;
    StartupFlags flags_;
    RunState run_;
    GlobalOptions options_;
    ProjectSettings project_;
    ProcessorDescriptor processor_;
    ConsoleLog console_;
    std::unique_ptr<ProgramImage> image_ = std::make_unique<ProgramImage>();  // large: kept off the stack
    std::unique_ptr<DebugInfo> debug_ = std::make_unique<DebugInfo>();
    DebugFileRecord debugFiles_;
    bool projectOpen_ = false;
    ProjectLoadStages* stages_ = nullptr;
    ToolTrust trust_;
    std::unique_ptr<SessionEquipment> equipment_;  // last: it holds references to the members above
};

}  // namespace zepa
