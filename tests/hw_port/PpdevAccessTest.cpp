// Parallel-port access through the kernel's ppdev device, against a fake /dev/parport at the ioctl
// layer and a made-up /sys and /proc tree: which ports it takes, the start-up through it, and the
// refusals with their console lines.

#include "FakePorts.h"

#include "core/hw/HwLptAccess.h"
#include "core/hw/HwLptTexts.h"
#include "core/hw/PpdevPort.h"
#include "core/platform/Clock.h"
#include "core/platform/ScriptedUi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <linux/ppdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zepa::test {
namespace {

// kLpt1 is the base the trees here list as parport0; the start-up fixture's tree lists no port at
// kLpt2.
constexpr uint16_t kLpt1 = 0x378;
constexpr uint16_t kLpt2 = 0x278;
// The descriptor the fake open hands out; close and ioctl fail with EBADF for any other.
constexpr int kFd = 42;

// Expected console and dialog texts; each "\r" starts a new console line.
const std::string kDeniedText =
    "Access to the parallel port /dev/parport0 denied: only root and members of the group \"lp\" may use it.\r"
    "Ask the administrator to add you to the group (usermod -aG lp <user>), then log in again.\r"
    "DEMO mode (off-line, no hardware access) selected!";
const std::string kMissingText =
    "/dev/parport0 not found: load the kernel module ppdev (modprobe ppdev) to use the port without the PELMIo "
    "service.";

// The console keeps each "\r"-separated part of a text as a line of its own.
std::vector<std::string> ConsoleLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each '\r' ends a line and the part after the last one is always added, so "a\rb" gives {"a",
    // "b"} and a text without '\r' gives one line.
    for (std::size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// One parallel port as ppdev shows it: register requests only while claimed, as the kernel refuses
// them otherwise; the data lines read what the port drives unless they are turned around.
class FakeParport {
public:
    // Only this path opens; any other gives ENOENT, which is how a missing /dev/parport0 is
    // played.
    std::string expectedPath;
    int openError = 0;   // errno for open
    int claimError = 0;  // errno for PPCLAIM
    // When false, the data register reads 0xFF even in forward direction, so a read-back test
    // fails.
    bool dataReadsBack = true;
    // Starting register values; the start-up tests check that data is back at 0x15 afterwards.
    uint8_t data = 0x15;
    uint8_t status = 0x78;
    uint8_t control = 0x0C;
    // 0 is forward, set by PPDATADIR; any nonzero value makes data reads give 0xFF.
    int direction = 0;
    bool claimed = false;
    bool open = false;
    std::vector<std::string> log;  // every call, in order

    // The lambdas capture this, so the FakeParport must outlive the PpdevCalls and whatever is
    // built from them.
    PpdevCalls Calls()
    {
        PpdevCalls calls;
        calls.open = [this](const char* path, int flags) { return Open(path, flags); };
        calls.ioctl = [this](int fd, unsigned long request, void* argument) { return Ioctl(fd, request, argument); };
        calls.close = [this](int fd) {
            // Logged before the check, so failed closes show in the log too; closing also drops
            // the claim.
            log.push_back("close");
            if (fd != kFd || !open) return Fail(EBADF);
            open = false;
            claimed = false;
            return 0;
        };
        return calls;
    }

private:
    static int Fail(int error)
    {
        errno = error;
        return -1;
    }

    int Open(const char* path, int flags)
    {
        log.push_back(std::string("open ") + path);
        if (openError) return Fail(openError);
        if (path != expectedPath) return Fail(ENOENT);
        // Opening for reading only or writing only is refused with EINVAL.
        if ((flags & O_ACCMODE) != O_RDWR) return Fail(EINVAL);
        open = true;
        return kFd;
    }

    int Ioctl(int fd, unsigned long request, void* argument)
    {
        // Values of PPWDATA and PPWCONTROL are appended in decimal, so 0xA5 logs as "PPWDATA 165";
        // PPDATADIR's argument is an int rather than a byte.
        static const std::map<unsigned long, const char*> names = {
            {PPCLAIM, "PPCLAIM"},       {PPRELEASE, "PPRELEASE"}, {PPDATADIR, "PPDATADIR"},
            {PPRDATA, "PPRDATA"},       {PPWDATA, "PPWDATA"},     {PPRSTATUS, "PPRSTATUS"},
            {PPRCONTROL, "PPRCONTROL"}, {PPWCONTROL, "PPWCONTROL"}};
        const auto name = names.find(request);
        std::string entry = name == names.end() ? "unknown" : name->second;
        auto* byte = static_cast<unsigned char*>(argument);
        if (request == PPWDATA || request == PPWCONTROL) entry += " " + std::to_string(*byte);
        if (request == PPDATADIR) entry += " " + std::to_string(*static_cast<int*>(argument));
        // Every call is logged before it is checked, so tests also see requests that fail.
        log.push_back(entry);

        if (fd != kFd || !open) return Fail(EBADF);
        if (request == PPCLAIM) {
            if (claimError) return Fail(claimError);
            // A second claim on a port already claimed fails.
            if (claimed) return Fail(EINVAL);
            claimed = true;
            return 0;
        }
        // Every request but PPCLAIM needs the port claimed; clearing claimed makes them all fail
        // with EINVAL.
        if (!claimed) return Fail(EINVAL);
        switch (request) {
        case PPRELEASE: claimed = false; return 0;
        case PPDATADIR: direction = *static_cast<int*>(argument); return 0;
        case PPWDATA: data = *byte; return 0;
        // Data reads give the driven value only in forward direction with dataReadsBack set, and
        // 0xFF otherwise.
        case PPRDATA: *byte = direction == 0 && dataReadsBack ? data : 0xFF; return 0;
        case PPRSTATUS: *byte = status; return 0;
        case PPWCONTROL: control = *byte; return 0;
        case PPRCONTROL: *byte = control; return 0;
        default: return Fail(ENOTTY);
        }
    }
};

// A made-up /sys/class/parport and /proc/sys/dev/parport.
class ParportTree {
public:
    // The sysfs directory is made only when inSys, the /proc directory always, and base-addr only
    // for a non-empty text.
    void Add(int number, const std::string& baseAddr, bool inSys = true)
    {
        const std::string name = "parport" + std::to_string(number);
        if (inSys) std::filesystem::create_directories(root.Path() + "sys/class/parport/" + name);
        const std::string proc = root.Path() + "proc/sys/dev/parport/" + name;
        std::filesystem::create_directories(proc);
        if (!baseAddr.empty()) WriteFile(proc + "/base-addr", baseAddr);
    }
    // The path is not created; only FakeParport's expectedPath decides whether opening it works.
    std::string Device(int number) const { return root.Path() + "dev/parport" + std::to_string(number); }

    TempDir root;
};

TEST(Ppdev, FindsTheKernelPortOfABase)
{
    struct Case {
        const char* what;
        uint16_t base;
        std::optional<int> expected;
    };
    ParportTree tree;
    // base-addr holds decimal numbers: the first, 888, is 0x378, and 632 is 0x278.
    tree.Add(0, "888\t1912\n");
    tree.Add(1, "632\t-1\n");
    tree.Add(2, "");             // listed, but no base known
    tree.Add(3, "956\n", false); // only in /proc: sysfs lists the ports when it is there
    // A directory whose name has no number must be passed over without disturbing the others.
    std::filesystem::create_directories(tree.root.Path() + "sys/class/parport/parportx");
    // With sysfs present, parport3's 956 (0x3BC), found in /proc alone, does not count, and 0x268
    // appears nowhere.
    const Case cases[] = {
        {"LPT1 base", 0x378, 0},
        {"second port", 0x278, 1},
        {"not listed in sysfs", 0x3BC, std::nullopt},
        {"no such port", 0x268, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindParport(c.base, tree.root.Path()), c.expected) << c.what;
}

TEST(Ppdev, FindsPortsInProcWithoutSysfs)
{
    ParportTree tree;
    tree.Add(1, "956\n", false);
    // Without any sysfs directory /proc is searched, so parport1's 956 (0x3BC) is found.
    EXPECT_EQ(FindParport(0x3BC, tree.root.Path()), 1);
    EXPECT_EQ(FindParport(0x378, tree.root.Path()), std::nullopt);
    TempDir empty;
    EXPECT_EQ(FindParport(0x378, empty.Path()), std::nullopt);
}

TEST(Ppdev, RegistersMapToTheKernelRequests)
{
    FakeParport device;
    ParportTree tree;
    tree.Add(0, "888\t1912\n");
    device.expectedPath = tree.Device(0);
    PpdevAccess ppdev(device.Calls(), tree.root.Path());
    PpdevOpenResult opened = ppdev.Open(kLpt1);
    ASSERT_EQ(opened.status, PpdevOpenResult::Status::Opened);
    ASSERT_TRUE(opened.port);
    // The device name reported is the plain /dev/parport0, not the test tree's path that was
    // opened.
    EXPECT_EQ(opened.device, "/dev/parport0");
    // Opening claims the port at once and sets the data lines to forward.
    EXPECT_EQ(device.log, (std::vector<std::string>{"open " + tree.Device(0), "PPCLAIM", "PPDATADIR 0"}));
    PpdevPortIo& port = *opened.port;

    device.log.clear();
    port.Write(kLpt1, 0xA5);
    EXPECT_EQ(port.Read(kLpt1), 0xA5);
    EXPECT_EQ(port.Read(kLpt1 + 1), 0x78);
    // Nothing is sent for the status register: the log has no request between PPRSTATUS and
    // PPDATADIR.
    port.Write(kLpt1 + 1, 0x00);  // the status register cannot be written
    EXPECT_EQ(device.status, 0x78);
    // The direction bit turns the data lines around; the control lines go to PPWCONTROL.
    port.Write(kLpt1 + 2, 0x24);
    EXPECT_EQ(device.direction, 1);
    EXPECT_EQ(device.control, 0x04);
    // The kernel's control register holds 0x04, yet 0x24 comes back: the direction bit is added
    // from the port's own state.
    EXPECT_EQ(port.Read(kLpt1 + 2), 0x24);
    // Data lines turned around read 0xFF in the fake.
    EXPECT_EQ(port.Read(kLpt1), 0xFF);
    port.Write(kLpt1 + 2, 0x04);
    EXPECT_EQ(device.direction, 0);
    // PPDATADIR comes before the control write, and only when the direction changes.
    EXPECT_EQ(device.log, (std::vector<std::string>{"PPWDATA 165", "PPRDATA", "PPRSTATUS", "PPDATADIR 1",
                                                    "PPWCONTROL 4", "PPRCONTROL", "PPRDATA", "PPDATADIR 0",
                                                    "PPWCONTROL 4"}));
    // The direction is unchanged, so only PPWCONTROL is sent, with no PPDATADIR before it.
    port.Write(kLpt1 + 2, 0x05);
    EXPECT_EQ(device.log.back(), "PPWCONTROL 5");
    EXPECT_EQ(device.log[device.log.size() - 2], "PPWCONTROL 4");

    // Outside the port's registers nothing reaches the kernel.
    device.log.clear();
    // Reads outside 0x378..0x37A give 0xFF and writes there are dropped.
    EXPECT_EQ(port.Read(kLpt1 + 3), 0xFF);
    EXPECT_EQ(port.Read(kLpt2), 0xFF);
    port.Write(kLpt2, 1);
    EXPECT_TRUE(device.log.empty());
    EXPECT_TRUE(port.CanAccess(kLpt1));
    EXPECT_FALSE(port.CanAccess(kLpt2));

    // A batch runs entry by entry: write data, read status, read data.
    const uint8_t request[] = {0x78, 0x03, 0x00, 0x3C, 0x11, 0x10};
    std::vector<uint8_t> reply;
    ASSERT_TRUE(port.Batch(request, sizeof request, reply));
    // The status 0x78, then the 0x3C just written, in entry order.
    EXPECT_EQ(reply, (std::vector<uint8_t>{0x78, 0x3C}));
    const uint8_t malformed[] = {0x78, 0x03, 0x40};
    EXPECT_FALSE(port.Batch(malformed, sizeof malformed, reply));
    EXPECT_TRUE(reply.empty());

    // Ended: the port is released for other programs and the device closed.
    device.log.clear();
    opened.port.reset();
    // The release comes before the close.
    EXPECT_EQ(device.log, (std::vector<std::string>{"PPRELEASE", "close"}));
    EXPECT_FALSE(device.open);
}

TEST(Ppdev, FailingKernelRequestsReadAsZero)
{
    FakeParport device;
    ParportTree tree;
    tree.Add(0, "888\n");
    device.expectedPath = tree.Device(0);
    PpdevOpenResult opened = PpdevAccess(device.Calls(), tree.root.Path()).Open(kLpt1);
    ASSERT_TRUE(opened.port);
    // With the claim gone PPRSTATUS fails, and the port reports 0 rather than the fake's 0x78.
    device.claimed = false;  // the kernel took the port away
    EXPECT_EQ(opened.port->Read(kLpt1 + 1), 0);
}

class PpdevStartUpTest : public ::testing::Test {
protected:
    PpdevStartUpTest()
    {
        tree.Add(0, "888\t1912\n");
        device.expectedPath = tree.Device(0);
        // Gives the fake service link one scripted opening with version 0x0104 for the tests that
        // fall back to the service.
        link.openings = {uint16_t{0x0104}};
    }

    PortAccessBackends Backends(PortAccessMode mode)
    {
        PortAccessBackends b;
        b.mode = mode;
        b.driver = &link;
        b.installer = &installer;
        b.direct = &direct;
        b.ppdev = &ppdev;
        b.applicationDirectory = "/opt/zepa/";
        return b;
    }

    // Returns InitHardwareAccess's result; in these tests 0 means hardware on, 1 demo or no port
    // requested, and -1 a failed access test.
    int Init(uint16_t base = kLpt1)
    {
        access.SetSelectedPortBase(base);
        return access.InitHardwareAccess(demo);
    }

    std::vector<std::string> Lines() const { return {console.Lines().begin(), console.Lines().end()}; }
    std::vector<std::string> Dialogs() const
    {
        std::vector<std::string> texts;
        for (const auto& m : ui.Messages()) texts.push_back(m.text);
        return texts;
    }

    // Declaration order matters: ppdev is built from device's calls and tree's root, link from
    // port, access from the backends above and demo from access, so each comes after what it uses.
    ParportTree tree;
    FakeParport device;
    PpdevAccess ppdev{device.Calls(), tree.root.Path()};
    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    FakePortIo port;
    FakePortIo direct;
    FakeDriverLink link{port};
    FakeInstaller installer;
    HwLptAccess access{console, ui, clock, Backends(PortAccessMode::Driver)};
    RecordingDemoSwitch demo{access, console, ui};
};

TEST_F(PpdevStartUpTest, AKernelPortIsUsedThroughPpdevWithoutTheService)
{
    EXPECT_EQ(Init(), 0);
    EXPECT_TRUE(access.HardwareEnabled());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Linux platform: ppdev (/dev/parport0)"});
    EXPECT_EQ(access.PpdevDevice(), "/dev/parport0");
    EXPECT_EQ(link.opens, 0);
    EXPECT_TRUE(installer.calls.empty());
    EXPECT_EQ(demo.calls, 0);
    // The read-back test went to the device and left the data register as it found it.
    EXPECT_EQ(device.data, 0x15);
    // 149 is 0x15 | 0x80: the read-back test writes it once and then restores 0x15.
    EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "PPWDATA 149"), 1);  // 0x15 | 0x80
    // The equipment's accesses go there too.
    access.PortWrite(kLpt1, 0x5A);
    EXPECT_EQ(device.data, 0x5A);
    access.BatchBegin(kLpt1);
    access.BatchAddRead(1);
    ASSERT_TRUE(access.BatchFlush());
    EXPECT_EQ(access.BatchNextResult(), 0x78);
    // The service's fake port saw nothing, so both the single write and the batch went through
    // ppdev.
    EXPECT_TRUE(port.log.empty());

    // Started again: the claimed port is kept, not opened a second time.
    console.Clear();
    EXPECT_EQ(Init(), 0);
    // Still one PPCLAIM in the log: the second start-up reused the device already open.
    EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "PPCLAIM"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Linux platform: ppdev (/dev/parport0)"});

    // CloseDriver closes the ppdev device too, ending the log with close.
    access.CloseDriver();
    EXPECT_FALSE(device.open);
    EXPECT_EQ(device.log.back(), "close");
}

TEST_F(PpdevStartUpTest, AProjectWithoutAPortGivesTheClaimedPortBack)
{
    ASSERT_EQ(Init(), 0);
    ASSERT_TRUE(device.claimed);
    console.Clear();
    // Base 0 asks for no port: Init returns 1, and the device is released and closed.
    EXPECT_EQ(Init(0), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Hardware access not requested."});
    EXPECT_FALSE(device.open);
    EXPECT_TRUE(access.PpdevDevice().empty());
    // Asked for again, it is claimed anew.
    EXPECT_EQ(Init(), 0);
    EXPECT_TRUE(device.claimed);
    EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "PPCLAIM"), 2);
}

TEST_F(PpdevStartUpTest, PermissionDeniedNamesTheGroupLp)
{
    device.openError = EACCES;
    EXPECT_EQ(Init(), 1);
    // The console gets the text split at each '\r', while the dialog shows it whole; demo mode is
    // switched on once and the selected base is reset to 0.
    EXPECT_EQ(Lines(), ConsoleLines(kDeniedText));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{kDeniedText});
    EXPECT_EQ(demo.calls, 1);
    EXPECT_EQ(access.SelectedPortBase(), 0u);
    EXPECT_FALSE(access.HardwareEnabled());
    // The service is not asked instead: the user is told what to change.
    EXPECT_EQ(link.opens, 0);
}

