#pragma once
// Loading the current project (ProjectDirectory + ProjectName): at start-up, after the project menu
// changed the project, and when the equipment is initialised again.

namespace zepa {

class ProjectShell;
class Session;

enum class LoadOutcome {
    Loaded,
    // The project file could not be read and the user chose, in the chooser that followed, to open
    // another project or to create one. The project menu does that and loads again.
    OpenProjectRequested,
    NewProjectRequested,
    // The user chose to quit (or closed the chooser): the program ends without saving.
    Terminate,
};

LoadOutcome LoadProject(Session& session, ProjectShell& shell);

}  // namespace zepa
