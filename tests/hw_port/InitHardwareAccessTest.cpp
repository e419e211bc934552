// Start-up of parallel-port access: driver open, version check and update, the read-back test, and
// every console line and dialog on the way.

#include "FakePorts.h"

#include "core/hw/HwLptAccess.h"
#include "core/hw/HwLptTexts.h"
#include "core/platform/Clock.h"
#include "core/platform/ScriptedUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepa::test {
namespace {

// 0x378 is the base the tests select. The port logs show it as "0378".
constexpr uint16_t kBase = 0x378;
// The directory is passed to the installer exactly as given, trailing slash included, as the
// expected "install /opt/zepa/" call shows.
constexpr const char* kAppDir = "/opt/zepa/";

// The first console line names the platform and the backend; each driver-mode test expects it
// ahead of its own lines.
const std::vector<std::string> kDriverPlatform = {"Linux platform: driver (PELMIo service)"};
const std::string kOpened = "Driver \"pelmio.sys\" opened OK.";
const std::string kOld = "Old \"pelmio.sys\" driver found. Going to update it.";
const std::string kRemoved = "Driver \"pelmio.sys\" not found or removed OK.";
const std::string kInstalled = "Driver \"pelmio.sys\" installed OK";
// The lines are joined with \r for the dialog. The doubled \r becomes an empty console line, as
// the missing-driver test expects.
const std::string kAdminText =
    "Cannot perform automatic installation of \"pelmio.sys\" driver!\r"
    "You must log-in as Administrator to allow driver installation.\r\r"
    "Note: Driver is required to access hardware devices in Linux.\r"
    "DEMO mode (off-line, no hardware access) selected!";

// a is taken by value so the caller's vector is left unchanged while the copy is extended and
// returned.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class InitHardwareAccessTest : public ::testing::Test {
protected:
    // Every backend points at a fixture member. mode alone decides whether start-up goes through
    // the driver link or the direct port.
    PortAccessBackends Backends(PortAccessMode mode)
    {
        PortAccessBackends b;
        b.mode = mode;
        b.driver = &link;
        b.installer = &installer;
        b.direct = &direct;
        b.applicationDirectory = kAppDir;
        return b;
    }

    // The base must be set first, because with base 0 InitHardwareAccess reports that no access
    // was requested and touches no port.
    int Init()
    {
        access.SetSelectedPortBase(kBase);
        return access.InitHardwareAccess(demo);
    }

    // The console's lines are copied into a vector so they can be compared with EXPECT_EQ against
    // the expected lists.
    std::vector<std::string> Lines() const { return {console.Lines().begin(), console.Lines().end()}; }

    // Members are built in declaration order, so every object that access and demo hold references
    // to must be declared above them.
    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    FakePortIo port;    // behind the driver
    FakePortIo direct;  // direct port instructions
    FakeDriverLink link{port};
    FakeInstaller installer;
    // The fixture's own access uses driver mode. The direct-mode tests build a second HwLptAccess
    // over the same console and ui.
    HwLptAccess access{console, ui, clock, Backends(PortAccessMode::Driver)};
    RecordingDemoSwitch demo{access, console, ui};
};

