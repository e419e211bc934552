// Start-ups that end in DEMO: a TORNIK that answers the identification wrongly, an FPGA that does not
// initialise, the busy line stuck, no XICD-TK module, and a chip that is not powered, is not the
// project's, is protected or not set up for debugging (and the user does not want it reprogrammed), or
// has a short on the module's outputs. Each gives its console lines and dialogs.

#include "XicdRig.h"

#include <gtest/gtest.h>

namespace zepa::xtest {
namespace {

// A text as the console shows it, one entry per line.
std::vector<std::string> ConsoleLines(const std::string& text)
{
    // ConsoleLog splits a text the way the console does, one entry per line. This lets a dialog
    // text be turned into the console lines it should produce.
    ConsoleLog log;
    log.Add(text);
    return {log.Lines().begin(), log.Lines().end()};
}

// head is taken by value, so the caller's vector is left unchanged. Nested calls chain three lists
// together.
std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The closing text shared by every dialog that disables hardware for the project; tests join it
// with a reason in front.
const char* const kDisabledTail =
    "Hardware access was disabled for current project!\r\nResolve the problem and use Tools->Initialize Equipment\r\n"
    "command to restore hardware access.";

// Start lines for the spare base at 0x3BC used by UseSpareBase. They stop after "LPT Access: OK"
// because the lines that follow differ from test to test.
const std::vector<std::string> kSpareStart = {"", "Port selection     : LPTx, LPT base address: 0x03BC",
                                              "Linux platform: driver (PELMIo service)",
                                              "Driver \"pelmio.sys\" opened OK.", "LPT Access: OK"};

// ---- The programmer's answers -------------------------------------------------------------------------

struct IdentificationCase {
    const char* label;
    std::vector<uint8_t> replies;
    const char* verdict;
    // The number of bytes the TORNIK received before the wrong reply ended identification.
    std::size_t exchanges;  // made before the verdict
};

class XicdIdentification : public ::testing::TestWithParam<IdentificationCase> {};

TEST_P(XicdIdentification, WrongReplyEndsInDemo)
{
    const IdentificationCase& c = GetParam();
    XicdRig rig;
    // The scripted TORNIK sends its replies in order and records every byte it receives.
    ScriptedTornik tornik(c.replies);
    rig.UseSpareBase(tornik);
    rig.ctrl.InitEquipment();

    const std::string text = std::string("Hardware access: Checking / establishing connection... \r\n") + c.verdict +
                             "\r\nEquipment not found! DEMO MODE SELECTED.";
    // As on the VX, the whole text reaches the console twice but appears as a dialog once.
    EXPECT_EQ(rig.Lines(), Join(Join(kSpareStart, ConsoleLines(text)), ConsoleLines(text)));
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    EXPECT_EQ(rig.User().Messages().size(), 1u);
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_EQ(rig.ctrl.PortSelection(), 0);
    // Identification sends 1, 0, 0, 0 and expects 0xC0, 0x33, 0xC0, 0xAA, matching the script in
    // the FPGA test. For example, in "Second" the reply 0x00 arrives where 0x33 is expected, so
    // only {1, 0} were received and the verdict carries (2).
    const std::vector<uint8_t> identification = {1, 0, 0, 0};
    EXPECT_EQ(tornik.received, std::vector<uint8_t>(identification.begin(), identification.begin() + c.exchanges));
}

// The lambda names each instantiation after its label, so the reported test names are "First" to
// "Fourth".
INSTANTIATE_TEST_SUITE_P(
    Tornik, XicdIdentification,
    ::testing::Values(IdentificationCase{"First", {0x11}, "ERROR: Cannot communicate with TORNIK!", 1},
                      IdentificationCase{"Second", {0xC0, 0x00}, "ERROR: Cannot communicate with TORNIK! (2)", 2},
                      IdentificationCase{"Third", {0xC0, 0x33, 0xC1}, "ERROR: Cannot communicate with TORNIK! (3)", 3},
                      IdentificationCase{"Fourth", {0xC0, 0x33, 0xC0, 0xAB},
                                         "ERROR: Cannot communicate with TORNIK! (4)", 4}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XicdStartUpFailure, FpgaThatDoesNotInitialise)
{
    XicdRig rig;
    // Identification, then an FPGA that reports neither configured (command 8) nor ready (command 4).
    ScriptedTornik tornik({0xC0, 0x33, 0xC0, 0xAA, 0xC0, 0x00, 0xC0, 0x00});
    rig.UseSpareBase(tornik);
    rig.ctrl.InitEquipment();

    EXPECT_EQ(rig.Lines(),
              Join(kSpareStart, {"Hardware access: Checking / establishing connection... ", "OK",
                                 "FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/XICD-TK.HWX",
                                 "XICD-TK FPGA initialization failed!", "FPGA initialization: ERROR!"}));
    // This failure produces two warning dialogs. The driver's last message has a third wording of
    // its own.
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning),
              (std::vector<std::string>{"ERROR: FPGA initialization failed!",
                                        "FPGA initialization: ERROR: FPGA is not initalized!"}));
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_EQ(tornik.received, (std::vector<uint8_t>{1, 0, 0, 0, 8, 0, 4, 0}));
    EXPECT_EQ(rig.Driver().LastMessage(), "ERROR: FPGA configuration failed!");
}

TEST(XicdStartUpFailure, BusyLineStuckTimesOutAfter299999Reads)
{
    XicdRig rig;
    // The counting cable sits between the port and the TORNIK and counts status reads while the
    // busy line stays stuck.
    CountingCable cable(rig.Tornik());
    rig.UseSpareBase(cable);
    rig.Tornik().SetFaults({.busyStuck = true});
    rig.ctrl.InitEquipment();

    const std::string text = "Hardware access: Checking / establishing connection... \r\n"
                             "FATAL ERROR: Transmission failed!\r\nEquipment not found! DEMO MODE SELECTED.";
    EXPECT_EQ(rig.Lines(), Join(Join(kSpareStart, ConsoleLines(text)), ConsoleLines(text)));
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    // The driver waits exactly 299999 status reads before giving up, and the failure leaves error
    // code 99.
    EXPECT_EQ(cable.statusReads, 299999u);
    EXPECT_EQ(rig.Driver().ErrorCode(), 99);
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

TEST(XicdStartUpFailure, NoModuleInTheTornik)
{
    XicdRig rig;
    rig.Tornik().SetFaults({.noModule = true});
    rig.ctrl.InitEquipment();

    std::vector<std::string> expected = StartLinesWithConfiguration();
    // Found missing after the configuration, before its last line; reported once.
    expected.insert(expected.end() - 1, "ERROR: Cannot find XICD-TK plugged in TORNIK.");
    const std::string failed = "ERROR: Start-up failed! Switching to demo mode.\r\r"
                               "Check if hardware is connected properly and then try Tools -> Initialize.";
    EXPECT_EQ(rig.Lines(), Join(expected, ConsoleLines(failed)));
    // The missing module is shown as an Error dialog, then the general start-up failure as a
    // Warning.
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Error),
              std::vector<std::string>{"ERROR: Cannot find XICD-TK plugged in TORNIK."});
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{failed});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

