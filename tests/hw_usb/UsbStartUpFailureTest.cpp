// Every way the start-up on a VXUSB can fail and end in DEMO: no unit, two units, a unit held by
// another program, no VX Beta behind the unit, no USB library, DEMO asked for on the command line,
// the FPGA initialisation answers, missing and damaged configuration files, and the link lost in the
// poll (unit unplugged, emulator switched off, debug reads unanswered): the exact console lines and
// dialogs, and the state left behind.

#include "Programs.h"
#include "UsbRig.h"

#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zepa::test {
namespace {

// These are the exact console lines that start-up writes, and the spacing inside them is part of
// the expected text.
const std::string kPort = "Port selection     : USB";
const std::string kUsbOk = "USB Driver Access: OK";
const std::string kCheck = "Hardware access: Checking / establishing connection... ";
const std::string kNotFound = "Equipment not found! DEMO MODE SELECTED.";
const std::string kHwx = "Beta_A14b-20.HWX";
// It is the three console lines of ExpectCannotCommunicate joined by \r\n, as the warning dialog
// shows them.
const std::string kCannotCommunicate =
    "Cannot communicate with emulator/debugger!\r\nDisabling hardware access.\r\n"
    "Check if hardware is connected properly and then try Tools -> Initialize.";

// These are the lines of a start-up that found both the unit and its VX Beta: a blank line, the
// port, the library, then the check text twice, each time followed by its verdict.
std::vector<std::string> Connected()
{
    return {"", kPort, kUsbOk, kCheck, " > VXUSB Found: OK ", kCheck, " > VX Beta connected to VXUSB: OK"};
}

// A fold expression appends each further line after that prefix in argument order, so every
// argument must convert to std::string.
template <typename... More>
std::vector<std::string> Connected(const More&... more)
{
    std::vector<std::string> lines = Connected();
    (lines.push_back(more), ...);
    return lines;
}

// Every test uses the same PIC16F628 VXUSB project with a fixed signature.
void UseUnit(UsbRig& rig)
{
    rig.UseProject(Proc::PIC16F628);
    rig.project.Signature = 0x1234;
}

// The end of every failure: off-line with no port and no unit held.
void ExpectDemo(UsbRig& rig)
{
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_TRUE(rig.ctrl.DemoForced());
    EXPECT_EQ(rig.ctrl.PortSelection(), 0);
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "off-line");
    // Once off-line, a poll must report failure.
    EXPECT_FALSE(rig.ctrl.PollEquipment());
}

const std::string kBoxSilent =
    "The VX Beta behind the VXUSB does not answer: check that it is connected and switched on.";
const std::string kNotAVxUsb = "The unit does not answer as a VXUSB.";

struct AbsentCase {
    const char* label;
    std::vector<sim::SimFtdiDeviceSpec> devices;
    int32_t serialNo;    // VxUsbSerialNo
    const char* reason;  // the console line after the verdict
};