// Base 0 returns 1 and switches hardware off even after it was enabled, without opening the driver
// or calling the demo switch.
TEST_F(InitHardwareAccessTest, NoPortRequestedTouchesNothing)
{
    access.SetHardwareEnabled(true);
    EXPECT_EQ(access.InitHardwareAccess(demo), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Hardware access not requested."});
    EXPECT_FALSE(access.HardwareEnabled());
    EXPECT_EQ(link.opens, 0);
    EXPECT_EQ(demo.calls, 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(InitHardwareAccessTest, CurrentDriverAndGoodPortEnableHardware)
{
    // One opening of version 0x0104 needs no update, so the installer is never called.
    link.openings = {0x0104};
    port.registers[kBase] = 0x5A;

    // A return of 0 means the driver is open, the read-back passed and hardware is enabled.
    EXPECT_EQ(Init(), 0);
    EXPECT_TRUE(access.HardwareEnabled());
    EXPECT_EQ(access.SelectedPortBase(), kBase);
    EXPECT_EQ(access.DriverVersionWord(), 0x0104);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kOpened}));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(installer.calls.empty());
    // Probe, original, four patterns over the kept low six bits, then the original back.
    EXPECT_EQ(port.log, (std::vector<std::string>{"R 0378", "R 0378", "W 0378 1A", "R 0378", "W 0378 5A", "R 0378",
                                                  "W 0378 9A", "R 0378", "W 0378 DA", "R 0378", "W 0378 5A"}));
    // The test expects four units of sleep in total across the four patterns.
    EXPECT_EQ(clock.TotalSlept(), 4u);
}

TEST_F(InitHardwareAccessTest, ReadBackMismatchFailsWithoutDialogAndRestoresTheByte)
{
    struct Case {
        const char* what;
        uint8_t stuckMask, stuckValue;
    };
    const Case cases[] = {
        {"data line 7 stuck high", 0x80, 0x80},
        {"port in input mode", 0xFF, 0xFF},
        {"data line 6 stuck low", 0x40, 0x00},
    };
    // Each case closes the driver first, so Init opens it again and takes the fresh opening put in
    // link.openings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.Clear();
        ui.ClearRecords();
        port.log.clear();
        port.registers[kBase] = 0x15;
        port.stuckMask = c.stuckMask;
        port.stuckValue = c.stuckValue;
        link.openings = {0x0104};
        access.CloseDriver();

        // A read-back mismatch returns -1 and clears the base, but it shows no dialog and does not
        // call the installer.
        EXPECT_EQ(Init(), -1);
        EXPECT_FALSE(access.HardwareEnabled());
        EXPECT_EQ(access.SelectedPortBase(), 0u);
        EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kOpened, "Hardware access attempt failed!"}));
        EXPECT_TRUE(ui.Messages().empty());
        ASSERT_FALSE(port.log.empty());
        const uint8_t original = static_cast<uint8_t>((0x15 & ~c.stuckMask) | (c.stuckValue & c.stuckMask));
        char restore[16];
        std::snprintf(restore, sizeof restore, "W 0378 %02X", original);
        EXPECT_EQ(port.log.back(), restore);
    }
}

TEST_F(InitHardwareAccessTest, MissingDriverWithoutRootEndsInDemoWithoutInstalling)
{
    link.openings = {std::nullopt};
    installer.administrator = false;

    // A missing driver without administrator rights returns 1 and goes to demo mode without
    // touching the port.
    EXPECT_EQ(Init(), 1);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {"Cannot perform automatic installation of \"pelmio.sys\" driver!",
                                                "You must log-in as Administrator to allow driver installation.", "",
                                                "Note: Driver is required to access hardware devices in Linux.",
                                                "DEMO mode (off-line, no hardware access) selected!"}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{kAdminText});
    EXPECT_TRUE(installer.calls.empty());
    EXPECT_EQ(access.SelectedPortBase(), 0u);
    EXPECT_TRUE(port.log.empty());
}

