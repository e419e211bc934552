// Every way the start-up on a VX box can fail and end in DEMO, produced with the simulation's switches
// (box off, cable unplugged, FPGA lines stuck, slow handshake, missing or damaged HWX files, no port at
// the base): the exact console lines and dialogs, and the state left behind.

#include "EquipmentRig.h"
#include "Programs.h"

#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

namespace zepa::test {
namespace {

namespace fs = std::filesystem;

// Expected console lines for a start-up on LPT2, which SetUp selects. Each test splices them into
// the exact line list it compares, so any change to the controller's wording has to be made here
// as well.
const std::string kBetaPort = "Port selection     : LPT2, LPT base address: 0x0278";
const std::string kPlatform = "Linux platform: driver (PELMIo service)";
const std::string kDriverOpened = "Driver \"pelmio.sys\" opened OK.";
const std::string kLptOk = "LPT Access: OK";
const std::string kConnectionOk = "Hardware access: Checking / establishing connection... OK";
// The HWX file that start-up reports as the FPGA configuration for a VX Beta running a 16F628
// project. The HWX tests copy this file, damage it or leave it out.
const std::string kBetaHwx = "Beta_A14b-20.HWX";

// An application directory of its own, with a copy of the shipped HWX files.
class AppDirectory {
public:
    // The directory name comes from a random number under the system temp directory, so each
    // test's rig gets a directory of its own. Hardware/ is created empty, so a file is only
    // present if a test copies it in.
    AppDirectory()
    {
        std::random_device random;
        // The trailing slash lets path_ be joined straight to "Hardware/..." here and in Hwx().
        // The rig is also handed this string as its application directory.
        path_ = (fs::temp_directory_path() / ("zepa_hw_app_" + std::to_string(random()))).string() + "/";
        fs::create_directories(path_ + "Hardware");
    }
    ~AppDirectory()
    {
        // With the error_code overload, a failed removal is dropped instead of thrown from the
        // destructor. The whole tree goes when the object leaves scope, which happens on each loop
        // round of the damaged-file tests.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    void CopyHwx(const std::string& name)
    {
        // Copies from the shipped application directory ZEPA_APP_DIR. With overwrite_existing, a
        // second copy of the same name replaces the first instead of failing.
        fs::copy_file(std::string(ZEPA_APP_DIR) + "Hardware/" + name, Hwx(name), fs::copy_options::overwrite_existing);
    }
    std::string Hwx(const std::string& name) const { return path_ + "Hardware/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Fixture with one shared rig: a VX Beta with a 16F628 project on LPT2. Tests that need a fresh
// rig for each case build their own EquipmentRig inside the loop.
class StartUpFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        // Mode 2 is LPT2, which the log shows as base 0x0278 (kBetaPort).
        rig.options.BetaModeLPT = 2;
        rig.project.Signature = 0x1234;
    }

    // The end of every failure: off-line with no port.
    void ExpectDemo()
    {
        // The full DEMO end state. Hardware is disabled, DEMO is forced rather than merely chosen,
        // no port base is selected, and the status text is off-line. A further poll also fails,
        // which shows the off-line state holds.
        EXPECT_FALSE(rig.ctrl.HardwareEnabled());
        EXPECT_TRUE(rig.ctrl.DemoForced());
        EXPECT_EQ(rig.access.SelectedPortBase(), 0u);
        EXPECT_EQ(TargetStateText(rig.ctrl.State()), "off-line");
        EXPECT_FALSE(rig.ctrl.PollEquipment());
    }

    // Only Warning-kind dialog texts, so the confirmation and error dialogs don't enter the
    // comparison.
    std::vector<std::string> Warnings() const { return rig.ui.MessageTexts(MsgKind::Warning); }

    EquipmentRig rig;
};

TEST_F(StartUpFailure, AbsentEquipment)
{
    const std::string notFound = "Hardware access: Checking / establishing connection... "
                                 "Equipment not found! DEMO MODE SELECTED.";
    // Two ways the box can be absent. Loopback None models an unplugged cable; SetPowered(false)
    // models a box that is switched off. Both must produce identical output, and a new rig on each
    // round keeps one case's state out of the other.
    for (const bool unplugged : {false, true}) {
        SCOPED_TRACE(unplugged ? "cable unplugged" : "box switched off");
        EquipmentRig machine;
        machine.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        machine.options.BetaModeLPT = 2;
        if (unplugged)
            machine.Beta().SetLoopback(sim::VxLoopback::None);
        else
            machine.Beta().SetPowered(false);
        machine.ctrl.InitEquipment();
        // The driver's switch to DEMO logs the whole text, then start-up logs the check's text.
        EXPECT_EQ(machine.Lines(), (std::vector<std::string>{"", kBetaPort, kPlatform, kDriverOpened, kLptOk, notFound,
                                                             notFound}));
        // The text is logged twice but shown as a dialog only once.
        EXPECT_EQ(machine.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{notFound});
        EXPECT_EQ(machine.ui.Messages().size(), 1u);
        // After this failure the port selection falls back to 0.
        EXPECT_EQ(machine.ctrl.PortSelection(), 0);
        EXPECT_FALSE(machine.ctrl.HardwareEnabled());
        EXPECT_TRUE(machine.ctrl.DemoForced());
        // The connection check fails before any configuration, so the FPGA stays unconfigured.
        EXPECT_FALSE(machine.Beta().Fpga().Configured());
    }
}

struct StuckCase {
    const char* label;
    uint8_t level;  // status bit 5 stuck at this level
    const char* consoleText;
    const char* dialog;
    // The port selection left after the failure. It is 0 when the line is stuck high and stays 2
    // (LPT2) when stuck low, so the two stuck levels take different routes.
    int portSelection;
};

TEST_F(StartUpFailure, FpgaProgramLineStuck)
{
    const StuckCase cases[] = {
        {"stuck high: -PROG=0", 0x20, "Emulator FPGA initialization failed! (-PROG=0)",
         "FPGA initialization: ERROR: FPGA initialization failed during -PROG=0!\r>>>>>> Probably emulator power off."
         "\r\rDEMO MODE SELECTED.",
         0},
        {"stuck low: -PROG=1", 0x00, "Emulator FPGA initialization failed! (-PROG=1)",
         "FPGA initialization: ERROR: FPGA initialization failed during -PROG=1!\r\rDEMO MODE SELECTED.", 2},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.label);
        EquipmentRig machine;
        machine.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        machine.options.BetaModeLPT = 2;
        // The cable wraps the Beta and is plugged at 0x278, the LPT2 base, in the box's place.
        // stuckMask 0x20 with stuckValue 0x20 or 0x00 holds status bit 5 high or low.
        FaultyCable cable(machine.Beta());
        cable.stuckMask = 0x20;
        cable.stuckValue = c.level;
        machine.ports->Bus().Plug(0x278, &cable);
        machine.ctrl.InitEquipment();
        // The connection check and the config file line still succeed; the failure only appears
        // after the file is named.
        EXPECT_EQ(machine.Lines(), (std::vector<std::string>{"", kBetaPort, kPlatform, kDriverOpened, kLptOk,
                                                             kConnectionOk,
                                                             "FPGA config file   : " + std::string(ZEPA_APP_DIR) +
                                                                 "Hardware/" + kBetaHwx,
                                                             c.consoleText, "FPGA initialization: ERROR!"}));
        EXPECT_EQ(machine.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{c.dialog});
        EXPECT_EQ(machine.ui.Messages().size(), 1u);
        EXPECT_EQ(machine.ctrl.PortSelection(), c.portSelection);
        EXPECT_FALSE(machine.ctrl.HardwareEnabled());
        // No progress calls were made, so the configuration never started sending.
        EXPECT_TRUE(machine.ui.ProgressLog().empty());
    }
}

TEST_F(StartUpFailure, RefusedConfirmation)
{
    // Cancel answers the confirmation that start-up asks. That is why exactly two messages follow:
    // the confirmation, then the warning about disabling access.
    rig.ui.QueueAnswer(MsgAnswer::Cancel);
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines().back(), "Disabling hardware access!");
    ASSERT_EQ(rig.ui.Messages().size(), 2u);
    EXPECT_EQ(rig.ui.Messages()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(rig.ui.Messages()[1].kind, MsgKind::Warning);
    EXPECT_EQ(rig.ui.Messages()[1].text, "Disabling hardware access!");
    ExpectDemo();
}

TEST_F(StartUpFailure, LinkLostInThePoll)
{
    const std::vector<std::string> message = {"Cannot communicate with emulator/debugger!",
                                              "Disabling hardware access.",
                                              "Check if hardware is connected properly and then try Tools -> Initialize."};
    const std::string dialog = "Cannot communicate with emulator/debugger!\r\nDisabling hardware access.\r\n"
                               "Check if hardware is connected properly and then try Tools -> Initialize.";
    // Ok accepts the confirmation, so start-up succeeds. The first poll is asserted true to prove
    // the link works before the fault is added.
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    // Clearing the console and the dialog records leaves only the failing poll's output to
    // compare.
    rig.console.Clear();
    rig.ui.ClearRecords();

    rig.Beta().SetPowered(false);
    // A single failed poll both logs the three-line message and switches to DEMO.
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.Lines(), message);
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{dialog});
    ExpectDemo();
}