// ---- The chip ------------------------------------------------------------------------------------------

TEST(XicdStartUpFailure, TargetPowerOff)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.Tornik().SetFaults({.targetPowerOff = true});
    rig.ctrl.InitEquipment();

    // Two warnings follow: the prompt to turn the power on and confirm, then the disabled message.
    // The console shows only the second.
    const std::string disabled = std::string("Target system power is OFF!\r\n\r\n") + kDisabledTail;
    EXPECT_EQ(rig.Lines(), Join(StartLinesWithConfiguration(), ConsoleLines(disabled)));
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning),
              (std::vector<std::string>{"Target system power is OFF!\r\n\r\nTurn power ON and confirm by [OK].",
                                        disabled}));
    EXPECT_EQ(rig.User().Messages().size(), 2u);
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

TEST(XicdStartUpFailure, WrongDeviceId)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.Tornik().SetFaults({.wrongDeviceId = true});
    rig.ctrl.InitEquipment();

    const std::string disabled =
        std::string("Wrong Device ID Value detected!\r\n\r\nDo you use the PIC16F877 device?\r\n\r\n") + kDisabledTail;
    // The ID check is logged before it fails, and nothing is programmed after it.
    EXPECT_EQ(rig.Lines(), Join(Join(StartLinesWithConfiguration(), {"Checking Device ID Value..."}),
                                ConsoleLines(disabled)));
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{disabled});
    EXPECT_EQ(rig.User().Messages().size(), 1u);
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    // Nothing was written to the chip.
    EXPECT_EQ(rig.ChipProgram(), std::vector<uint16_t>(8192, 0x3FFF));
}