// A service that runs but turns the program away must not be reinstalled (which would stop it under the
// programs it serves), and the message names the reason, not missing administrator rights.
TEST_F(InitHardwareAccessTest, RunningServiceThatRefusesIsNeitherReinstalledNorBlamedOnRights)
{
    const struct {
        DriverRefusal refusal;
        const char* text;
    } cases[] = {{DriverRefusal::NotPermitted, hwtexts::kServiceNotPermitted},
                 {DriverRefusal::Busy, hwtexts::kServiceBusy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The ui records and console lines are not cleared between cases, so the check takes the
        // last warning.
        link.openings = {std::nullopt};
        link.refusal = c.refusal;
        // Administrator rights are granted so that the missing install can only be due to the
        // refusal.
        installer.administrator = true;
        EXPECT_EQ(Init(), 1);
        EXPECT_EQ(ui.MessageTexts(MsgKind::Warning).back(), c.text);
        EXPECT_TRUE(installer.calls.empty());
        EXPECT_TRUE(port.log.empty());
    }
}

TEST_F(InitHardwareAccessTest, MissingDriverAsRootIsInstalledFromTheApplicationDirectory)
{
    // The first opening fails and the second, after the reinstall, gives a current version.
    link.openings = {std::nullopt, 0x0104};
    installer.administrator = true;
    // A zero register still passes the read-back, since every pattern written reads back
    // unchanged.
    port.registers[kBase] = 0;

    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kRemoved, kInstalled, kOpened}));
    // Remove is called before install even though no driver was found; its success gives the "not
    // found or removed OK" line.
    EXPECT_EQ(installer.calls, (std::vector<std::string>{"remove", std::string("install ") + kAppDir}));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(InitHardwareAccessTest, OldDriverIsReplacedEvenWithoutRoot)
{
    // 0x0103 is below the current 0x0104, so an update runs even without administrator rights and
    // shows one information dialog.
    link.openings = {0x0103, 0x0104};
    installer.administrator = false;
    port.registers[kBase] = 0x80;

    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kOld, kRemoved, kInstalled, kOpened}));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Information);
    EXPECT_EQ(ui.Messages()[0].text, kOld);
    // Two opens happen: the old driver's, then the replacement's after install.
    EXPECT_EQ(link.opens, 2);
    EXPECT_EQ(access.DriverVersionWord(), 0x0104);
    EXPECT_TRUE(access.HardwareEnabled());
}

TEST_F(InitHardwareAccessTest, DriverWithoutVersionCountsAsOld)
{
    // A version word of zero takes the same remove, install and reopen path as an older version.
    link.openings = {0x0000, 0x0104};
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kOld, kRemoved, kInstalled, kOpened}));
}

TEST_F(InitHardwareAccessTest, RemoveFailureEndsInDemo)
{
    const std::string text = "Failed to remove \"pelmio.sys\" driver. Switching to DEMO mode.";
    link.openings = {0x0103};
    installer.removeSucceeds = false;

    // After a failed remove no install is tried, the driver is left closed and the base is
    // cleared.
    EXPECT_EQ(Init(), 1);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kOld, text}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Information), std::vector<std::string>{kOld});
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{text});
    EXPECT_EQ(installer.calls, std::vector<std::string>{"remove"});
    EXPECT_FALSE(access.DriverOpen());
    EXPECT_EQ(access.SelectedPortBase(), 0u);
}

TEST_F(InitHardwareAccessTest, InstallFailureShowsTheErrorNumber)
{
    link.openings = {std::nullopt};
    installer.administrator = true;
    installer.installSucceeds = false;
    installer.failureCode = 1073;

    // The error code gets its own console line, while in the dialog the three parts are joined
    // with \r.
    EXPECT_EQ(Init(), 1);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kRemoved, "Failed to install \"pelmio.sys\" driver. Error number:",
                                                "1073", "Switching to DEMO mode."}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"Failed to install \"pelmio.sys\" driver. Error number:\r1073\rSwitching to DEMO mode."});
}

TEST_F(InitHardwareAccessTest, DriverThatCannotBeOpenedAfterInstallEndsInDemo)
{
    link.openings = {std::nullopt, std::nullopt};
    installer.administrator = true;

    // Both openings fail, so the reopen after a successful install finds nothing and start-up goes
    // to demo mode.
    EXPECT_EQ(Init(), 1);
    EXPECT_EQ(Lines(), Concat(kDriverPlatform, {kRemoved, kInstalled,
                                                "Failed to open \"pelmio.sys\" driver even after reinstallation attampt.",
                                                "Switching to DEMO mode."}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"Failed to open \"pelmio.sys\" driver even after reinstallation attampt.\r"
                                       "Switching to DEMO mode."});
}

