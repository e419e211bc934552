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
    const bool breakBefore = BreakPending();
    if (!driver.ReadDebugState()) return false;
    // The registers are read before the status: when the status shows a new break, the target stopped
    // while they were read, and what they hold is from before the stop. Read them again.
    if (!breakBefore && BreakPending()) return driver.ReadDebugState();
    return true;
}

void HwCtrl::DecodeBreak()
{
    // The in-circuit debugger reports its stops through its own flags, not as breaks.
    if (!BreakPending() || row_.driver == DriverSlot::XicdTk) return;

    const uint8_t cause = ctx_.readings.breakCause;
    // Reported once: the next poll tells whether the target stopped again.
    ctx_.readings.status &= static_cast<uint16_t>(~EmulatorStatus::Break);
    ctx_.readings.breakCause = 0;

    // The stop of Goto cursor or Step over at its address: nothing to report. Any other break on the
    // way (a code break inside the stepped-over routine, an event) is reported as a run's; when the
    // user lets the target go on, the run-to-address stop stays pending.
    const uint16_t pc = static_cast<uint16_t>(ctx_.data.Pc() & b_.processor.programTop);
    if (TemporaryBreakPending() && IsCodeBreak(cause) && pc == Driver().TemporaryBreakAddress()) {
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
