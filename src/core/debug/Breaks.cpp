#include "core/debug/Breaks.h"

#include "core/debug/RunTexts.h"
#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"

namespace zepa {

bool Breaks::RefuseWhileRunning()
{
    if (!session_.Run().running) return false;
    session_.Console().Add(runtexts::kFunctionNotAvailable);
    return true;
}

bool Breaks::RefuseOnIcd()
{
    if (session_.Project().Equipment != EquipmentKind::XicdTk) return false;
    session_.Console().Add(runtexts::kIcdNoBreakRequests);
    return true;
}

// The source window's selected line exists and produced no code. The "?" tab and a line beyond its
// file are no line at all: the toggle then acts on the cursor address as it is.
bool Breaks::OnSourceLineWithoutCode(const CommandContext& context) const
{
    if (context.sourceCursor == kNoLine) return false;
    const DebugInfo& info = session_.Debug();
    const int line = info.GlobalLine(DebugInfo::MapFile(context.sourceCursor), DebugInfo::MapLineIndex(context.sourceCursor));
    return line >= 0 && info.AddressOfLine(line) == kNoAddress;
}

void Breaks::ToggleBreak(const CommandContext& context)
{
    if (RefuseWhileRunning()) return;
    // The in-circuit debugger has no break requests per address.
    if (RefuseOnIcd()) return;
    ConsoleLog& console = session_.Console();
    if (context.active != ActiveView::ProgramMemory && context.active != ActiveView::SourceCode) {
        console.Add(runtexts::kToggleWindow1);
        console.Add(runtexts::kToggleWindow2);
        return;
    }
    if (context.active == ActiveView::SourceCode && OnSourceLineWithoutCode(context)) {
        console.Add(runtexts::kToggleLine1);
        console.Add(runtexts::kToggleLine2);
        return;
    }
    console.Add(runtexts::kTogglingBreak);
    session_.Hw().ToggleBreakRequest(static_cast<uint16_t>(context.cursorAddress));
    if (views_) {
        views_->RefillProgramMemory();
        views_->RefillSource();
    }
}

void Breaks::ToggleTrace(const CommandContext& context)
{
    if (RefuseWhileRunning()) return;
    if (RefuseOnIcd()) return;
    session_.Console().Add(runtexts::kTogglingTrace);
    session_.Hw().ToggleTraceRequest(static_cast<uint16_t>(context.cursorAddress));
    if (views_) views_->RefillProgramMemory();
}

void Breaks::DecodeBreak() { session_.Hw().DecodeBreak(); }

}  // namespace zepa