TEST_F(InitHardwareAccessTest, OpenDriverIsReusedByTheNextStartUp)
{
    link.openings = {0x0104};
    // Only one opening is queued, so the second Init can succeed only by keeping the driver
    // already open.
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(link.opens, 1);
}

TEST_F(InitHardwareAccessTest, DirectModeUsesThePortInstructions)
{
    // A second access object in direct mode, with its own demo switch, shares the fixture's
    // console, so Lines() shows only its output.
    HwLptAccess directAccess(console, ui, clock, Backends(PortAccessMode::Direct));
    RecordingDemoSwitch directDemo(directAccess, console, ui);
    direct.registers[kBase] = 0x3C;
    directAccess.SetSelectedPortBase(kBase);

    EXPECT_EQ(directAccess.InitHardwareAccess(directDemo), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Linux platform: direct (ioperm)"});
    EXPECT_EQ(link.opens, 0);
    EXPECT_TRUE(port.log.empty());
    // The 11 accesses equal the probe, original, patterns and restore sequence of the driver test,
    // all made on the direct port.
    EXPECT_EQ(direct.log.size(), 11u);
}

TEST_F(InitHardwareAccessTest, DirectModeWithoutPermissionEndsInDemoBeforeAnyAccess)
{
    HwLptAccess directAccess(console, ui, clock, Backends(PortAccessMode::Direct));
    RecordingDemoSwitch directDemo(directAccess, console, ui);
    direct.accessible = false;
    directAccess.SetSelectedPortBase(kBase);

    // CanAccess is asked before any read or write, so the refusal leaves the direct log empty and
    // clears the base.
    EXPECT_EQ(directAccess.InitHardwareAccess(directDemo), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Linux platform: direct (ioperm)",
                                                 "Linux detected, but direct access attempt detected.",
                                                 "DEMO mode selected, no hardware access."}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"Linux detected, but direct access attempt detected.\r"
                                       "DEMO mode selected, no hardware access."});
    EXPECT_TRUE(direct.log.empty());
    EXPECT_EQ(directAccess.SelectedPortBase(), 0u);
}

TEST_F(InitHardwareAccessTest, PortAccessWithoutOpenDriverReadsZeroAndDropsWrites)
{
    port.registers[kBase] = 0x77;
    // With no driver open a read returns 0 and the write reaches no port, though the register
    // holds 0x77.
    EXPECT_EQ(access.PortRead(kBase), 0);
    access.PortWrite(kBase, 0x11);
    access.BatchBegin(kBase);
    // Adding to a batch still succeeds, but flushing fails when no driver is open.
    ASSERT_TRUE(access.BatchAddWrite(0, 0x22));
    EXPECT_FALSE(access.BatchFlush());
    EXPECT_TRUE(port.log.empty());
}

TEST_F(InitHardwareAccessTest, BatchGoesToTheOpenDriver)
{
    link.openings = {0x0104};
    // OpenDriver alone opens the link, without the read-back or the version check.
    ASSERT_TRUE(access.OpenDriver());
    port.registers[kBase + 1] = 0x87;
    access.BatchBegin(kBase);
    // Batch offsets count from the base given to BatchBegin: offset 0 writes 0x0378 and offset 1
    // reads 0x0379.
    ASSERT_TRUE(access.BatchAddWrite(0, 0x08));
    ASSERT_TRUE(access.BatchAddRead(1));
    ASSERT_TRUE(access.BatchFlush());
    // The whole batch reaches the port as a single Batch call.
    EXPECT_EQ(port.batches, 1);
    EXPECT_EQ(port.registers[kBase], 0x08);
    EXPECT_EQ(access.BatchNextResult(), 0x87);
    // Once the single read result has been taken, the next request gives -1.
    EXPECT_EQ(access.BatchNextResult(), -1);
}

}  // namespace
}  // namespace zepa::test