TEST(UsbStartUpFailure, NoSingleUnitToOpen)
{
    sim::SimFtdiDeviceSpec locked{"a6010001"};
    locked.locked = true;
    sim::SimFtdiDeviceSpec otherChip{"a6010001"};
    // This device has a VXUSB serial number but a different device id, and the case below expects
    // it not to count as a unit.
    otherChip.id = 0x04036001;
    sim::SimFtdiDeviceSpec otherChipLocked{"FT000001"};
    otherChipLocked.id = 0x04036001;
    otherChipLocked.locked = true;
    const char* const inUse =
        "The VXUSB unit is in use by another program: close it there, then use Tools -> Initialize Equipment.";
    // In "wanted unit held", serial number 1 gives the pattern a6010001, which only the locked
    // device matches, so the free a6010002 is ignored and the reason is the in-use one.
    const AbsentCase cases[] = {
        {"no unit", {}, 0, "No VXUSB unit found: check its USB cable."},
        {"two units", {{"a6010001"}, {"a6010002"}}, 0, "2 VXUSB units found: set the serial number in Options -> Global"},
        {"three units", {{"a6010001"}, {"a6010002"}, {"a6010003"}}, 0,
         "3 VXUSB units found: set the serial number in Options -> Global"},
        {"held by another program", {locked}, 0, inUse},
        {"wanted unit held, another one free", {{"a6010002"}, locked}, 1, inUse},
        {"another FTDI device", {otherChip}, 0, "No VXUSB unit found: check its USB cable."},
        {"another FTDI device held by another program", {otherChipLocked}, 0,
         "No VXUSB unit found: check its USB cable."},
        {"serial number not of a VXUSB", {{"b6010001"}}, 0,
         "No VXUSB unit with the serial number a601???? found: check the serial number in Options -> Global"},
        {"wrong serial number", {{"a6010001"}, {"a6010002"}}, 0x1F3,
         "No VXUSB unit with the serial number a60101F3 found: check the serial number in Options -> Global"},
    };
    // The verdict line is the check text with the not-found message appended, and it appears twice
    // in the console.
    const std::string notFound = kCheck + kNotFound;
    for (const AbsentCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The rig starts with no units, and Attach sets exactly the devices of the case.
        UsbRig rig(std::vector<std::string>{});
        rig.usb.Attach(c.devices);
        UseUnit(rig);
        rig.options.VxUsbSerialNo = c.serialNo;
        rig.ctrl.InitEquipment();
        // The driver's switch to DEMO logs the whole text, then start-up logs the check's text, which
        // ends with the cause.
        EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", kPort, kUsbOk, notFound, notFound, c.reason}));
        // Exactly one dialog is shown, a warning with the verdict text alone; the cause appears
        // only on the console.
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{notFound});
        EXPECT_EQ(rig.ui.Messages().size(), 1u);
        // No device may stay open afterwards, whether it was found, counted or locked.
        for (std::size_t i = 0; i < rig.usb.DeviceCount(); ++i) EXPECT_FALSE(rig.usb.IsOpen(i)) << "device " << i;
        // The configuration never started, so no progress was shown.
        EXPECT_TRUE(rig.ui.ProgressLog().empty());
        ExpectDemo(rig);
    }
}

TEST(UsbStartUpFailure, NoVxBetaBehindTheUnit)
{
    UsbRig rig;
    UseUnit(rig);
    // The unit answers, but the box behind it is unpowered.
    rig.Box().SetPowered(false);
    rig.ctrl.InitEquipment();
    // The identification answers 0, 1, 0x10 and 1 (nothing loops the presence line back).
    const std::string text = kCheck + "\r\n > VXUSB Found: OK \r\n" + kCheck + kNotFound;
    // This block appears twice, once from the driver's switch to DEMO and once from start-up
    // repeating the check text; the cause line comes after both.
    const std::vector<std::string> lines = {kCheck, " > VXUSB Found: OK ", kCheck + kNotFound};
    std::vector<std::string> expected = {"", kPort, kUsbOk};
    expected.insert(expected.end(), lines.begin(), lines.end());
    expected.insert(expected.end(), lines.begin(), lines.end());
    expected.push_back(kBoxSilent);
    EXPECT_EQ(rig.Lines(), expected);
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    EXPECT_FALSE(rig.usb.IsOpen(0));  // let go again
    ExpectDemo(rig);
}

