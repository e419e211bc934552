// Break and trace requests at the cursor, the break report after a poll, and the event break set-up
// with a register write break on the simulated VX Beta.

#include "RunRig.h"

#include "core/debug/EventBreakSettings.h"
#include "core/hw/HwCtrl.h"
#include "core/session/SessionEquipment.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Exercises break and trace requests through RunRig: the engine's ToggleBreak, ToggleTrace and
// bulk commands, the break report made when the rig's refresh finds a detected break, and
// EventBreakSettings writing event break fields into the project. BreakRig starts the rig on the
// simulated VX Beta, so a code break also shows as kEmulatorBreakBit in the emulator's program
// word. DemoBreakRig uses Demo equipment, where the attribute table and console lines are what can
// be checked. The XICD-TK tests start their own rig on a 16F877 program and check that per-address
// requests never reach the chip.
constexpr uint16_t kEmulatorBreakBit = 0x4000;  // the break request in the emulator's program word

class BreakRig : public ::testing::Test {
protected:
    // Defaults to VX Beta; DemoBreakRig passes Demo here, before SetUp starts the rig.
    explicit BreakRig(Equipment equipment = Equipment::VxBeta) : rig(equipment) {}
    void SetUp() override
    {
        // Start returns an empty string on success, otherwise the failure text that the assertion
        // prints.
        const std::string failure = rig.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }
    void Do(DebugCommand command, const CommandContext& context = {}) { rig.engine.Execute(command, context); }
    uint8_t Attributes(uint16_t address) const { return rig.session.Image().addressAttributes[address]; }
    uint16_t EmulatorWord(uint16_t address)
    {
        // Reads the word held by the simulated Beta emulator, where a code break request shows as
        // kEmulatorBreakBit.
        return rig.session.Equipment().SimulatedPorts().Beta().Emulation().ReadProgram(address);
    }
    // Runs until the target stops and lets the main window's refresh report it.
    void RunToBreak(BreakAnswer answer)
    {
        // The answer is queued before the refresh, which is where the break window is shown and
        // answered.
        rig.ui.QueueBreakAnswer(answer);
        // The break must be detected within this RunFor; the refresh that follows must both report
        // it and clear breakDetected.
        rig.RunFor(50);
        ASSERT_TRUE(rig.engine.Target().breakDetected);
        rig.Refresh();
        EXPECT_FALSE(rig.engine.Target().breakDetected);
    }

    RunRig rig;
};

class DemoBreakRig : public BreakRig {
protected:
    DemoBreakRig() : BreakRig(Equipment::Demo) {}
};

TEST_F(BreakRig, ToggledBreakStopsTheRun)
{
    // Set from the program memory view at kSub; both the attribute table and the emulator word
    // gain the request.
    Do(DebugCommand::ToggleBreak, rig.InProgramMemory(prog::kSub));
    EXPECT_EQ(rig.Lines(), Lines{"Toggling Current Address Break Request..."});
    EXPECT_NE(Attributes(prog::kSub) & AddressAttribute::Break, 0);
    EXPECT_EQ(EmulatorWord(prog::kSub) & kEmulatorBreakBit, kEmulatorBreakBit);

    Do(DebugCommand::GoFromReset);
    RunToBreak(BreakAnswer::Halt);
    EXPECT_EQ(rig.Lines(), (Lines{"Toggling Current Address Break Request...", "Go from reset", "BREAK DETECTED!",
                                  " -> CODE", "Break cleared, emulation halted."}));
    // One break window is shown with byte 0 for this code break; the register write break below
    // shows 0x02.
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0});
    EXPECT_FALSE(rig.session.Run().running);
    EXPECT_EQ(rig.Pc(), prog::kSub);
    // At the first stop at kSub, the counter holds 1.
    EXPECT_EQ(rig.session.Hw().Data().Get(prog::kCount), 1);

    // Continue: the target goes on round the loop to the same break.
    rig.ClearConsole();
    Do(DebugCommand::Run);
    RunToBreak(BreakAnswer::Continue);
    EXPECT_EQ(rig.Lines(), (Lines{"Run", "BREAK DETECTED!", " -> CODE", "Break cleared."}));
    // Continue clears the break but leaves the run going, so the next RunFor meets the same break
    // again.
    EXPECT_TRUE(rig.session.Run().running);
    rig.RunFor(50);
    EXPECT_TRUE(rig.engine.Target().breakDetected);
    EXPECT_EQ(rig.session.Hw().Data().Get(prog::kCount), 3);

    // Without the code break window the answer is halt.
    rig.session.Project().ShowCodeBrkWin = false;
    rig.ClearConsole();
    // The break still pending from the run above is reported by this refresh, without a window.
    rig.Refresh();
    EXPECT_EQ(rig.Lines(), (Lines{"BREAK DETECTED!", " -> CODE", "Break cleared, emulation halted."}));
    EXPECT_TRUE(rig.ui.BreakWindows().empty());
    EXPECT_FALSE(rig.session.Run().running);

    // Toggled off again: the word loses its request too.
    Do(DebugCommand::ToggleBreak, rig.InSourceAt(prog::kSub));
    EXPECT_EQ(Attributes(prog::kSub) & AddressAttribute::Break, 0);
    EXPECT_EQ(EmulatorWord(prog::kSub) & kEmulatorBreakBit, 0);
}