// The counter program with one more routine at the top of program memory, where the debug code goes.
std::string ProgramInTheIcdArea()
{
    std::string source = CounterProgram();
    // rfind inserts before the last "org 0x2100", so the routine is placed at 0x1F80 in program
    // memory, ahead of the EEPROM data.
    source.insert(source.rfind("    org 0x2100"), "    org 0x1F80\nhigh:\n    nop\n    return\n");
    return source;
}

// A project whose image lacks the debug code (its file is missing, or the user's program sits where it
// goes) is not programmed into the chip: without the code the chip could never halt. Start-up ends in
// DEMO with the reason, the chip untouched and no question asked.
TEST(XicdStartUpFailure, ImageWithoutItsDebugCodeIsNotProgrammed)
{
    const std::string userCode = "User code partially replaced by ICD code!\r\nDebugged program will probably work "
                                 "incorrectly!";
    struct Case {
        const char* label;
        bool icdFilePresent;
        std::string (*program)();
        bool userCodeInArea;
    };
    const Case cases[] = {{"debug code file missing", false, CounterProgram, false},
                          {"user code in the debug code area", true, ProgramInTheIcdArea, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XicdRig rig;
        // In the missing-file case the application directory is a "noicd/" folder under the rig's
        // work directory, which has no ICD16F877.HEX.
        const std::string appDir = c.icdFilePresent ? std::string(ZEPA_APP_DIR) : rig.WorkDirectory() + "noicd/";
        std::vector<std::string> readMessages;
        // LoadProgram still returns an empty string. The debug code problem is reported only
        // through readMessages, whose last entry is the cannot-load text.
        ASSERT_EQ(rig.LoadProgram(c.program(), appDir, readMessages), "");
        const std::string path = appDir + "Hardware/ICD16F877.HEX";
        const std::string cannotLoad = "Cannot load ICD Code from file:\r\n" + path;
        ASSERT_FALSE(readMessages.empty());
        EXPECT_EQ(readMessages.back(), cannotLoad);

        rig.ctrl.InitEquipment();
        const std::string disabled =
            (c.userCodeInArea ? userCode + "\r\n\r\n" : std::string()) + cannotLoad + "\r\n\r\n" + kDisabledTail;
        EXPECT_EQ(rig.Lines(), Join(StartLinesWithConfiguration(), ConsoleLines(disabled)));
        EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{disabled});
        EXPECT_EQ(rig.User().Messages().size(), 1u);
        EXPECT_FALSE(rig.ctrl.HardwareEnabled());
        EXPECT_TRUE(rig.ctrl.DemoForced());
        EXPECT_EQ(rig.ChipProgram(), std::vector<uint16_t>(8192, 0x3FFF));
    }
}

TEST(XicdStartUpFailure, ShortOnTheModuleOutputs)
{
    XicdRig rig;
    ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
    rig.Tornik().SetFaults({.overcurrent = true});
    rig.ctrl.InitEquipment();

    const char* overcurrent = "ERROR: Overcurrent detected! Device inserted incorrectly or damaged.";
    EXPECT_EQ(rig.Lines(), Join(Join(StartLinesWithConfiguration(), {"Checking Device ID Value...", overcurrent}),
                                ConsoleLines(kDisabledTail)));
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Error), std::vector<std::string>{overcurrent});
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning), std::vector<std::string>{kDisabledTail});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

