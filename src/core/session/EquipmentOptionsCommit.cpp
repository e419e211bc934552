/*
 * Applies an accepted equipment-options change: logs its console lines, stores it in the project,
 * then runs the hardware step of each flagged action in a fixed order, with the debugger restart
 * last.
 */
#include "core/session/EquipmentOptionsCommit.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/base/ConsoleLog.h"

namespace zepa {

void CommitEquipmentOptions(const EquipmentOptionsChange& change, ProjectSettings& project, ConsoleLog& console,
                            HwCtrl& hw, const std::function<void()>& restartDebugger)
{
    for (const std::string& line : change.consoleLines)
        console.Add(line);
    change.Store(project);

    const EquipmentOptionActions& a = change.actions;
    if (a.settingsSync) hw.SettingsSync();
    if (a.registers28And29) hw.ApplyRegisters28And29();
    if (a.optionWrites) hw.ApplyOptionWrites();
    if (a.clock) hw.SetClock();
    // An empty restartDebugger is skipped even when its flag is set.
    if (a.restartDebugger && restartDebugger) restartDebugger();
}

void CommitEquipmentOptions(Session& session, const EquipmentOptionsChange& change)
{
    HwCtrl& hw = session.Hw();
    // hw is captured by reference; the lambda only runs inside the inner call, while the session's
    // equipment still exists.
    CommitEquipmentOptions(change, session.Project(), session.Console(), hw, [&hw] {
        if (hw.HardwareEnabled()) hw.InitEquipment();
    });
}

}  // namespace zepa
