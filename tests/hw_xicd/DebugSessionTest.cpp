// Debugging the in-circuit chip through the equipment layer after a start-up: the poll's reading of the
// halted chip, a run to an address, single steps, register and W writes, halting a running chip, reset,
// the target states of the status bar, and a link that dies under the poll.

#include "XicdRig.h"

#include "core/hw/TargetState.h"

#include <gtest/gtest.h>

namespace zepa::xtest {
namespace {

class XicdSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
        rig.User().QueueAnswer(MsgAnswer::Yes);
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        rig.console.Clear();
        rig.User().ClearRecords();
    }

    uint16_t Cell(uint16_t address) { return rig.ctrl.Data().Get(address); }
    std::string State() { return TargetStateText(rig.ctrl.State()); }

    XicdRig rig;
};

TEST_F(XicdSession, RunToAddressStepsAndRegisterWrites)
{
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Data().Pc(), 0);
    EXPECT_EQ(State(), "Halted...");

    // Goto cursor: the halt address, then run.
    EXPECT_EQ(rig.ctrl.SetTemporaryBreak(kLoop), kLoop);
    rig.ctrl.Run();
    EXPECT_TRUE(rig.running);
    rig.clock.Advance(1);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_FALSE(rig.running);  // follows the chip
    EXPECT_EQ(State(), "Halted...");
    EXPECT_EQ(rig.ctrl.Data().Pc(), kLoop);
    EXPECT_EQ(Cell(kCounter), 0);
    EXPECT_EQ(Cell(DataAddress::W), 5);
    EXPECT_EQ(Cell(DataAddress::Eeprom + 1), 2);
    // The in-circuit debugger reports no breaks of its own; the run-to-address stop is over.
    rig.ctrl.DecodeBreak();
    EXPECT_TRUE(rig.console.Lines().empty());
    EXPECT_EQ(rig.Driver().HaltAddress(), 0x1FFF);

    // Steps: the PC is there at once for the step loops.
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.ctrl.ReadPc(), kLoop + 1);
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.ctrl.ReadPc(), kLoop + 2);
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.ctrl.ReadPc(), kLoop);
    EXPECT_TRUE(rig.ctrl.PollHalted());
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(Cell(kCounter), 1);
    EXPECT_EQ(Cell(kAcc), 5);

    // Register, W and EEPROM writes reach the chip and the program goes on with them.
    rig.ctrl.WriteDataRegister(kCounter, 0x40);
    rig.ctrl.WriteW(3);
    rig.ctrl.WriteDataRegister(DataAddress::Eeprom + 9, 0x5A);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(Cell(kCounter), 0x40);
    EXPECT_EQ(Cell(DataAddress::W), 3);
    EXPECT_EQ(Cell(DataAddress::Eeprom + 9), 0x5A);
    EXPECT_EQ(rig.Tornik().Target().Core().Eeprom(9), 0x5A);
    rig.ctrl.SingleStep();
    rig.ctrl.SingleStep();
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(Cell(kCounter), 0x41);
    EXPECT_EQ(Cell(kAcc), 8);
    EXPECT_TRUE(rig.console.Lines().empty());
}

TEST_F(XicdSession, RunningChipTakesNoWritesAndHalts)
{
    rig.ctrl.Run();
    rig.clock.Advance(5);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_TRUE(rig.running);
    EXPECT_EQ(State(), "RUNNING");

    rig.ctrl.WriteDataRegister(DataAddress::Eeprom + 0, 0x55);
    rig.ctrl.WriteW(9);
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{" -> Warning: Cannot modify registers while running.",
                                                     " -> Warning: Cannot modify registers while running."}));
    EXPECT_EQ(rig.Tornik().Target().Core().Eeprom(0), 1);

    rig.ctrl.Halt();
    EXPECT_FALSE(rig.running);
    // Where the chip stopped is known at once, before the next poll.
    EXPECT_GE(rig.ctrl.ReadPc(), kLoop);
    EXPECT_LE(rig.ctrl.ReadPc(), kLoop + 2);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(State(), "Halted...");
    const uint16_t pc = rig.ctrl.Data().Pc();
    EXPECT_GE(pc, kLoop);
    EXPECT_LE(pc, kLoop + 2);
    EXPECT_GT(Cell(kCounter), 1);
    EXPECT_EQ(Cell(DataAddress::W), 5);

    // Reset of a halted chip: it waits at the reset vector, and the PC says so at once.
    rig.ctrl.Reset();
    EXPECT_EQ(rig.ctrl.ReadPc(), 0);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Data().Pc(), 0);
    EXPECT_FALSE(rig.running);
}