TEST_F(PpdevStartUpTest, NoDeviceFallsBackToTheService)
{
    // The kernel knows the port, but /dev/parport0 is not there (ppdev not loaded).
    device.expectedPath.clear();
    // With expectedPath empty the open fails with ENOENT; the missing-device text comes first,
    // then the service start-up lines.
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{kMissingText, "Linux platform: driver (PELMIo service)",
                                                 "Driver \"pelmio.sys\" opened OK."}));
    EXPECT_EQ(link.opens, 1);
    EXPECT_TRUE(access.HardwareEnabled());
    EXPECT_TRUE(access.PpdevDevice().empty());
    // The start-up accesses went to the service's fake port.
    EXPECT_FALSE(port.log.empty());
}

TEST_F(PpdevStartUpTest, APortThatCannotBeClaimedEndsInDemo)
{
    device.claimError = EBUSY;
    EXPECT_EQ(Init(), 1);
    // The errno text comes from strerror, so the expected line follows the C library's wording for
    // EBUSY.
    const std::string text = "The parallel port /dev/parport0 cannot be claimed: " + std::string(std::strerror(EBUSY)) +
                             ".\rDEMO mode selected, no hardware access.";
    EXPECT_EQ(Lines(), ConsoleLines(text));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{text});
    EXPECT_FALSE(device.open);  // the device is not left open
    EXPECT_EQ(link.opens, 0);
}

