// Bringing up the simulated TORNIK with the XICD-TK module through the equipment layer, the way start-up
// does: port selection, access, connection check, FPGA from XICD-TK.HWX, module start, and the device
// check that programs the chip for debugging when it does not hold the project's program.

#include "XicdRig.h"

#include "core/hw/TargetState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zepa::xtest {
namespace {

// Runs the equipment controller's InitEquipment against the simulated TORNIK rig and checks the
// console lines, the message boxes and what the simulated chip holds afterwards. Each test loads a
// gpasm-built program into the rig and queues the answers that the message boxes consume in the
// order they appear. It then starts the equipment and compares the console with a fixed start
// block joined to the device-check lines, where kCheckedOk is the tail of a check that passes.
// Most tests first start once with Yes so the blank chip gets programmed, then change the project,
// the options or the power and start again.
const std::vector<std::string> kCheckedOk = {"Checking Device ID Value...", "Checking Device ICD Configuration...",
                                             "Program memory verified OK.", "EEPROM verified OK.",
                                             "Device is configured for ICD"};

// head is taken by value, so the caller's vector is untouched; the result is head followed by
// tail, which lets each test build its expected console from a start block and a check block.
std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(XicdStartUp, FreshChipIsProgrammedForDebuggingWhenTheUserAgrees)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    // ShowHeaderInfo is switched on here, unlike the rig's default of false, and this is the only
    // start-up in the file where a second, hardware confirmation box appears.
    rig.project.ShowHeaderInfo = true;
    rig.User().QueueAnswer(MsgAnswer::Yes);  // reprogram
    rig.User().QueueAnswer(MsgAnswer::Ok);   // the hardware confirmation
    rig.ctrl.InitEquipment();

    // The first start-up has to load the FPGA, so the expected lines carry the FPGA configuration
    // block from StartLinesWithConfiguration before the passing check.
    EXPECT_EQ(rig.Lines(), Join(StartLinesWithConfiguration(), kCheckedOk));
    const auto& messages = rig.User().Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(messages[0].text, "Device is not configured for ICD\r\n\r\nReprogram device?");
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages[1].text, "Please, ensure that you use the proper hardware:\r\n\r\nXICD-TK\r\n\r\n"
                                "[OK] to continue\r\n[Cancel] to disable hardware");
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.DemoForced());

    // The chip holds the program with the debug executive, the EEPROM and the debugging set-up.
    EXPECT_EQ(rig.ChipProgram(), rig.ImageProgram());
    EXPECT_NE(rig.ChipProgram()[0x1F00], 0x3FFF);  // the executive arrived with the program
    const std::vector<uint8_t> eeprom = rig.ChipEeprom();
    // The program defines only three EEPROM bytes with de 1, 2, 3, so the fourth byte stays at the
    // erased value 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 0xFF}));
    auto& target = rig.Tornik().Target();
    // These are the values that IcdConfigurationWords gives for the project's SetUpXicd: 0x2F00 at
    // index 4 and 0x3FFF in the ID word at index 0.
    EXPECT_EQ(target.ConfigArea(4), 0x2F00);
    EXPECT_EQ(target.ConfigArea(7), IcdConfigurationWords(rig.project.SetUpXicd)[7]);
    EXPECT_EQ(target.ConfigArea(0), 0x3FFF);

    // Each phase was on show.
    const auto& progress = rig.User().ProgressLog();
    // Each phase must have opened its progress range with "begin <action> 100"; only presence is
    // checked, not order.
    for (const char* action : {"Reading PIC Configuration", "Programming PIC Program Memory",
                               "Programming PIC EEPROM Memory", "Programming PIC Configuration",
                               "Device programming completed", "Reading PIC Program Memory",
                               "Reading PIC EEPROM Memory", "Device read completed"})
        EXPECT_NE(std::find(progress.begin(), progress.end(), std::string("begin ") + action + " 100"), progress.end())
            << action;

    // After the start the chip waits at its reset vector.
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    // After PollEquipment the PC reads 0, the reset vector, and the target is halted rather than
    // running.
    EXPECT_EQ(rig.ctrl.Data().Pc(), 0);
    EXPECT_FALSE(rig.running);
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "Halted...");
}

TEST(XicdStartUp, ChipThatHoldsTheProgramIsOnlyVerified)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());

    // Tools -> Initialize Equipment: the FPGA still runs, the chip is as it should be.
    rig.console.Clear();
    rig.User().ClearRecords();
    // The FPGA is still configured from the first start, so the expected lines have no FPGA block;
    // the chip matches the image, so no message box is shown.
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), Join(StartLinesConfigured(), kCheckedOk));
    EXPECT_TRUE(rig.User().Messages().empty());
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());

    // A forced reconfiguration loads the FPGA again.
    rig.console.Clear();
    // The request makes the next InitEquipment load the FPGA even though it still runs, which
    // brings the FPGA block back into the lines.
    rig.ctrl.RequestFpgaReconfiguration();
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), Join(StartLinesWithConfiguration(), kCheckedOk));
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
}

// label names the instantiated case, program builds the changed source, and question is the exact
// confirmation text that the controller must show before reprogramming.
struct DifferenceCase {
    const char* label;
    std::string (*program)();
    std::vector<std::string> lines;  // from "Checking Device ICD Configuration..." on
    const char* question;
};

class XicdDifference : public ::testing::TestWithParam<DifferenceCase> {};