struct SetUpCase {
    const char* label;
    int index;       // configuration memory word 0x2000 + index
    uint16_t clear;  // bits cleared in it
    uint16_t set;    // bits set in it
};

class XicdChipSetUp : public ::testing::TestWithParam<SetUpCase> {
protected:
    void ProgramAndSpoil()
    {
        ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
        rig.User().QueueAnswer(MsgAnswer::Yes);
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        const SetUpCase& c = GetParam();
        auto& target = rig.Tornik().Target();
        // Applies the case as (word & ~clear) | set. For example, CodeProtection clears 0x3030 in
        // word 7, and NoDebugVector sets word 4 to 0x3FFF.
        target.SetConfigArea(c.index, static_cast<uint16_t>((target.ConfigArea(c.index) & ~c.clear) | c.set));
        rig.console.Clear();
        rig.User().ClearRecords();
    }
    XicdRig rig;
};

TEST_P(XicdChipSetUp, RefusedReprogrammingEndsInDemo)
{
    ProgramAndSpoil();
    // The second start-up finds the spoiled configuration and asks to reprogram, and No is queued
    // as the answer.
    rig.User().QueueAnswer(MsgAnswer::No);
    rig.ctrl.InitEquipment();

    const std::string disabled = std::string("Device is not configured for ICD!\r\n\r\n") + kDisabledTail;
    EXPECT_EQ(rig.Lines(), Join(Join(StartLinesConfigured(),
                                     {"Checking Device ID Value...", "Checking Device ICD Configuration...",
                                      " -> Reprogramming declined by the user."}),
                                ConsoleLines(disabled)));
    // The user's answer is no upload failure: the question and the switch to DEMO, nothing more.
    const auto& messages = rig.User().Messages();
    ASSERT_EQ(messages.size(), 2u);
    // The question has no "!" and offers Yes and No buttons, unlike the warning that follows it.
    EXPECT_EQ(messages[0].text, "Device is not configured for ICD\r\n\r\nReprogram device?");
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages[1].kind, MsgKind::Warning);
    EXPECT_EQ(messages[1].text, disabled);
    EXPECT_TRUE(rig.User().MessageTexts(MsgKind::Error).empty());
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

TEST_P(XicdChipSetUp, AcceptedReprogrammingRestoresIt)
{
    ProgramAndSpoil();
    rig.User().QueueAnswer(MsgAnswer::Yes);
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), Join(StartLinesConfigured(), {"Checking Device ID Value...",
                                                         "Checking Device ICD Configuration...",
                                                         "Program memory verified OK.", "EEPROM verified OK.",
                                                         "Device is configured for ICD"}));
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // The expected configuration words come from the project's SetUpXicd. Only words 4 and 7, the
    // ones the cases spoil, are checked, along with the full program memory.
    const IcdConfigArea wanted = IcdConfigurationWords(rig.project.SetUpXicd);
    EXPECT_EQ(rig.Tornik().Target().ConfigArea(4), wanted[4]);
    EXPECT_EQ(rig.Tornik().Target().ConfigArea(7), wanted[7]);
    EXPECT_EQ(rig.ChipProgram(), rig.ImageProgram());
}

// Three cases change bits in word 7 and one sets word 4. Both tests run with each case.
INSTANTIATE_TEST_SUITE_P(Chip, XicdChipSetUp,
                         ::testing::Values(SetUpCase{"CodeProtection", 7, 0x3030, 0},
                                           SetUpCase{"DataProtection", 7, 0x0100, 0},
                                           SetUpCase{"DebugBitOff", 7, 0, 0x0800},
                                           SetUpCase{"NoDebugVector", 4, 0, 0x3FFF}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zepa::xtest