TEST(UsbStartUpFailure, IdentificationAnswersThatAreNotAVxUsbWithAVxBeta)
{
    // index is a byte of the 4-byte identification answer, value replaces it, and reason is the
    // expected last console line.
    struct Answer {
        const char* label;
        std::size_t index;
        uint8_t value;
        const std::string& reason;
    };
    // The fourth byte tells the two causes apart: 1 gives the box-silent reason, as with the
    // unpowered box, while 3 gives the not-a-VXUSB reason.
    const Answer answers[] = {{"no link reset", 0, 1, kNotAVxUsb}, {"no echo", 1, 0, kNotAVxUsb},
                              {"another unit", 2, 0x11, kNotAVxUsb}, {"box state 1", 3, 1, kBoxSilent},
                              {"box state 3", 3, 3, kNotAVxUsb}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.label);
        UsbRig rig;
        UseUnit(rig);
        // Only 4-byte reads are touched, which is the identification answer. The lambda captures
        // the loop's Answer by reference, which is valid because InitEquipment finishes within the
        // same iteration.
        rig.afterRead = [&](std::span<uint8_t> bytes) {
            if (bytes.size() == 4) bytes[a.index] = a.value;
        };
        rig.ctrl.InitEquipment();
        const std::vector<std::string> lines = rig.Lines();
        ASSERT_GE(lines.size(), 2u);
        // Only the last two lines are checked: the verdict, then the cause.
        EXPECT_EQ(lines[lines.size() - 2], kCheck + kNotFound);
        EXPECT_EQ(lines.back(), a.reason);
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning).size(), 1u);
        ExpectDemo(rig);
    }
}

TEST(UsbStartUpFailure, NoUsbLibrary)
{
    UsbRig rig;
    UseUnit(rig);
    // This makes UsbLibraryBound false, so UsbLibrary returns null even though the simulated
    // library is bound.
    rig.libraryPresent = false;
    rig.ctrl.InitEquipment();
    // The check text ends in "(DEMO) " instead of a search verdict.
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", kPort, "USB Driver Access: ERROR!", " => Switching to DEMO MODE!",
                                                     kCheck + "(DEMO) "}));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"USB Driver Access: ERROR!\r\n => Switching to DEMO MODE!"});
    EXPECT_EQ(rig.ui.Messages().size(), 1u);
    EXPECT_FALSE(rig.usb.IsOpen(0));
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

TEST(UsbStartUpFailure, DemoFromTheCommandLineLeavesTheUnitAlone)
{
    UsbRig rig;
    UseUnit(rig);
    // A start that asks for DEMO up front, as the command line does.
    EquipmentStart start;
    start.demoRequested = true;
    rig.ctrl.InitEquipment(start);
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", kPort, kCheck + "(DEMO) "}));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Information),
              std::vector<std::string>{"DEMO mode request from command line!\r\rNO HARDWARE ACCESS!"});
    EXPECT_FALSE(rig.usb.IsOpen(0));
    // Not one buffer reached FT_Write.
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

TEST(UsbStartUpFailure, FpgaInitialisationAnswers)
{
    struct Case {
        const char* label;
        // A value of 0 or more replaces the byte of the one-byte answer to the initialisation
        // request.
        int answer;  // -1: the emulator is switched off just before the request
        const char* console;
        const char* dialog;
    };
    const Case cases[] = {
        {"emulator off: -PROG=0", -1, "Emulator FPGA initialization failed! (-PROG=0)",
         "FPGA initialization: ERROR: FPGA initialization failed during -PROG=0!\r>>>>>> Probably emulator power off."
         "\r\rDEMO MODE SELECTED."},
        {"answer 2: -PROG=1", 2, "Emulator FPGA initialization failed! (-PROG=1)",
         "FPGA initialization: ERROR: FPGA initialization failed during -PROG=1!\r\rDEMO MODE SELECTED."},
        {"answer 3: unknown", 3, "Emulator FPGA initialization failed! (unknown reason)",
         "FPGA initialization: INTERNAL PROGRAM ERROR!"},
        {"answer 0xFF: unknown", 0xFF, "Emulator FPGA initialization failed! (unknown reason)",
         "FPGA initialization: INTERNAL PROGRAM ERROR!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UsbRig rig;
        UseUnit(rig);
        // The flag is true only while the latest write was exactly the single byte 0x05; any later
        // write clears it, so only that request's answer is changed.
        bool initialising = false;
        rig.beforeWrite = [&](const Bytes& bytes) {
            initialising = bytes == Bytes{0x05};
            // Switching the power off here, before the request reaches the box, makes the box see
            // the initialisation while unpowered.
            if (initialising && c.answer < 0) rig.Box().SetPowered(false);
        };
        rig.afterRead = [&](std::span<uint8_t> bytes) {
            if (initialising && c.answer >= 0 && bytes.size() == 1) bytes[0] = static_cast<uint8_t>(c.answer);
        };
        rig.ctrl.InitEquipment();
        // These are the connected lines, then the configuration file, the cause, and the closing
        // ERROR! line.
        EXPECT_EQ(rig.Lines(), Connected("FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/" + kHwx,
                                         std::string(c.console), std::string("FPGA initialization: ERROR!")));
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{c.dialog});
        EXPECT_EQ(rig.ui.Messages().size(), 1u);
        EXPECT_TRUE(rig.ui.ProgressLog().empty());
        ExpectDemo(rig);
    }
}

