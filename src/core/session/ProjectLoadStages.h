#pragma once
// The parts of loading a project that belong to other areas: the debug information (and the build
// when it cannot be used) and the equipment. A session without stages loads the project settings only:
// nothing is read, built or started, and nothing is reported about it.

namespace zepa {

class Session;

class ProjectLoadStages {
public:
    virtual ~ProjectLoadStages() = default;

    // After the project settings and the layout: read the debug information; when that fails, report
    // it and build the project.
    virtual void LoadDebugInfo(Session& session) = 0;
    // After the views are filled: select the port and bring up the equipment (may set
    // StartupStatus::EquipmentFailed).
    virtual void StartEquipment(Session& session) = 0;
    // Shutdown, after the project was saved: close equipment handles and the external editor.
    virtual void Release(Session& session) = 0;
};

}  // namespace zepa
