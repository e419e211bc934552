// OK of the equipment options on the simulated VX Beta: the project takes the new settings and the box
// gets exactly the option registers of the groups that changed, read back from the box itself.

#include "EquipmentRig.h"
#include "Programs.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/VxOptionRegisters.h"
#include "core/session/EquipmentOptionsCommit.h"
#include "core/settings/EquipmentSetupWords.h"

#include <gtest/gtest.h>

#include <functional>

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture for a 16F628 project on the simulated VX Beta at LPT2, with the program loaded and the
// equipment started, so each test begins from a box that already holds the project's option
// registers.
class EquipmentOptionsOnVxBeta : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        rig.options.BetaModeLPT = 2;
        // Header info is off and no answer is queued here, so start-up must not wait on the
        // confirmation that the InitEquipment tests answer with a queued Ok.
        rig.project.ShowHeaderInfo = false;
        const LoadedProgram program = rig.LoadProgram("16f628", kProgram628);
        ASSERT_TRUE(program.ok) << program.log;
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        // Drops the start-up lines so a test sees only what its own commit logs.
        rig.console.Clear();
    }

    // OK with the dialog edited by `edit`; returns the console lines it logged.
    Lines Ok(const std::function<void(EquipmentOptionsForm&)>& edit)
    {
        // The model builds the form from the current project. Accept checks the edited form and
        // yields the change set. CommitEquipmentOptions then applies that set to the project and
        // the box, and calls the callback, which is counted in `restarts`.
        const EquipmentOptions model(rig.project, rig.processor);
        EquipmentOptionsForm form = model.Form();
        edit(form);
        const EquipmentOptionsResult result = model.Accept(form, rig.ui);
        EXPECT_TRUE(result.Ok());
        // The console is cleared between Accept and the commit, so the returned lines are only
        // those the commit logged.
        rig.console.Clear();
        CommitEquipmentOptions(result.change, rig.project, rig.console, rig.ctrl, [this] { ++restarts; });
        return rig.Lines();
    }

    // What the box holds in its option registers now.
    struct BoxRegisters {
        // Field order matches the brace lists in Box and Expected; the defaulted == compares all
        // five, so one EXPECT_EQ checks every register.
        uint16_t processorSetup, equipmentSetup, trigger;
        uint8_t oscillator;
        uint32_t clock;
        bool operator==(const BoxRegisters&) const = default;
    };
    BoxRegisters Box()
    {
        const sim::VxEmulation& e = rig.Beta().Emulation();
        // The clock value is read from the box's clock generator, not from its emulation
        // registers.
        return {e.ProcessorSetup(), e.EquipmentSetup(), e.Trigger(), e.Oscillator(), rig.Beta().ClockGenerator().Value()};
    }
    // The registers as the project says they should be.
    BoxRegisters Expected()
    {
        const VxOptionWords w = VxOptionRegisters(rig.project, rig.processor);
        // The expected clock goes through VxClockValue of the project frequency, so a frequency
        // edit shows up on both sides of the comparison.
        return {w.processorSetup, w.equipmentSetup, w.triggerOut, w.oscillator, VxClockValue(rig.project.Frequency)};
    }
    // Count of control-write frames the box has received; comparing it before and after a commit
    // proves that nothing was written.
    uint32_t ControlWrites() { return rig.Beta().FramesOf(sim::VxFrameKind::ControlWrite); }

    EquipmentRig rig;
    int restarts = 0;
};

// Only the equipment-setup group changes: the processor setup and the clock keep their values from
// before.
TEST_F(EquipmentOptionsOnVxBeta, WatchdogTimeAlone)
{
    const BoxRegisters before = Box();
    EXPECT_EQ(Ok([](EquipmentOptionsForm& f) { f.emulator.watchdogMs = 42; }), (Lines{"Changing:", " -> WDGTimer "}));
    EXPECT_EQ(rig.project.WDGTime, 14);
    const BoxRegisters now = Box();
    // The box keeps the watchdog value in bits 12 to 15 of equipment setup, so shifting by 12
    // leaves the project's 14.
    EXPECT_EQ(now.equipmentSetup >> 12, 14);
    EXPECT_EQ(now, Expected());
    EXPECT_EQ(now.processorSetup, before.processorSetup);
    EXPECT_EQ(now.clock, before.clock);
}

TEST_F(EquipmentOptionsOnVxBeta, TriggerOutAlone)
{
    EXPECT_EQ(Ok([](EquipmentOptionsForm& f) {
                  f.emulator.triggerOut.checked = true;
                  f.emulator.triggerAddress = "6";
              }),
              (Lines{"Changing:", " -> TrigOut "}));
    // Checking trigger-out sets bit 15 above the address: 0x8000 | 6 = 0x8006.
    EXPECT_EQ(rig.project.TrigOut, 0x8006);
    EXPECT_EQ(rig.Beta().Emulation().Trigger(), 0x8006);
    EXPECT_EQ(Box(), Expected());
}