TEST(UsbStartUpFailure, InitialisationUnansweredIsAnUnknownFailure)
{
    UsbRig rig;
    UseUnit(rig);
    // The request is lost on its way: no answer comes within 3000 ms.
    rig.loseWrite = [](const Bytes& bytes) { return bytes == Bytes{0x05}; };
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), Connected("FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/" + kHwx,
                                     std::string("Emulator FPGA initialization failed! (unknown reason)"),
                                     std::string("FPGA initialization: ERROR!")));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"FPGA initialization: INTERNAL PROGRAM ERROR!"});
    // The 3000 ms wait shows up as sleeps on the fake clock, not as real time.
    EXPECT_GE(rig.clock.TotalSlept(), 3000u);
    ExpectDemo(rig);
}

TEST(UsbStartUpFailure, MissingConfigurationFile)
{
    // It has a Hardware folder but no HWX file copied into it.
    AppDirectory app;
    UsbRig rig({"a6010001"}, app.Path());
    UseUnit(rig);
    rig.ctrl.InitEquipment();
    const std::string text =
        "FATAL ERROR: File not found: " + app.Hwx(kHwx) + "\r\rDEMO mode selected, no hardware access.";
    EXPECT_EQ(rig.Lines(), Connected("FPGA config file   : " + app.Hwx(kHwx), "FATAL ERROR: File not found: " + app.Hwx(kHwx),
                                     std::string(), std::string("DEMO mode selected, no hardware access.")));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_TRUE(rig.ctrl.DemoForced());
}

// A configuration the emulator refuses: the unit's recovery step, then start-up gives up.
TEST(UsbStartUpFailure, DamagedConfigurationFile)
{
    enum class Damage { FlippedBit, CutShort };
    for (const Damage damage : {Damage::FlippedBit, Damage::CutShort}) {
        SCOPED_TRACE(damage == Damage::FlippedBit ? "flipped bit" : "cut short");
        AppDirectory app;
        // The file is changed only in the private copy; the shipped file stays untouched.
        app.CopyHwx(kHwx);
        std::vector<char> bytes;
        {
            std::ifstream in(app.Hwx(kHwx), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (damage == Damage::FlippedBit)
            bytes[bytes.size() / 2] ^= 0x10;
        else
            bytes.resize(bytes.size() - 100);
        // trunc makes the damaged bytes the whole file, so a cut file really ends up shorter.
        std::ofstream(app.Hwx(kHwx), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        UsbRig rig({"a6010001"}, app.Path());
        UseUnit(rig);
        rig.ctrl.InitEquipment();
        const std::string failed = "ERROR: Start-up failed! Switching to demo mode.\r\r"
                                   "Check if hardware is connected properly and then try Tools -> Initialize.";
        const std::vector<std::string> lines = rig.Lines();
        ASSERT_GE(lines.size(), 4u);
        // With either damage the stream goes out to the end ("FPGA configuration done.") before
        // start-up fails.
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"FPGA configuration done.", "ERROR: Start-up failed! Switching to demo mode.",
                                            "", "Check if hardware is connected properly and then try Tools -> Initialize."}));
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{failed});
        // The recovery went to the unit.
        EXPECT_NE(std::find(rig.Writes().begin(), rig.Writes().end(), Bytes{0x04}), rig.Writes().end());
        // After the refused stream and the recovery, the FPGA stays unconfigured.
        EXPECT_FALSE(rig.Box().Fpga().Configured());
        EXPECT_FALSE(rig.ctrl.HardwareEnabled());
        EXPECT_TRUE(rig.ctrl.DemoForced());
    }
}

