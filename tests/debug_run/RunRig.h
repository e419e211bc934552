#pragma once
// A session for the run-control tests: fake clock, scripted user, a program assembled with gpasm at
// test time and read from its debug file, and the debug engine, in DEMO or on the simulated VX Beta
// (virtual LPT2, 0x278).

#include "core/debug/DebugEngine.h"
#include "core/hw/HwCtrl.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zepa::test {

// XICD-TK: the simulated TORNIK on LPT3 (0x268) with its 16F877 target board.
enum class Equipment { Demo, VxBeta, XicdTk };

// The program the tests step through (PIC16F628). Addresses:
//   0 clrf count / 1 loop: incf count,f / 2 movf count,w / 3 call sub / 4 goto loop /
//   5 sub: nop / 6 call inner / 7 return / 8 inner: nop / 9 retlw 5 / 10 spin: goto spin
// Line 1 of the source (index 0) is a comment.
namespace prog {
constexpr uint16_t kCount = 0x20;
constexpr uint16_t kLoop = 1;
constexpr uint16_t kCallSub = 3;
constexpr uint16_t kGotoLoop = 4;
constexpr uint16_t kSub = 5;
constexpr uint16_t kCallInner = 6;
constexpr uint16_t kReturn = 7;
constexpr uint16_t kInner = 8;
constexpr uint16_t kRetlw = 9;
constexpr uint16_t kSpin = 10;
}  // namespace prog

extern const char* const kStepProgram;

class RunRig {
public:
    explicit RunRig(Equipment equipment);
    ~RunRig();

    // Assembles the program, reads its debug file, brings the equipment up and clears the console.
    // Empty on success, else what went wrong.
    std::string Start(const char* source = kStepProgram);

    bool Hardware() { return session.Hw().HardwareEnabled(); }
    // The PC as the equipment has it (the data memory image in DEMO).
    uint16_t Pc();
    // Halts the target and puts the PC at an address.
    void SetPc(uint16_t pc);
    // Lets the simulated target run for a while, then polls as the main window's timer does.
    void RunFor(uint32_t ms);
    // The main window's refresh: the break report when the poll saw a break.
    void Refresh();

    CommandContext InProgramMemory(int address) const { return {ActiveView::ProgramMemory, address, true, kNoLine}; }
    // The source window with the source line of `address` selected.
    CommandContext InSourceAt(int address) const;
    // The source window with a line of the program's file selected (0-based index).
    CommandContext InSourceLine(int lineIndex) const;

    std::vector<std::string> Lines() const;
    void ClearConsole() { session.Console().Clear(); ui.ClearRecords(); }

    FakeClock clock{1000};
    ScriptedUi ui;
    Session session;
    DebugEngine engine;
    RunControl& run;

private:
    std::string directory_;
    Equipment equipment_;
};

}  // namespace zepa::test
