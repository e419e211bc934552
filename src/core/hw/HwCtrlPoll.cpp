// Reading the target on every refresh, and the report of a break the equipment stopped on.

#include "core/hw/HwCtrl.h"

#include "core/hw/BreakCause.h"
#include "core/hw/EquipmentTexts.h"

namespace zepa {

bool HwCtrl::PollEquipment()
{
    if (!ctx_.HardwareEnabled()) return false;
    EquipmentDriver& driver = KindDriver();
    if (!driver.LinkAlive()) {
        SwitchToDemo(eqtexts::kCannotCommunicate, eqtexts::kCannotCommunicate);
        return false;
    }
    return driver.ReadDebugState();
}

void HwCtrl::DecodeBreak()
{
    // The in-circuit debugger reports its stops through its own flags, not as breaks.
    if (!BreakPending() || row_.driver == DriverSlot::XicdTk) return;

    const uint8_t cause = ctx_.readings.breakCause;
    // Reported once: the next poll tells whether the target stopped again.
    ctx_.readings.status &= static_cast<uint16_t>(~EmulatorStatus::Break);
    ctx_.readings.breakCause = 0;

    if (TemporaryBreakPending()) {
        // The stop of Goto cursor or Step over: nothing to report.
        Halt();
        ClearBreak();
        b_.console.Add(eqtexts::kStopped);
        return;
    }

    b_.console.Add(eqtexts::kBreakDetected);
    for (const std::string& line : BreakCauseLines(cause)) b_.console.Add(line);

    BreakAnswer answer = BreakAnswer::Halt;
    if (!IsCodeBreak(cause) || b_.project.ShowCodeBrkWin) answer = b_.ui.ShowBreakWindow(cause);
    if (answer == BreakAnswer::Halt) Halt();
    ClearBreak();
    b_.console.Add(answer == BreakAnswer::Continue ? eqtexts::kBreakCleared : eqtexts::kBreakClearedHalted);
}

}  // namespace zepa