// ---- The link lost while debugging --------------------------------------------------------------------

class UsbLinkLost : public ::testing::Test {
protected:
    // The start-up succeeds and one poll works. Clearing the console and the dialogs afterwards
    // leaves each test only what the loss itself produces.
    void SetUp() override
    {
        UseUnit(rig);
        rig.project.ShowHeaderInfo = false;
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        ASSERT_TRUE(rig.ctrl.PollEquipment());
        rig.console.Clear();
        rig.ui.ClearRecords();
    }

    void ExpectCannotCommunicate()
    {
        // The first poll after the loss fails, writes the three console lines and the one dialog,
        // and leaves the rig off-line in DEMO.
        EXPECT_FALSE(rig.ctrl.PollEquipment());
        EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"Cannot communicate with emulator/debugger!",
                                                         "Disabling hardware access.",
                                                         "Check if hardware is connected properly and then try "
                                                         "Tools -> Initialize."}));
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{kCannotCommunicate});
        EXPECT_FALSE(rig.ctrl.HardwareEnabled());
        EXPECT_TRUE(rig.ctrl.DemoForced());
        EXPECT_EQ(TargetStateText(rig.ctrl.State()), "off-line");
    }

    UsbRig rig;
};

TEST_F(UsbLinkLost, UnitUnplugged)
{
    // Attaching an empty list removes every unit, as unplugging does.
    rig.usb.Attach({});
    ExpectCannotCommunicate();
}

TEST_F(UsbLinkLost, EmulatorSwitchedOff)
{
    // The unit stays attached, but the box behind it goes silent.
    rig.Box().SetPowered(false);
    ExpectCannotCommunicate();
}

TEST_F(UsbLinkLost, DebugReadsUnansweredBreakTheLinkForTheNextPoll)
{
    // The emulator stops answering debug reads; the unit leaves their answers out.
    rig.Box().SetHandshakeDelay(200000);
    // The time-out is measured on the fake clock's tick count.
    const uint32_t before = rig.clock.TickCount();
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"ERROR: Timeout during RdDebug."});
    EXPECT_GT(rig.clock.TickCount() - before, 3000u);  // the answers were waited for 3000 ms
    // This poll fails, but hardware access stays enabled; only the next poll switches off.
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // Until then no request waits the whole time-out again.
    const uint32_t broken = rig.clock.TickCount();
    // Neither request waits for a full time-out; the 100-tick bound checks this.
    rig.ctrl.ReadSignature();
    rig.ctrl.ReadPc();
    EXPECT_LT(rig.clock.TickCount() - broken, 100u);
    rig.console.Clear();
    // The poll that follows the failed one disables the hardware, as with a unit that has been
    // unplugged.
    ExpectCannotCommunicate();
}

TEST_F(UsbLinkLost, SingleDebugReadTimesOut)
{
    rig.Box().SetHandshakeDelay(200000);
    // The timed-out read yields 0xFFFF, and the console names the address that was read.
    EXPECT_EQ(rig.ctrl.ReadPc(), 0xFFFF);
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"ERROR: Timeout during RdDebug at address: 002"});
    // The unit answered, with the time-out flag: the link counts as broken all the same.
    rig.console.Clear();
    ExpectCannotCommunicate();
}

TEST_F(UsbLinkLost, AStartUpAfterwardsFindsTheUnitAgain)
{
    rig.usb.Attach({});
    ExpectCannotCommunicate();
    // The same serial number is attached again, as when the cable is plugged back in.
    rig.usb.Attach({{"a6010001"}});
    rig.console.Clear();
    rig.ctrl.InitEquipment();
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // A successful start-up clears the DEMO state that the loss set.
    EXPECT_FALSE(rig.ctrl.DemoForced());
    ASSERT_TRUE(rig.ctrl.PollEquipment());
}

}  // namespace
}  // namespace zepa::test