TEST_F(PpdevStartUpTest, PortsTheKernelDoesNotKnowGoToTheService)
{
    // No parportN in this tree lists 0x278, so ppdev is not even tried and the device log stays
    // empty.
    EXPECT_EQ(Init(kLpt2), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Linux platform: driver (PELMIo service)",
                                                 "Driver \"pelmio.sys\" opened OK."}));
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(link.opens, 1);
}

TEST_F(PpdevStartUpTest, DirectModeKeepsToThePortInstructions)
{
    // A second HwLptAccess in Direct mode shares the fixture's console; only the direct fake port
    // is used.
    HwLptAccess directAccess(console, ui, clock, Backends(PortAccessMode::Direct));
    RecordingDemoSwitch directDemo{directAccess, console, ui};
    directAccess.SetSelectedPortBase(kLpt1);
    EXPECT_EQ(directAccess.InitHardwareAccess(directDemo), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Linux platform: direct (ioperm)"});
    EXPECT_TRUE(device.log.empty());
    EXPECT_FALSE(direct.log.empty());
}

TEST_F(PpdevStartUpTest, APortThatDoesNotReadBackIsGivenBack)
{
    // Data reads give 0xFF, so the read-back test fails: Init returns -1 and the claimed device is
    // closed again.
    device.dataReadsBack = false;
    EXPECT_EQ(Init(), -1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Linux platform: ppdev (/dev/parport0)",
                                                 "Hardware access attempt failed!"}));
    EXPECT_FALSE(access.HardwareEnabled());
    EXPECT_FALSE(device.open);
    EXPECT_TRUE(access.PpdevDevice().empty());
}

}  // namespace
}  // namespace zepa::test
