#pragma once
// The project menu's commands that replace or remove projects, and the start-up chooser's answers. The
// shell shows the dialogs and runs LoadProject; these functions do everything in between through the
// session and its Ui.

#include <string>

namespace zepa {

class ConsoleLog;
class ProjectShell;
class Session;
class Ui;

// Before another project takes the open one's place: the open project is saved (when it was read, so a
// broken file is never overwritten with defaults) and the USB equipment handle closed. With
// `keepSignature` the equipment is told the saved project's new signature, so it still counts as
// holding that project's program; pass false when the program it holds no longer fits the project.
void SaveBeforeSwitch(Session& session, ProjectShell& shell, bool keepSignature);

// File -> Open Project up to the load: asks for a project file (starting in ProjectDirectory). True
// when one was chosen: the open project is saved and the chosen one is the session's project, to be
// loaded. Cancelled: the console says so and nothing changes.
bool ChooseProjectToOpen(Session& session, ProjectShell& shell);

// Project -> Reopen Project: as Open Project with the chosen history entry (directory + name) in place
// of the file dialog. A project file that is gone is reported and nothing changes.
bool ChooseRecentProject(Session& session, ProjectShell& shell, const std::string& projectPath);

// Project -> Edit after the dialog was confirmed, up to the load and the build: the project with its
// new parameters is saved, the USB handle closed and the FPGA design asked for anew.
void PrepareRestartWithNewParameters(Session& session, ProjectShell& shell);

// Project -> Edit changed the processor of an ASM project from oldProcType: offers to change the
// processor in the source file's LIST P= and #include lines. True when the file was changed.
bool OfferSourceProcessorUpdate(Session& session, int oldProcType);

// The source text with the processor of LIST P= and of a #include of the old processor's include
// file changed to the new one, each in the spelling it had; the rest of the text as it was.
std::string ReplaceSourceProcessor(const std::string& text, const std::string& oldName, const std::string& newName);

// Project -> Delete: the warning, the file chooser, the last question, then the files. True when the
// project deleted was the open one: it is closed (not saved again at exit, gone from the history), and
// the caller offers the start-up chooser.
bool DeleteProject(Session& session);

// The file steps of the delete: the build products and old backups go, the project file and the
// editor's layout file become the backups ".~ZP" and ".~ZL". A file that cannot be deleted is reported
// and the others go on. False when a backup could not be made ("ERROR: Project -> Delete FAILED!"); a
// file whose backup failed is not deleted.
bool DeleteProjectFiles(const std::string& directory, const std::string& name, Ui& ui, ConsoleLog& console);

// Answers of the start-up chooser.
enum class StartChoice {
    Closed = 0,       // closed without a button (Esc): work goes on with the example shown
    UseExample = 1,
    OpenProject = 2,
    NewProject = 3,
    Quit = 4,
};

// Before the start-up chooser shows: the example stays on screen but is no longer the project, and the
// chooser is not asked for again.
void BeginStartChoice(Session& session);

// After the chooser: the directories the answer works in; Quit says goodbye. Returns the answer; an
// unknown number counts as Closed.
StartChoice ApplyStartChoice(Session& session, int answer);

}  // namespace zepa
