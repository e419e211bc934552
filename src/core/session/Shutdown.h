#pragma once
// Leaving the environment: unless the user chose "Quit without saving", the open project is saved and
// becomes the most recent entry of the project history.

namespace zepa {

class ProjectShell;
class Session;

void Shutdown(Session& session, ProjectShell& shell);

}  // namespace zepa