TEST_F(BreakRig, RegisterWriteEventBreak)
{
    // The settings work on a copy of the project fields. Accept reads the address text as hex, so
    // "020" becomes 0x20, which must equal prog::kCount, and it logs one line for each field it
    // changes.
    EventBreakSettings settings(rig.session.Project());
    settings.SetEnabled(EventBreakBit::RegisterWrite, true);
    ASSERT_TRUE(settings.Accept("020", rig.session));
    EXPECT_EQ(rig.Lines(), (Lines{"Changing:", " -> Break Enables", " -> File Break Address"}));
    EXPECT_EQ(rig.session.Project().BreakEn, EventBreakBit::RegisterWrite);
    EXPECT_EQ(rig.session.Project().FiBrkAdr, prog::kCount);

    rig.ClearConsole();
    Do(DebugCommand::GoFromReset);
    RunToBreak(BreakAnswer::Halt);
    EXPECT_EQ(rig.Lines(), (Lines{"Go from reset", "BREAK DETECTED!", " -> Register Write",
                                  "Break cleared, emulation halted."}));
    EXPECT_EQ(rig.ui.BreakWindows(), std::vector<uint8_t>{0x02});
    EXPECT_EQ(rig.Pc(), 1);  // after the clrf

    // A value break under a mask instead: count written with its low two bits 11.
    EventBreakSettings value(rig.session.Project());
    value.SetEnabled(EventBreakBit::RegisterWrite, false);
    value.SetEnabled(EventBreakBit::RegisterValue, true);
    // Value and mask change only the working copy. Accept with the unchanged address text then
    // logs enables, value and mask, but not the address.
    ASSERT_TRUE(value.ChangeValue(0x03, rig.ui));
    ASSERT_TRUE(value.ChangeMask(0x03, rig.ui));
    rig.ClearConsole();
    ASSERT_TRUE(value.Accept(value.AddressText(), rig.session));
    EXPECT_EQ(rig.Lines(), (Lines{"Changing:", " -> Break Enables", " -> File Break Value", " -> File Break Mask"}));
    rig.ClearConsole();
    Do(DebugCommand::Run);
    RunToBreak(BreakAnswer::Halt);
    EXPECT_EQ(rig.Lines(), (Lines{"Run", "BREAK DETECTED!", " -> Register Write Value & Mask",
                                  "Break cleared, emulation halted."}));
    // The stop comes with count 3 because 3 & 0x03 equals the value 0x03, while 1 & 0x03 and 2 &
    // 0x03 do not.
    EXPECT_EQ(rig.session.Hw().Data().Get(prog::kCount), 3);
}