// A sleeping chip does not take the halt request (it halts only when it wakes): Halt says so, and the
// chip stays shown as running rather than as halted at 0 with an empty register file.
TEST(XicdHalt, SleepingChipStaysRunningAndHaltSaysWhy)
{
    XicdRig rig;
    std::string source = CounterProgram();
    source.insert(source.find("    goto loop"), "    sleep\n");
    ASSERT_EQ(rig.LoadProgram(source), "");
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());
    rig.console.Clear();

    rig.ctrl.Run();
    rig.clock.Advance(5);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    ASSERT_TRUE(rig.running);
    rig.ctrl.Halt();
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{" -> Warning: The target did not halt (it may be sleeping)."});
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_TRUE(rig.running);
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "RUNNING");
    // A reset brings it back under control.
    rig.ctrl.Reset();
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_FALSE(rig.running);
    EXPECT_EQ(rig.ctrl.Data().Pc(), 0);
}

TEST_F(XicdSession, RunPassesTheHaltAddressOnceAndStopsOnTheNextRound)
{
    rig.ctrl.SetTemporaryBreak(kLoop);
    rig.ctrl.Run();
    rig.clock.Advance(1);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    ASSERT_EQ(rig.ctrl.Data().Pc(), kLoop);
    // Step over a call works the same way: a second run-to-address from the address itself.
    for (int round = 1; round <= 2; ++round) {
        rig.ctrl.SetTemporaryBreak(kLoop);
        rig.ctrl.Run();
        rig.clock.Advance(1);
        ASSERT_TRUE(rig.ctrl.PollEquipment());
        EXPECT_FALSE(rig.running);
        EXPECT_EQ(rig.ctrl.Data().Pc(), kLoop);
        EXPECT_EQ(Cell(kCounter), round);
    }
    // Without one the chip runs on.
    rig.ctrl.Run();
    rig.clock.Advance(1);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_TRUE(rig.running);
}

TEST_F(XicdSession, StatusBarFollowsResetAndPower)
{
    rig.Tornik().SetApplicationReset(true);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(State(), "RESET!");
    EXPECT_FALSE(rig.ctrl.Snapshot().icdMclrHigh);
    rig.Tornik().SetApplicationReset(false);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(State(), "Halted...");
    EXPECT_NE(rig.ChipStatus() & 0x20, 0);  // the application's reset is flagged
    rig.ctrl.ClearResetFlag();
    EXPECT_EQ(rig.ChipStatus() & 0x20, 0);

    rig.Tornik().SetFaults({.targetPowerOff = true});
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(State(), "Power off");
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
}

TEST_F(XicdSession, TestCommandKeepsTheReply)
{
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    // The status command with its collecting exchange.
    EXPECT_EQ(rig.Driver().TestCommand(23, 0, false), rig.ChipStatus());
    EXPECT_EQ(rig.Driver().TestReply(), rig.ChipStatus());
    // A single-byte command: the reply of its own exchange is the idle one.
    EXPECT_EQ(rig.Driver().TestCommand(0, 0x55, true), 0xC0);
    EXPECT_EQ(rig.Driver().TestReply(), 0xC0);
}

TEST_F(XicdSession, LinkLostUnderThePollEndsInDemo)
{
    rig.Tornik().SetFaults({.busyStuck = true});
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    const std::string text = "Cannot communicate with emulator/debugger!\r\nDisabling hardware access.\r\n"
                             "Check if hardware is connected properly and then try Tools -> Initialize.";
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"Cannot communicate with emulator/debugger!",
                                                     "Disabling hardware access.",
                                                     "Check if hardware is connected properly and then try Tools -> "
                                                     "Initialize."}));
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_EQ(State(), "off-line");
    // Off-line the operations run their DEMO behaviour.
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    rig.ctrl.Reset();
    EXPECT_EQ(rig.ctrl.ReadPc(), 0);
}

}  // namespace
}  // namespace zepa::xtest