TEST_F(StartUpFailure, HandshakeTimeOutBreaksTheLinkForTheNextPoll)
{
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    rig.console.Clear();
    rig.ui.ClearRecords();

    // The box stops answering debug reads; status reads still work.
    rig.Beta().SetHandshakeDelay(200000);
    // The first failed poll only logs the timeout and leaves hardware enabled; the link is
    // declared lost on the next poll. The console is not cleared between the polls, so the timeout
    // line stays at index 0 and the new message starts at index 1.
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"ERROR: Timeout during RdDebug at address: 001"});
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.Lines()[1], "Cannot communicate with emulator/debugger!");
    ExpectDemo();
}

TEST_F(StartUpFailure, PortThatDoesNotReadBack)
{
    // A user base address where the machine has no port: the data register does not hold the patterns.
    rig.options.BetaModeLPT = 5;
    rig.options.BetaBaseLPTx = 0x3BC;
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(),
              (std::vector<std::string>{"", "Port selection     : LPTx, LPT base address: 0x03BC", kPlatform, kDriverOpened,
                                        "Hardware access attempt failed!", "LPT Access: ERROR!",
                                        " => Switching to DEMO MODE!",
                                        "Hardware access: Checking / establishing connection... (DEMO) "}));
    // The dialog joins with \r\n the two lines that the console shows separately.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"LPT Access: ERROR!\r\n => Switching to DEMO MODE!"});
    ExpectDemo();
}