TEST_F(DemoBreakRig, ToggleBreakWindowAndLineChecks)
{
    // Each case gives a view context, the expected console lines, and the one address whose Break
    // bit must flip, or -1 when none may.
    struct Toggle {
        const char* name;
        CommandContext context;
        Lines lines;
        int toggled;  // the address whose request flipped, -1 for none
    };
    // The file index of the first line map entry, used below to build a line number far past the
    // end of that file.
    const int file = DebugInfo::MapFile(rig.session.Debug().lineMap[0]);
    // Toggling is refused in the Watches and other views and on a comment line. A code line, the
    // '?' tab, a line beyond the file and an unused program address each toggle their address.
    const std::vector<Toggle> toggles = {
        {"watches window", {ActiveView::Watches, prog::kSub, true, kNoLine},
         {"Warning: Toggle Current Addres Break function available only",
          "         in Source Code and Program Memory window!"},
         -1},
        {"other window", {ActiveView::Other, prog::kSub, true, kNoLine},
         {"Warning: Toggle Current Addres Break function available only",
          "         in Source Code and Program Memory window!"},
         -1},
        {"comment line", rig.InSourceLine(0),
         {"Warning: Cannot perform Toggle Current Addres Break function", "         at this source code line!"}, -1},
        {"line with code", rig.InSourceAt(prog::kInner), {"Toggling Current Address Break Request..."}, prog::kInner},
        {"'?' tab", {ActiveView::SourceCode, prog::kGotoLoop, false, kNoLine},
         {"Toggling Current Address Break Request..."}, prog::kGotoLoop},
        {"line beyond the file", {ActiveView::SourceCode, prog::kSpin, false, DebugInfo::MapEntry(file, 60000)},
         {"Toggling Current Address Break Request..."}, prog::kSpin},
        {"program memory, unused address", rig.InProgramMemory(0x700), {"Toggling Current Address Break Request..."},
         0x700},
    };
    for (const Toggle& toggle : toggles) {
        const auto before = rig.session.Image().addressAttributes;
        rig.ClearConsole();
        Do(DebugCommand::ToggleBreak, toggle.context);
        EXPECT_EQ(rig.Lines(), toggle.lines) << toggle.name;
        // Every program word's attributes are XORed old against new, so a flip at any other
        // address, or of any other bit, fails the case.
        for (int a = 0; a < kProgramWords; ++a) {
            const int flipped = before[a] ^ rig.session.Image().addressAttributes[a];
            ASSERT_EQ(flipped, a == toggle.toggled ? AddressAttribute::Break : 0) << toggle.name << " address " << a;
        }
    }
}

TEST_F(DemoBreakRig, ToggleTraceTwiceRestoresTheByte)
{
    // Break is set first, so the test shows that the trace toggle leaves other bits alone.
    rig.session.Image().addressAttributes[prog::kSub] |= AddressAttribute::Break;
    const uint8_t before = Attributes(prog::kSub);
    // No window check for the trace request.
    const CommandContext elsewhere{ActiveView::Watches, prog::kSub, false, kNoLine};
    Do(DebugCommand::ToggleTrace, elsewhere);
    EXPECT_EQ(Attributes(prog::kSub), before | AddressAttribute::Trace);
    Do(DebugCommand::ToggleTrace, elsewhere);
    EXPECT_EQ(Attributes(prog::kSub), before);
    EXPECT_EQ(rig.Lines(), (Lines{"Toggling Current Address Trace Request...", "Toggling Current Address Trace Request..."}));
}

TEST_F(DemoBreakRig, InCircuitDebuggerHasNoRequestsPerAddress)
{
    // Setting the project's equipment to XicdTk is enough for the engine to refuse per-address
    // requests, even on a rig started with Demo.
    rig.session.Project().Equipment = EquipmentKind::XicdTk;
    const auto before = rig.session.Image().addressAttributes;
    Do(DebugCommand::ToggleBreak, rig.InProgramMemory(prog::kSub));
    Do(DebugCommand::ToggleTrace, rig.InProgramMemory(prog::kSub));
    // B and L change nothing there, and say why.
    const std::string why =
        "XICD-TK: no code break or trace requests; its one hardware break is used by Goto Cursor and Step Over.";
    EXPECT_EQ(rig.Lines(), (Lines{why, why}));
    EXPECT_EQ(rig.session.Image().addressAttributes, before);
}

TEST_F(DemoBreakRig, NoBreakReportWithoutHardware)
{
    // The run is started on Hw directly. With Demo equipment no break is detected, so the report
    // prints nothing and the run goes on.
    rig.session.Hw().Run();
    rig.RunFor(300);
    EXPECT_FALSE(rig.engine.Target().breakDetected);
    Do(DebugCommand::BreakReport);
    EXPECT_TRUE(rig.Lines().empty());
    EXPECT_TRUE(rig.session.Run().running);
}