TEST_F(EquipmentOptionsOnVxBeta, FrequencyAlone)
{
    EXPECT_EQ(Ok([](EquipmentOptionsForm& f) { f.emulator.frequency = "4000000"; }), (Lines{"Changing:", " -> Frequency"}));
    EXPECT_EQ(rig.project.Frequency, 4000000);
    // 4 000 000 Hz / (40 MHz / 2^20) = 104 857.6, stored rounded as 104 858.
    EXPECT_EQ(rig.Beta().ClockGenerator().Value(), 104858u);
}

TEST_F(EquipmentOptionsOnVxBeta, SetupWordsLoadTheWholeSetupAndKeepTheTargetRunning)
{
    // The target is left running, so the commit has to reload the whole setup without stopping it.
    rig.ctrl.Run();
    ASSERT_TRUE(rig.Beta().Emulation().Running());
    EXPECT_EQ(Ok([](EquipmentOptionsForm& f) {
                  f.emulator.clockSource = 2;  // internal RC, RA6 and RA7 I/O
                  f.emulator.mcLrIsIo.checked = false;
                  f.emulator.brownOut.checked = true;
                  f.emulator.clearByReset.checked = true;
                  f.emulator.frequency = "8000000";
              }),
              (Lines{"Changing:", " -> SetUpProc", " -> SetUpEquip ", " -> Frequency"}));
    // Unchecking "MCLR is I/O" sets McLrNotIo, and checking brown-out sets BrownOut, on top of the
    // word that the clock source choice gives.
    EXPECT_EQ(rig.project.SetUpProc, 0x0181 | SetUpProcBit::McLrNotIo | SetUpProcBit::BrownOut);
    // The project word holds only the ClearByReset flag. The processor and watchdog fields seen in
    // the box's equipment setup are added when the registers are built, not stored here.
    EXPECT_EQ(rig.project.SetUpEquip, SetUpEquipBit::ClearByReset);
    EXPECT_EQ(Box(), Expected());
    EXPECT_EQ(rig.Beta().Emulation().Oscillator(), 0xD);
    // Both the rig's running flag and the emulation stay on, which shows the setup load did not
    // halt the target.
    EXPECT_TRUE(rig.running);
    EXPECT_TRUE(rig.Beta().Emulation().Running());
}

TEST_F(EquipmentOptionsOnVxBeta, NothingChangedWritesNothing)
{
    const uint32_t writes = ControlWrites();
    // An unchanged form still logs the "Changing:" header, but sends no control write and makes no
    // callback.
    EXPECT_EQ(Ok([](EquipmentOptionsForm&) {}), Lines{"Changing:"});
    EXPECT_EQ(ControlWrites(), writes);
    EXPECT_EQ(restarts, 0);
}

// XICD-TK project with no equipment started. Monitor names and monitor mode change only the
// project, while the oscillator choice also makes one restart callback.
TEST(EquipmentOptionsCommit, DebuggerIsSetUpAgainOnlyForItsTargetOptions)
{
    EquipmentRig rig;
    rig.UseProject(EquipmentKind::XicdTk, Proc::PIC16F877);
    int restarts = 0;
    const auto commit = [&](const std::function<void(EquipmentOptionsForm&)>& edit) {
        const EquipmentOptions model(rig.project, rig.processor);
        EquipmentOptionsForm form = model.Form();
        edit(form);
        CommitEquipmentOptions(model.Accept(form, rig.ui).change, rig.project, rig.console, rig.ctrl,
                               [&] { ++restarts; });
    };
    commit([](EquipmentOptionsForm& f) { f.debugger.monitorNames[2] = "Speed"; });
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(rig.project.MonName[2], "Speed");
    commit([](EquipmentOptionsForm& f) { f.debugger.monitorMode = 0; });
    EXPECT_EQ(restarts, 0);
    commit([](EquipmentOptionsForm& f) { f.debugger.oscillator = 2; });
    EXPECT_EQ(restarts, 1);
    // The low two bits of SetUpXicd hold the oscillator choice, here 2.
    EXPECT_EQ(rig.project.SetUpXicd & 3, 2);
    // The monitor-name edit logs "nothing to change". The monitor-mode edit logs SetUpXicd yet
    // makes no callback, so only the oscillator edit restarts.
    EXPECT_EQ(rig.Lines(), (Lines{"Changing:", " -> nothing to change", "Changing:", " -> SetUpXicd ", "Changing:",
                                  " -> SetUpXicd "}));
}

}  // namespace
}  // namespace zepa::test
