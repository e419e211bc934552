#pragma once
// The project's environment flags as the environment options dialog lists them: caption, project key
// and the setting each check box edits.

#include "core/settings/ProjectSettings.h"

#include <array>

namespace zepa {

struct EnvironmentFlag {
    const char* caption;
    const char* key;
    bool ProjectSettings::*flag;
    bool codProjectsOnly;  // the box is enabled only for COD projects
};

constexpr int kEnvironmentFlags = 9;

// In the dialog's order.
const std::array<EnvironmentFlag, kEnvironmentFlags>& EnvironmentFlags();

// The flags as the boxes show them when the dialog opens.
std::array<bool, kEnvironmentFlags> EnvironmentFlagValues(const ProjectSettings& settings);

// Whether the box takes input in a project of this type (0 ASM, 1 COD).
bool EnvironmentFlagEnabled(const EnvironmentFlag& flag, int32_t projectType);

// The dialog's OK: every flag cleared, then those checked (indexed as EnvironmentFlags) set.
void ApplyEnvironmentFlags(ProjectSettings& settings, const std::array<bool, kEnvironmentFlags>& checked);

}  // namespace zepa