// ---- The event break set-up -------------------------------------------------------------------------

TEST_F(DemoBreakRig, EventBreakSettingsTexts)
{
    ProjectSettings& project = rig.session.Project();
    // Three enable bits are set directly in the project before the settings object reads them.
    project.BreakEn = EventBreakBit::External | EventBreakBit::FallingEdge | EventBreakBit::TraceOverflow;
    project.FiBrkAdr = 0x1A;
    project.FiBrkVal = 0x3A;
    project.FiBrkMsk = 0xFF;
    EventBreakSettings settings(project);
    EXPECT_TRUE(settings.Enabled(EventBreakBit::External));
    EXPECT_TRUE(settings.Enabled(EventBreakBit::FallingEdge));
    EXPECT_TRUE(settings.Enabled(EventBreakBit::TraceOverflow));
    EXPECT_FALSE(settings.Enabled(EventBreakBit::RegisterRead));
    // The address shows as three hex digits, so 0x1A is 01A. The value line gives hex, binary and
    // decimal, for example 0x3A is 00111010 and 58.
    EXPECT_EQ(settings.AddressText(), "01A");
    EXPECT_EQ(settings.ValueLine(), "VALUE  H: 3A B: 00111010 D: 58");
    EXPECT_EQ(settings.MaskLine(), "MASK   H: FF B: 11111111 D: 255");

    // An invalid entry of the value dialog keeps the old value.
    EXPECT_FALSE(settings.ChangeValue(-1, rig.ui));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid data!"});
    EXPECT_EQ(settings.Value(), 0x3A);
    EXPECT_TRUE(settings.ChangeMask(0x0F, rig.ui));
    EXPECT_EQ(settings.MaskLine(), "MASK   H: 0F B: 00001111 D: 15");
    EXPECT_EQ(project.FiBrkMsk, 0xFF);  // working copy only
}

TEST_F(DemoBreakRig, EventBreakSettingsOk)
{
    ProjectSettings& project = rig.session.Project();
    {
        // Accepting with nothing changed still logs the "Changing:" header, and nothing else.
        EventBreakSettings unchanged(project);
        EXPECT_TRUE(unchanged.Accept(unchanged.AddressText(), rig.session));
        EXPECT_EQ(rig.Lines(), Lines{"Changing:"});
    }
    // Empty, non-hex, too large (800 is past 7FF), negative and trailing-space texts are all
    // refused. Each gives an error message and no console lines, and BreakEn stays 0 even though
    // Timer0 is enabled in the working copy.
    for (const char* text : {"", "xyz", "800", "-1", "12 "}) {
        rig.ClearConsole();
        EventBreakSettings settings(project);
        settings.SetEnabled(EventBreakBit::Timer0, true);
        EXPECT_FALSE(settings.Accept(text, rig.session)) << text;
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid Register Address Value!"})
            << text;
        EXPECT_TRUE(rig.Lines().empty()) << text;
        EXPECT_EQ(project.BreakEn, 0) << text;
    }
    rig.ClearConsole();
    EventBreakSettings settings(project);
    settings.SetEnabled(EventBreakBit::Stack, true);
    // The results of these two calls are not checked; the project fields read afterwards show that
    // both values were taken.
    settings.ChangeValue(0x80, rig.ui);
    settings.ChangeMask(0x80, rig.ui);
    EXPECT_TRUE(settings.Accept("7ff", rig.session));  // the program memory address mask is the limit
    EXPECT_EQ(rig.Lines(), (Lines{"Changing:", " -> Break Enables", " -> File Break Address", " -> File Break Value",
                                  " -> File Break Mask"}));
    EXPECT_EQ(project.BreakEn, EventBreakBit::Stack);
    EXPECT_EQ(project.FiBrkAdr, 0x7FF);
    EXPECT_EQ(project.FiBrkVal, 0x80);
    EXPECT_EQ(project.FiBrkMsk, 0x80);
}

}  // namespace
}  // namespace zepa::test