TEST_F(StartUpFailure, MissingPortIsNotAFailure)
{
    // The table is value-initialised to zeros and only entry 1 is set to 0x378. LPT2, chosen in
    // SetUp, therefore reads base 0x0000, and start-up goes to DEMO without trying the hardware.
    LptBaseTable onlyLpt1{};
    onlyLpt1[1] = 0x378;
    rig.access.SetLptBaseTable(onlyLpt1);
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", "Port selection     : LPT2, LPT base address: 0x0000",
                                                     "Hardware access not requested.",
                                                     "LPT Access: DEMO mode - no hardware access.",
                                                     "Hardware access: Checking / establishing connection... (DEMO) "}));
    // No dialog appears and DemoForced stays false: a port that isn't installed is treated as DEMO
    // by choice, not as a failure.
    EXPECT_TRUE(rig.ui.Messages().empty());
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.DemoForced());
}

TEST_F(StartUpFailure, UploadReadBackMismatch)
{
    // Start-up is completed first, so the cable fault affects only the upload.
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    rig.ui.ClearRecords();
    FaultyCable cable(rig.Beta());
    cable.invertMask = 0x20;  // every result bit comes back inverted
    rig.ports->Bus().Plug(0x278, &cable);
    // UploadWithReport returns 1 and shows a single Error dialog naming the upload that failed.
    EXPECT_EQ(rig.ctrl.UploadWithReport(), 1);
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"Program Memory and EEPROM upload was not successful:\r"
                                       "Error1: Cannot load code to emulator!"});
    // The Beta is plugged back at 0x278 so the bus no longer refers to the local cable once it
    // goes out of scope.
    rig.ports->Bus().Plug(0x278, &rig.Beta());
}

