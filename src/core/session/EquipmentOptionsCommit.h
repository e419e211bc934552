#pragma once
// OK of Project -> Equipment Options: the console lines, the new settings in the project, and the
// equipment told about each group that changed.

#include "core/settings/EquipmentOptions.h"

#include <functional>

namespace zepa {

class ConsoleLog;
class HwCtrl;
class Session;

// Logs the change, stores it in `project` and lets the equipment apply it. The setup is handed to the
// equipment only after the project holds it, since the equipment reads it from there. `restartDebugger`
// sets the in-circuit debugger up anew when its target options changed.
void CommitEquipmentOptions(const EquipmentOptionsChange& change, ProjectSettings& project, ConsoleLog& console,
                            HwCtrl& hw, const std::function<void()>& restartDebugger);

// The same on the session's project and equipment. The in-circuit debugger is brought up again only
// while it is in use: off-line, the new options take effect with the next Tools -> Initialize Equipment.
void CommitEquipmentOptions(Session& session, const EquipmentOptionsChange& change);

}  // namespace zepa
