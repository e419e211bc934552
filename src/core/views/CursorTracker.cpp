/*
 * On each refresh, compares the PC, the program selection and the source line against the values
 * seen last time, and turns only the changes into actions. A new PC moves the cursor and the
 * marker, a moved program selection refills the source, and a new source line maps back to an
 * address. Commit and Reset only adjust the remembered values.
 */
#include "core/views/CursorTracker.h"

#include <algorithm>

namespace zepa {

CursorActions CursorTracker::Resolve(const CursorInputs& in, const DebugInfo& info, int programTop)
{
    CursorActions actions;
    pc_ = in.pc;
    if (in.programSelection >= 0)
        cursorAddress_ = in.programSelection;

    // Tested after the selection is copied in, so a moved PC overrides whatever the user selected
    // on the same refresh.
    if (in.pc != lastPc_) {
        cursorAddress_ = in.pc;
        actions.movePcMarker = true;
        actions.refillSource = true;
        actions.selectProgramLine = in.pc;
    }
    if (in.active == ActiveView::ProgramMemory && cursorAddress_ != lastProgramSelection_)
        actions.refillSource = true;

    if (in.active == ActiveView::SourceCode && in.sourceCursor != lastSourceCursor_) {
        cursorHasCode_ = false;
        if (in.sourceCursor != kNoLine) {
            const int top = std::min(programTop, kProgramWords - 1);
            // Scanning down from the top means the highest address mapped to the line wins; when
            // none matches, the cursor keeps its address and CursorHasCode stays false.
            for (int a = top; a >= 0; --a) {
                if (info.lineMap[static_cast<std::size_t>(a)] == in.sourceCursor) {
                    cursorAddress_ = a;
                    actions.selectProgramLine = a;
                    cursorHasCode_ = true;
                    break;
                }
            }
        }
    }
    lastPc_ = in.pc;
    lastProgramSelection_ = cursorAddress_;
    lastSourceCursor_ = in.sourceCursor;
    return actions;
}

void CursorTracker::Commit(int programSelection, uint32_t sourceCursor)
{
    if (programSelection >= 0)
        lastProgramSelection_ = programSelection;
    lastSourceCursor_ = sourceCursor;
}

void CursorTracker::Reset()
{
    lastPc_ = -1;
    lastProgramSelection_ = -1;
    lastSourceCursor_ = kNoLine;
    cursorHasCode_ = false;
}

}  // namespace zepa