TEST(StartUpHwxFailure, MissingFile)
{
    AppDirectory app;
    // The rig uses the temp directory as its application directory. Its Hardware folder is empty,
    // so the HWX lookup fails.
    EquipmentRig rig(app.Path());
    rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
    rig.options.BetaModeLPT = 2;
    rig.ctrl.InitEquipment();
    // The dialog separates the two parts with \r\r. On the console this becomes the message line,
    // an empty entry and the DEMO line.
    const std::string text = "FATAL ERROR: File not found: " + app.Hwx(kBetaHwx) + "\r\rDEMO mode selected, no hardware access.";
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", kBetaPort, kPlatform, kDriverOpened, kLptOk, kConnectionOk,
                                                     "FPGA config file   : " + app.Hwx(kBetaHwx),
                                                     "FATAL ERROR: File not found: " + app.Hwx(kBetaHwx), "",
                                                     "DEMO mode selected, no hardware access."}));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_TRUE(rig.ctrl.DemoForced());
}

TEST(StartUpHwxFailure, ProcessorWithoutADesignOnTheBox)
{
    // The VX Alpha has no design for the 16F628's group.
    EquipmentRig rig;
    rig.UseProject(EquipmentKind::VxAlpha, Proc::PIC16F628);
    rig.options.AlphaModeLPT = 1;
    rig.ctrl.InitEquipment();
    // The expected path has "!error!" where the file name would be, and the warning reports that
    // path as not found.
    const std::string path = std::string(ZEPA_APP_DIR) + "Hardware/!error!";
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"FATAL ERROR: File not found: " + path + "\r\rDEMO mode selected, no hardware access."});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
}

// A configuration the box refuses: after the recovery step the box still reports unconfigured, and
// start-up gives up with its message.
TEST(StartUpHwxFailure, DamagedFile)
{
    enum class Damage { FlippedBit, CutShort };
    for (const Damage damage : {Damage::FlippedBit, Damage::CutShort}) {
        SCOPED_TRACE(static_cast<int>(damage));
        AppDirectory app;
        app.CopyHwx(kBetaHwx);
        std::vector<char> bytes;
        {
            std::ifstream in(app.Hwx(kBetaHwx), std::ios::binary);
            // The inner block closes the ifstream before the same file is rewritten below.
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        switch (damage) {
        // FlippedBit XORs bit 4 of the middle byte. CutShort drops the last 100 bytes.
        case Damage::FlippedBit: bytes[bytes.size() / 2] ^= 0x10; break;
        case Damage::CutShort: bytes.resize(bytes.size() - 100); break;
        }
        // The temporary ofstream truncates and writes, then closes at the end of the statement, so
        // the rig reads the damaged bytes.
        std::ofstream(app.Hwx(kBetaHwx), std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                                  static_cast<std::streamsize>(bytes.size()));

        EquipmentRig rig(app.Path());
        rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        rig.options.BetaModeLPT = 2;
        rig.ctrl.InitEquipment();
        const std::string failed = "ERROR: Start-up failed! Switching to demo mode.\r\r"
                                   "Check if hardware is connected properly and then try Tools -> Initialize.";
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{failed});
        // Each "end" entry in the progress log marks one finished configuration. Exactly one means
        // the file was sent once and start-up then gave up.
        int configurations = 0;
        for (const std::string& call : rig.ui.ProgressLog()) configurations += call == "end";
        EXPECT_EQ(configurations, 1);
        EXPECT_FALSE(rig.ctrl.HardwareEnabled());
        EXPECT_FALSE(rig.Beta().Fpga().Configured());
    }
}


