#pragma once
// What project loading and shutdown need from the windows: the main window implements it, tests use a
// recording fake. Core decides, the shell only shows.

#include "core/settings/WindowLayout.h"

#include <string>

namespace zepa {

// Answers of the chooser shown after a project could not be loaded.
enum class ReducedChoice {
    None = 0,        // closed without a button
    OpenProject = 1,
    NewProject = 2,
    Quit = 3,
};

class ProjectShell {
public:
    virtual ~ProjectShell() = default;

    virtual void HideDebugWindows() = 0;
    // The main window's caption ("ZEPA: " + directory + name).
    virtual void SetMainCaption(const std::string& caption) = 0;
    // Moves and sizes the windows; a negative State hides a window.
    virtual void ApplyLayout(const WindowLayout& layout) = 0;
    // The arrangement the windows have now, for saving. Windows the shell does not have keep the
    // values of the layout applied last.
    virtual WindowLayout CollectLayout() = 0;
    // Short name of the project's equipment, shown next to the target state.
    virtual void SetEquipmentLabel(const std::string& shortName) = 0;
    // "Select action..." with "Open existing project", "Create new project", "Quit ZEPA".
    virtual ReducedChoice ShowReducedChooser() = 0;
};

}  // namespace zepa
