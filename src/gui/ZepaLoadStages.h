#pragma once
// The steps of project loading that the program adds to the settings: the debug information (read, or
// the project built when it cannot be used) with the views filled from it, then the equipment.

#include "core/session/ProjectLoadStages.h"

namespace zepa::gui {

class TMain;

class ZepaLoadStages final : public ProjectLoadStages {
public:
    explicit ZepaLoadStages(TMain& main) : main_(main) {}

    // Where the equipment is brought up and released (only those two steps are taken from it); none until
    // the equipment layer is connected.
    void SetEquipment(ProjectLoadStages* equipment) { equipment_ = equipment; }

    void LoadDebugInfo(Session& session) override;
    void StartEquipment(Session& session) override;
    void Release(Session& session) override;

private:
    TMain& main_;
    ProjectLoadStages* equipment_ = nullptr;
};

}  // namespace zepa::gui