// The chip is first programmed with CounterProgram and then the project switches to c.program().
// After Yes, the controller reprograms and checks again, which is why each case's lines report
// verification twice: once failing, then OK.
TEST_P(XicdDifference, IsReprogrammedOnRequest)
{
    const DifferenceCase& c = GetParam();
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());

    // The project changed: the chip holds the old build.
    ASSERT_EQ(rig.LoadProgram(c.program()), "");
    rig.console.Clear();
    rig.User().ClearRecords();
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), Join(StartLinesConfigured(), Join({"Checking Device ID Value..."}, c.lines)));
    ASSERT_EQ(rig.User().Messages().size(), 1u);
    EXPECT_EQ(rig.User().Messages()[0].text, c.question);
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // After reprogramming, both the program words and the first EEPROM byte follow the new image.
    EXPECT_EQ(rig.ChipProgram(), rig.ImageProgram());
    EXPECT_EQ(rig.ChipEeprom()[0], rig.image->eeprom[0]);
}

// Answering No to the difference question leaves the chip as it is and says only that the user
// declined: no upload error box follows the switch to DEMO.
TEST_P(XicdDifference, DeclinedLeavesTheChipWithoutAnUploadError)
{
    const DifferenceCase& c = GetParam();
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());
    // Snapshot taken so the test can show that answering No writes nothing to program memory.
    const std::vector<uint16_t> before = rig.ChipProgram();

    ASSERT_EQ(rig.LoadProgram(c.program()), "");
    rig.console.Clear();
    rig.User().ClearRecords();
    rig.User().QueueAnswer(MsgAnswer::No);
    rig.ctrl.InitEquipment();
    const std::vector<std::string> lines = rig.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), " -> Reprogramming declined by the user."), lines.end());
    const auto& messages = rig.User().Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, c.question);
    EXPECT_EQ(messages[1].kind, MsgKind::Warning);
    // rfind with position 0 returning 0 checks only that the warning starts with this text.
    EXPECT_EQ(messages[1].text.rfind("Device is not configured for ICD!", 0), 0u) << messages[1].text;
    // Declining leaves the hardware disabled, which is the switch to DEMO described above the
    // test.
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_EQ(rig.ChipProgram(), before);
}

// ProgramWord changes movlw 5 to movlw 7, so program memory differs. EepromByte keeps the code and
// changes the EEPROM data from 1, 2, 3 to 9, 8, 7, so program memory verifies and only the EEPROM
// check fails. Each test name takes the case's label.
INSTANTIATE_TEST_SUITE_P(
    Chip, XicdDifference,
    ::testing::Values(
        DifferenceCase{"ProgramWord", OtherProgram,
                       {"Checking Device ICD Configuration...", "Program memory verification failed!",
                        "Program memory verified OK.", "EEPROM verified OK.", "Device is configured for ICD"},
                       "Program memory verification failed!\r\n\r\nReprogram device?"},
        DifferenceCase{"EepromByte", OtherEepromProgram,
                       {"Checking Device ICD Configuration...", "Program memory verified OK.",
                        "Device EEPROM data difference detected.", "Program memory verified OK.",
                        "EEPROM verified OK.", "Device is configured for ICD"},
                       "Device EEPROM data difference detected.\r\n\r\nReprogram device?"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XicdStartUp, ChangedTargetOptionsAreProgrammedIntoTheChip)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());

    // Equipment options: HS oscillator with the watchdog; the debugger is initialised again.
    rig.project.SetUpXicd = 0xE072;
    rig.console.Clear();
    rig.User().ClearRecords();
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Confirmation),
              std::vector<std::string>{"Device is not configured for ICD\r\n\r\nReprogram device?"});
    // After reprogramming, the lines end with the passing check, and there is no FPGA block
    // because the FPGA was already configured.
    EXPECT_EQ(rig.Lines(), Join(StartLinesConfigured(), kCheckedOk));
    EXPECT_EQ(rig.Tornik().Target().ConfigArea(7), IcdConfigurationWords(0xE072)[7]);
    EXPECT_EQ(rig.Tornik().Target().ConfigArea(7) & 0x0007, 0x0006);
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
}

TEST(XicdStartUp, PowerSwitchedOnAfterTheWarningLetsTheCheckGoOn)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());

    rig.Tornik().SetFaults({.targetPowerOff = true});
    // The callback runs when the power warning is shown and clears the fault, as a user switching
    // the power on would, so the check continues to a pass after that single warning.
    rig.ui.onMessage = [&](const std::string& text) {
        if (text == "Target system power is OFF!\r\n\r\nTurn power ON and confirm by [OK].") rig.Tornik().SetFaults({});
    };
    rig.console.Clear();
    rig.User().ClearRecords();
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"Target system power is OFF!\r\n\r\nTurn power ON and confirm by [OK]."});
    EXPECT_EQ(rig.Lines(), Join(StartLinesConfigured(), kCheckedOk));
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
}

TEST(XicdStartUp, CommandLineDemoTouchesNothing)
{
    XicdRig rig;
    CountingCable cable(rig.Tornik());
    rig.UseSpareBase(cable);
    cable.trace.clear();
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    // With demoRequested the controller stops at the connection line marked "(DEMO)" and the
    // counting cable records no port access at all.
    rig.ctrl.InitEquipment({.demoRequested = true});
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", "Port selection     : LPTx, LPT base address: 0x03BC",
                                                     "Hardware access: Checking / establishing connection... (DEMO) "}));
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_TRUE(cable.trace.empty());
    // DEMO runs only move the PC held in memory.
    rig.ctrl.SingleStep();
    // The single step moves the PC held in memory from 0 to 1, still without any port access.
    EXPECT_EQ(rig.ctrl.ReadPc(), 1);
    EXPECT_TRUE(cable.trace.empty());
}

}  // namespace
}  // namespace zepa::xtest