// A file whose identification never ends (no 0x7F within a sane length) is no configuration: its start
// is shown as one printable line, the file is reported as damaged, and the box's FPGA is left alone.
TEST(StartUpHwxFailure, IdentificationWithoutItsEnd)
{
    // Both ways leave an ID with no end marker inside a sane length. NoEndMarker turns every 0x7F
    // byte into 0x7E. EndMarkerTooLate puts 4000 'x' bytes before the marker.
    enum class Damage { NoEndMarker, EndMarkerTooLate };
    for (const Damage damage : {Damage::NoEndMarker, Damage::EndMarkerTooLate}) {
        SCOPED_TRACE(damage == Damage::NoEndMarker ? "no end marker" : "end marker after 4000 bytes");
        AppDirectory app;
        app.CopyHwx(kBetaHwx);
        std::vector<char> bytes;
        {
            std::ifstream in(app.Hwx(kBetaHwx), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // The ID is every byte up to the first 0x7F (the whole file if there is none). It is taken
        // before the damage is applied.
        const std::string shippedId(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0x7F));
        if (damage == Damage::NoEndMarker) {
            for (char& b : bytes)
                if (b == 0x7F) b = 0x7E;
        } else {
            // The 4000 bytes go right after the shipped ID, so the original marker moves 4000
            // bytes further on.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(shippedId.size()), 4000, 'x');
        }
        std::ofstream(app.Hwx(kBetaHwx), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        EquipmentRig rig(app.Path());
        rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
        rig.options.BetaModeLPT = 2;
        rig.ctrl.InitEquipment();

        const std::string path = app.Hwx(kBetaHwx);
        const std::string text =
            "FATAL ERROR: Damaged file (no end of the FPGA ID): " + path + "\r\rDEMO mode selected, no hardware access.";
        const std::vector<std::string> lines = rig.Lines();
        // Twelve lines in total: six start lines (the empty one, port, platform, driver, LPT,
        // connection), then the config file, "FPGA ID:", the ID, the fatal line, an empty line and
        // the DEMO line.
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 8),
                  (std::vector<std::string>{"FPGA config file   : " + path, "FPGA ID:"}));
        const std::string& id = lines[8];
        // The displayed ID is cut to 256 characters, and it begins with the shipped ID bytes.
        EXPECT_EQ(id.size(), 256u);
        EXPECT_EQ(id.substr(0, shippedId.size()), shippedId);
        // The char is cast to unsigned char because std::isprint is undefined for negative values
        // other than EOF.
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isprint(static_cast<unsigned char>(c)); }))
            << id;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()),
                  (std::vector<std::string>{"FATAL ERROR: Damaged file (no end of the FPGA ID): " + path, "",
                                            "DEMO mode selected, no hardware access."}));
        EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
        EXPECT_EQ(rig.ui.Messages().size(), 1u);
        // Unlike DamagedFile, no progress calls are made: the file is rejected before any
        // configuration starts, so the FPGA stays as it was.
        EXPECT_TRUE(rig.ui.ProgressLog().empty());
        EXPECT_FALSE(rig.Beta().Fpga().Configured());
        EXPECT_FALSE(rig.ctrl.HardwareEnabled());
        EXPECT_TRUE(rig.ctrl.DemoForced());
    }
}

}  // namespace
}  // namespace zepa::test
