/*
 * Fixed texts that run control and the break, trace and event break commands write to the console
 * or show in dialogs and input boxes. Captions name the command that a console line belongs to.
 * Refusals are the replies when a command may not run now or not in the active window. Outcome
 * pieces are joined with counts and addresses. Each is an inline constexpr pointer to a string
 * literal, so all of them have static lifetime.
 */
#pragma once
// Console lines and dialog texts of run control and of the break and trace commands.

#include "core/views/ViewTexts.h"

namespace zepa::runtexts {

// Captions
inline constexpr const char* kRun = "Run";
inline constexpr const char* kGoFromReset = "Go from reset";
inline constexpr const char* kHalt = "Halt";
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kStep = "Step";
inline constexpr const char* kStepOver = "Step Over";
inline constexpr const char* kStepOut = "Step Out";
inline constexpr const char* kStepHighLevel = "Step (High Level)";
inline constexpr const char* kNumberOfSteps = "Number of Steps";
inline constexpr const char* kCycleStep = "Machine Cycle Number Step";
inline constexpr const char* kClearAllBreaks = "Clear All Code Break Requests...";
inline constexpr const char* kClearAllTraces = "Clear All Trace Requests...";
inline constexpr const char* kSetAllTraces = "Set All Trace Requests...";
inline constexpr const char* kRandomize = "Randomize RAM contents...";
inline constexpr const char* kClearResetFlag = "Clear Reset Flag...";
inline constexpr const char* kClearTraceOverflow = "Clear Trace Overflow Flag...";
inline constexpr const char* kWakeUp = "WakeUp from SLEEPing state...";
inline constexpr const char* kClearStopwatch = "Clear Stopwatch: Counters 1 & 2";
inline constexpr const char* kClearStopwatch2 = "Clear Stopwatch: Counter 2";
inline constexpr const char* kStartUpCode = "Executing Start-Up Code.";
inline constexpr const char* kOk = "OK";

// Refusals
inline constexpr const char* kCannotStep = "CANNOT APPLY \"STEP\" WHILE RUNNING!";
// The refusals name their command in capitals inside escaped quotes; kNotWhileRunning is the
// general form for commands that have no refusal of their own.
inline constexpr const char* kCannotGotoCursor = "CANNOT APPLY \"GOTO CURSOR\" WHILE RUNNING!";
inline constexpr const char* kCannotChangePc = "CANNOT CHANGE PC WHILE RUNNING!";
inline constexpr const char* kNotWhileRunning = "THIS FUNCTION IS NOT AVAILABLE WHILE RUNNING!";
inline constexpr const char* kCannotRandomize = "Warning: Cannot Randomize memory while running!";
// Matches RunControl::GotoCursor, which needs the program memory or source window to be active.
inline constexpr const char* kGotoCursorWindow =
    "\"Goto Cursor\" can be used only in Program Memory or Source Code window.";
inline constexpr const char* kNoCodeOnLine = "No code assigned to selected this source code line!";
// Machine-cycle stepping counts the emulator's stopwatch; the in-circuit debugger has none.
inline constexpr const char* kNoCycleCounter = "Machine Cycle Number Step: no cycle counter on this equipment!";

// The bulk break and trace commands on the in-circuit debugger.
inline constexpr const char* kAttributesTableOnly =
    " -> XICD-TK keeps no break or trace requests: only the attribute table was changed.";

// Outcomes
inline constexpr const char* kDoneIn = "Done in ";
// kDoneIn, a count and kSteps read as "Done in 12 step(s)."; the variants with two leading spaces
// carry the same words indented, and kDoneInOneStep is the one-step line written out whole.
inline constexpr const char* kDoneInHigh = "  Done in ";
inline constexpr const char* kSteps = " step(s).";
inline constexpr const char* kDoneInOneStep = "Done in 1 step.";
// Ends in a space so that the number of steps done so far can follow it.
inline constexpr const char* kEscToHalt = "<Esc> to HALT. Steps done: ";
inline constexpr const char* kEscToHaltHigh = "  <Esc> to HALT. Steps done: ";
// Both end in ": " so that the address can be appended.
inline constexpr const char* kGoingTo = "Going to address: ";
inline constexpr const char* kPcChanged = "PC changed to new address: ";

// Counted step input
inline constexpr const char* kInputCaption = "Input value";
// There is one prompt for each CountMode of the counted step (instructions or machine cycles);
// kInputCaption is the title of the box.
inline constexpr const char* kInputSteps = "Enter required number of steps.";
inline constexpr const char* kInputCycles = "Enter required number of instruction cycles.";
inline constexpr const char* kCancelled = "Command cancelled.";
inline constexpr const char* kInvalidInput = "Invalid input!";

// Animation
inline constexpr const char* kAnimation = "Animation running.\rClick [OK] to stop.";

// Break and trace toggles
inline constexpr const char* kFunctionNotAvailable = "WARNING: Function not available while running!";
// Each warning takes two console lines; the second starts with nine spaces, the width of "Warning:
// ", so its text lines up under the first.
inline constexpr const char* kToggleWindow1 = "Warning: Toggle Current Addres Break function available only";
inline constexpr const char* kToggleWindow2 = "         in Source Code and Program Memory window!";
inline constexpr const char* kToggleLine1 = "Warning: Cannot perform Toggle Current Addres Break function";
inline constexpr const char* kToggleLine2 = "         at this source code line!";
inline constexpr const char* kTogglingBreak = "Toggling Current Address Break Request...";
inline constexpr const char* kTogglingTrace = "Toggling Current Address Trace Request...";
// B and L on the in-circuit debugger.
inline constexpr const char* kIcdNoBreakRequests =
    "XICD-TK: no code break or trace requests; its one hardware break is used by Goto Cursor and Step Over.";

// Event breaks set-up
inline constexpr const char* kValueLine = "VALUE  H: ";
// kValueLine and kMaskLine are both ten characters wide, so the values after them start in the
// same column; kLineBinary and kLineDecimal separate further fields on the same line.
inline constexpr const char* kMaskLine = "MASK   H: ";
inline constexpr const char* kLineBinary = " B: ";
inline constexpr const char* kLineDecimal = " D: ";
inline constexpr const char* kEditBreakValue = "Edit Register Break Value";
inline constexpr const char* kEditBreakMask = "Edit Register Break Mask";
// Shared with the views, so an invalid entry reads the same in both places.
inline constexpr const char* kInvalidData = ViewText::kInvalidData;
inline constexpr const char* kInvalidAddress = "Invalid Register Address Value!";
// The " -> " suffixes name which part of the event break was changed.
inline constexpr const char* kChanging = "Changing:";
inline constexpr const char* kChangedEnables = " -> Break Enables";
inline constexpr const char* kChangedAddress = " -> File Break Address";
inline constexpr const char* kChangedValue = " -> File Break Value";
inline constexpr const char* kChangedMask = " -> File Break Mask";

}  // namespace zepa::runtexts