namespace zepa::test {
namespace {

// The chip's EEPROM on the simulated XICD-TK board.
uint8_t ChipEeprom(RunRig& rig, uint16_t n)
{
    // Reads EEPROM byte n from the simulated chip behind the XICD-TK board, apart from the
    // session's image.
    return rig.session.Equipment().SimulatedPorts().Tornik().Target().Core().Eeprom(n);
}

// A 16F877 program with debug on in its configuration; de at 0x2100 fills the image's EEPROM with
// 1, 2, 3, which differs from the 0x5A the test later writes to the chip.
constexpr const char* kIcdProgram = R"(; in-circuit debugger test program
    list p=16f877
    #include <p16f877.inc>
    __config _CP_OFF & _DEBUG_ON & _WDT_OFF & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF
counter equ 0x20
    org 0
    goto start
    org 4
    retfie
start:
    clrf counter
loop:
    incf counter, f
    goto loop
    org 0x2100
    de 1, 2, 3
    end
)";

// On XICD-TK the bulk commands edit only the attribute table and say so. No message box appears,
// the debugger stays on line, and a poll still reads the chip's changed EEPROM byte, so nothing
// was reprogrammed.
TEST(InCircuitDebugger, BulkRequestCommandsChangeTheTableOnly)
{
    RunRig rig(Equipment::XicdTk);
    const std::string failure = rig.Start(kIcdProgram);
    ASSERT_TRUE(failure.empty()) << failure;
    // The EEPROM as the user changed it on the chip, no longer the image's.
    rig.session.Hw().WriteDataRegister(DataAddress::Eeprom + 1, 0x5A);
    ASSERT_EQ(ChipEeprom(rig, 1), 0x5A);
    rig.ClearConsole();

    // Address 5 gets a Break so that ClearAllBreaks has something to remove.
    rig.session.Image().addressAttributes[5] |= AddressAttribute::Break;
    const std::string tableOnly = " -> XICD-TK keeps no break or trace requests: only the attribute table was changed.";
    rig.engine.Execute(DebugCommand::ClearAllBreaks, {});
    rig.engine.Execute(DebugCommand::SetAllTraces, {});
    EXPECT_EQ(rig.Lines(), (Lines{"Clear All Code Break Requests...", tableOnly, "OK", "Set All Trace Requests...",
                                  tableOnly, "OK"}));
    EXPECT_FALSE(rig.session.Image().HasAttribute(5, AddressAttribute::Break));
    EXPECT_TRUE(rig.session.Image().HasAttribute(5, AddressAttribute::Trace));
    rig.engine.Execute(DebugCommand::ClearAllTraces, {});
    EXPECT_FALSE(rig.session.Image().HasAttribute(5, AddressAttribute::Trace));

    // No device check, no offer to reprogram: the debugger stays on line and the chip keeps its EEPROM.
    EXPECT_TRUE(rig.ui.Messages().empty());
    EXPECT_TRUE(rig.Hardware());
    EXPECT_EQ(ChipEeprom(rig, 1), 0x5A);
    // A poll refreshes the Hw data from the chip, so the byte read back must be the chip's 0x5A.
    ASSERT_TRUE(rig.session.Hw().PollEquipment());
    EXPECT_EQ(rig.session.Hw().Data().Get(DataAddress::Eeprom + 1), 0x5A);
}

// The same refusal as the demo rig with XicdTk set, here on the simulated board itself running its
// own program.
TEST(InCircuitDebugger, BreakAndTraceKeysSayWhyTheyDoNothing)
{
    RunRig rig(Equipment::XicdTk);
    const std::string failure = rig.Start(kIcdProgram);
    ASSERT_TRUE(failure.empty()) << failure;
    const auto before = rig.session.Image().addressAttributes;
    rig.engine.Execute(DebugCommand::ToggleBreak, rig.InProgramMemory(6));
    rig.engine.Execute(DebugCommand::ToggleTrace, rig.InProgramMemory(6));
    const std::string why =
        "XICD-TK: no code break or trace requests; its one hardware break is used by Goto Cursor and Step Over.";
    EXPECT_EQ(rig.Lines(), (Lines{why, why}));
    EXPECT_EQ(rig.session.Image().addressAttributes, before);
}

}  // namespace
}  // namespace zepa::test
