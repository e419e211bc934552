#pragma once
// Texts of the debug windows and the status bar, kept together so that their wording lives in one place.

namespace zepa::ViewText {

// Target-state label and the Run/Halt button.
inline constexpr const char* kOffLine = "off-line";
inline constexpr const char* kHalted = "Halted...";
inline constexpr const char* kRunning = "RUNNING";
inline constexpr const char* kReset = "RESET!";
inline constexpr const char* kSleeping = "Sleeping...";
inline constexpr const char* kBreak = "BREAK!";
inline constexpr const char* kPowerOff = "Power off";
inline constexpr const char* kRunCaption = "Run";
inline constexpr const char* kHaltCaption = "Halt";

// Source code window.
inline constexpr const char* kSourceCaption = "Source Code";
inline constexpr const char* kUndefinedTab = "?";
inline constexpr const char* kNoSourceWarning =
    "<c:$CC0000>Warning: No source line available for this location. See disassembler below:";
inline constexpr const char* kFileNoTooLarge = "INTERNAL ERROR in module MAINSCREEN: FileNo too large.";
inline constexpr const char* kLineNumberTooHigh = "ERROR: Line number too high!";

// Program memory window and the address line of the trace and stack windows.
inline constexpr const char* kProgramMemoryCaption = "Program Memory";
inline constexpr const char* kNoSrcCodeRef = " (no src code ref)";
inline constexpr const char* kUnusedLocation = " (unused location)";
inline constexpr const char* kNoSourceReference = " *** No source code reference. ***";
inline constexpr const char* kUnusedProgramMemory = " *** Unused program memory location. ***";
inline constexpr const char* kNoLineOrFile = "----";

// Colour tags of the view lines.
inline constexpr const char* kTagBlack = "<c:$000000>";
inline constexpr const char* kTagAddress = "<c:$666666>";
inline constexpr const char* kTagBreakColumn = "<c:$8000FF>";
inline constexpr const char* kTagTraceColumn = "<c:$666600>";
inline constexpr const char* kTagPc = "<c:$0000FF>";
inline constexpr const char* kTagBreakMark = "<c:$0000CC>";
inline constexpr const char* kTagSourcePc = "<c:$0000CC>";
inline constexpr const char* kTagHasCode = "<c:$CC0000>";
inline constexpr const char* kTagNoSource = "<C:$FF0000>";
inline constexpr const char* kTagUnused = "<C:$009900>";

// Value entry refused by a byte or register edit.
inline constexpr const char* kInvalidData = "Invalid data!";

}  // namespace zepa::ViewText
