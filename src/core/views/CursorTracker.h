#pragma once
// Keeps the program memory and source code windows in step with the PC and with each other, and
// resolves CursorAddress: the program address the user means for Goto Cursor, New PC and the toggles.
// The main window calls Resolve on every refresh, carries out the actions, then calls Commit with the
// selections the windows show afterwards.

#include "core/image/DebugInfo.h"

#include <cstdint>

namespace zepa {

enum class ActiveView { Other, SourceCode, ProgramMemory, Watches };

struct CursorInputs {
    int pc = 0;                      // masked with the program top
    int programSelection = -1;       // selected line of the program memory window (= address), -1 none
    uint32_t sourceCursor = kNoLine; // selected source line: line index | file << 16, all ones for none
    ActiveView active = ActiveView::Other;
};

struct CursorActions {
    bool movePcMarker = false;     // the program memory window moves its PC marker (Obnovit)
    bool refillSource = false;     // the source window refills (Naplnit)
    int selectProgramLine = -1;    // select this line in the program memory window, -1 to leave it
};

class CursorTracker {
public:
    CursorActions Resolve(const CursorInputs& in, const DebugInfo& info, int programTop);

    // Remembers what the windows show after the actions, so that the next refresh only reacts to what
    // the user changed.
    void Commit(int programSelection, uint32_t sourceCursor);

    // Forgets the previous refresh (after a project was loaded): the next Resolve syncs everything.
    void Reset();

    int CursorAddress() const { return cursorAddress_; }
    bool CursorHasCode() const { return cursorHasCode_; }
    int Pc() const { return pc_; }
    // Moves the cursor to an address (Move Cursor to PC, a selection made by a command).
    void SetCursorAddress(int address) { cursorAddress_ = address; }

private:
    int cursorAddress_ = 0;
    bool cursorHasCode_ = false;
    int pc_ = 0;
    int lastPc_ = -1;
    int lastProgramSelection_ = -1;
    uint32_t lastSourceCursor_ = kNoLine;
};

}  // namespace zepa
