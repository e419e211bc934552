/*
 * Routes debug commands to a RunControl and a Breaks that are built over the same session and
 * share the same views. Offers and Execute list the same commands; anything else is neither
 * offered nor carried out. Poll, Target and ClearBreak share the session's breakDetected flag:
 * Poll sets it, Target reports it and ClearBreak resets it.
 */
#include "core/debug/DebugEngine.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"

namespace zepa {

// Members are built in declaration order, so session_ is bound before run_ and breaks_ take the
// same session.
DebugEngine::DebugEngine(Session& session, RunViews* views)
    : session_(session), run_(session, views), breaks_(session, views)
{
}

// Both parts get the new views, so run control and the break toggles always refresh the same
// windows.
void DebugEngine::SetViews(RunViews* views)
{
    run_.SetViews(views);
    breaks_.SetViews(views);
}

// Must stay in step with Execute: a command listed here but not there would be offered and do
// nothing.
bool DebugEngine::Offers(DebugCommand command) const
{
    switch (command) {
    case DebugCommand::Run:
    case DebugCommand::GoFromReset:
    case DebugCommand::GotoCursor:
    case DebugCommand::Halt:
    case DebugCommand::Reset:
    case DebugCommand::Step:
    case DebugCommand::AsmStep:
    case DebugCommand::StepOver:
    case DebugCommand::StepOut:
    case DebugCommand::CycleStep:
    case DebugCommand::CountedStep:
    case DebugCommand::Animate:
    case DebugCommand::ToggleBreak:
    case DebugCommand::ClearAllBreaks:
    case DebugCommand::ToggleTrace:
    case DebugCommand::ClearAllTraces:
    case DebugCommand::SetAllTraces:
    case DebugCommand::NewPc:
    case DebugCommand::ClearResetFlag:
    case DebugCommand::ClearTraceOverflow:
    case DebugCommand::WakeUp:
    case DebugCommand::ClearStopwatch:
    case DebugCommand::ClearStopwatch2:
    case DebugCommand::RandomizeRam:
    case DebugCommand::BreakReport:
    case DebugCommand::AnimationStep:
        return true;
    default:
        return false;
    }
}

void DebugEngine::Execute(DebugCommand command, const CommandContext& context)
{
    // The break and trace toggles and the break report go to breaks_; every other command,
    // ClearAllBreaks included, goes to run_.
    switch (command) {
    case DebugCommand::Run: run_.Run(); break;
    case DebugCommand::GoFromReset: run_.GoFromReset(); break;
    case DebugCommand::GotoCursor: run_.GotoCursor(context); break;
    case DebugCommand::Halt: run_.Halt(); break;
    case DebugCommand::Reset: run_.Reset(); break;
    case DebugCommand::Step: run_.Step(context.active); break;
    case DebugCommand::AsmStep: run_.InstructionStep(); break;
    case DebugCommand::StepOver: run_.StepOver(); break;
    case DebugCommand::StepOut: run_.StepOut(); break;
    // The cycle step and the counted step share one loop and differ only in what they count.
    case DebugCommand::CycleStep: run_.CountedStep(CountMode::Cycles); break;
    case DebugCommand::CountedStep: run_.CountedStep(CountMode::Steps); break;
    case DebugCommand::Animate: run_.Animate(); break;
    case DebugCommand::ToggleBreak: breaks_.ToggleBreak(context); break;
    case DebugCommand::ClearAllBreaks: run_.ClearAllBreaks(); break;
    case DebugCommand::ToggleTrace: breaks_.ToggleTrace(context); break;
    case DebugCommand::ClearAllTraces: run_.ClearAllTraces(); break;
    case DebugCommand::SetAllTraces: run_.SetAllTraces(); break;
    case DebugCommand::NewPc: run_.NewPc(context); break;
    case DebugCommand::ClearResetFlag: run_.ClearResetFlag(); break;
    case DebugCommand::ClearTraceOverflow: run_.ClearTraceOverflow(); break;
    case DebugCommand::WakeUp: run_.WakeUp(); break;
    case DebugCommand::ClearStopwatch: run_.ClearStopwatch(); break;
    case DebugCommand::ClearStopwatch2: run_.ClearStopwatch2(); break;
    case DebugCommand::RandomizeRam: run_.RandomizeRam(); break;
    case DebugCommand::BreakReport: breaks_.DecodeBreak(); break;
    case DebugCommand::AnimationStep: run_.AnimationStep(); break;
    default: break;
    }
}

void DebugEngine::Poll()
{
    HwCtrl& hw = session_.Hw();
    // BreakPending is asked only after a successful poll. The flag is only ever set here and stays
    // set until ClearBreak.
    if (hw.PollEquipment() && hw.BreakPending()) session_.Run().breakDetected = true;
}

TargetSnapshot DebugEngine::Target() const
{
    // The equipment's snapshot carries neither the remembered break nor the counter 2 base, so
    // both are filled in here.
    TargetSnapshot target = session_.Hw().Snapshot();
    target.breakDetected = session_.Run().breakDetected;
    target.cycles2Base = run_.StopwatchBase();
    return target;
}

void DebugEngine::ClearBreak() { session_.Run().breakDetected = false; }

}  // namespace zepa
