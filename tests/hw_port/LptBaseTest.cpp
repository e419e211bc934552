// Parallel-port bases from the system's parport entries, read from a made-up /proc tree.

#include "FakePorts.h"

#include "core/hw/HwLptAccess.h"
#include "core/hw/LptBase.h"
#include "core/platform/ScriptedUi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zepa::test {
namespace {

// Each test gets a fresh TempDir as the root of a made-up /proc tree. The helpers append
// "proc/..." straight to root.Path(), so they rely on that path ending in a separator.
class LptBaseTest : public ::testing::Test {
protected:
    // Writes the base-addr file of parport<index>. BaseAddressValidity calls it again and again
    // for index 0, so that loop relies on each call replacing the file's earlier content.
    void Parport(int index, const std::string& baseAddr)
    {
        const std::string folder = root.Path() + "proc/sys/dev/parport/parport" + std::to_string(index);
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/base-addr", baseAddr);
    }
    void IoPorts(const std::string& text)
    {
        std::filesystem::create_directories(root.Path() + "proc");
        WriteFile(root.Path() + "proc/ioports", text);
    }

    TempDir root;
};

TEST_F(LptBaseTest, BaseAddressValidity)
{
    struct Case {
        const char* baseAddr;
        int32_t expected;
    };
    // Only the first number in the text is checked. "956\t-1\n" still gives 0x3BC because 956 is
    // 0x3BC. "958\t1982\n" fails because 958 is not a multiple of four. The cases accept 256
    // (0x100) and 65532 (0xFFFC). They reject 252, which is below 256, and 65536, which does not
    // fit in 16 bits. They also reject 0, negative text, words and an empty file.
    const Case cases[] = {
        {"888\t1912\n", 0x378},  {"956\t-1\n", 0x3BC}, {"632", 0x278},    {"958\t1982\n", -1},
        {"0\t0\n", -1},          {"252", -1},          {"256", 0x100},    {"65532", 0xFFFC},
        {"65536", -1},           {"garbage", -1},      {"", -1},          {"-888", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseAddr);
        Parport(0, c.baseAddr);
        // LPT1 is looked up, which reads parport0, the folder each case rewrites.
        EXPECT_EQ(FindLptBase(1, root.Path()), c.expected);
    }
}

TEST_F(LptBaseTest, LptNIsParportNMinusOne)
{
    // Ports are written for parport0, parport1 and parport3, with parport2 left out, so the gap at
    // LPT3 can be tested.
    Parport(0, "888\t1912\n");
    Parport(1, "632\t1656\n");
    Parport(3, "956\t1980\n");
    // LPT n reads parport(n-1): LPT1 gives 888 (0x378), LPT2 gives 632 (0x278) and LPT4 gives 956
    // (0x3BC). LPT3 finds no parport2 folder and gives -1.
    EXPECT_EQ(FindLptBase(1, root.Path()), 0x378);
    EXPECT_EQ(FindLptBase(2, root.Path()), 0x278);
    EXPECT_EQ(FindLptBase(3, root.Path()), -1);
    EXPECT_EQ(FindLptBase(4, root.Path()), 0x3BC);
    // LPT numbers below 1 answer -1, and so does LPT5, whose parport4 folder does not exist.
    EXPECT_EQ(FindLptBase(0, root.Path()), -1);
    EXPECT_EQ(FindLptBase(-1, root.Path()), -1);
    EXPECT_EQ(FindLptBase(5, root.Path()), -1);

    // The table is indexed by LPT number, so slot 0 stays 0 and slots 1, 2 and 4 hold the bases
    // found. A missing port is 0 here, where FindLptBase gives -1.
    EXPECT_EQ(ReadLptBaseTable(root.Path()), (LptBaseTable{0, 0x378, 0x278, 0, 0x3BC, 0, 0, 0}));
}

TEST_F(LptBaseTest, IoPortsAnswerWhenTheParportFolderIsMissing)
{
    // Each line's range start is the base, so "0378-037a : parport0" gives 0x378 for LPT1.
    // "parport10" and "parport2x" must not be read as parport1 and parport2. That is why LPT3,
    // which would need parport2, stays -1.
    IoPorts("0000-0cf7 : PCI Bus 0000:00\n"
            "  0278-027a : parport1\n"
            "  0378-037a : parport0\n"
            "  037b-037f : parport10\n"
            "  03bc-03be : parport2x\n");
    EXPECT_EQ(FindLptBase(1, root.Path()), 0x378);
    EXPECT_EQ(FindLptBase(2, root.Path()), 0x278);
    EXPECT_EQ(FindLptBase(3, root.Path()), -1);

    // The parport folder wins when both are there.
    Parport(0, "956\t1980\n");
    // Only parport0 is written, yet it overrides the 0x378 that /proc/ioports gives for LPT1.
    EXPECT_EQ(FindLptBase(1, root.Path()), 0x3BC);
}

TEST_F(LptBaseTest, NoParallelPortsGiveAnEmptyTable)
{
    // With no proc files at all, every slot of the table is 0.
    EXPECT_EQ(ReadLptBaseTable(root.Path()), LptBaseTable{});
    // Without privileges the kernel shows every range as 0000.
    IoPorts("  0000-0000 : parport0\n");
    // A range starting at 0000 is taken as no port, not as base 0.
    EXPECT_EQ(FindLptBase(1, root.Path()), -1);
}

TEST_F(LptBaseTest, MissingLpt2MeansNoHardwareAccessRequested)
{
    // Only parport0 exists, so LPT1 is 0x378 and LPT2 stays 0.
    Parport(0, "888\t1912\n");
    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    FakePortIo port;
    // The driver link and the installer are fakes. link.opens then shows whether start-up ever
    // tried to reach the driver.
    FakeDriverLink link(port);
    FakeInstaller installer;
    PortAccessBackends backends;
    backends.driver = &link;
    backends.installer = &installer;
    HwLptAccess access(console, ui, clock, backends);
    RecordingDemoSwitch demo(access, console, ui);

    access.FillLptBaseTable(root.Path());
    EXPECT_EQ(access.LptBase(1), 0x378);
    EXPECT_EQ(access.LptBase(2), 0);
    // Selecting base 0, the value an absent LPT2 gives, must stop start-up before any driver is
    // opened.
    access.SetSelectedPortBase(access.LptBase(2));
    // Start-up answers 1, not 0. Together with the console line and opens staying 0, this shows it
    // stopped without asking for port access.
    EXPECT_EQ(access.InitHardwareAccess(demo), 1);
    EXPECT_EQ(console.Lines().back(), "Hardware access not requested.");
    EXPECT_EQ(link.opens, 0);
}

}  // namespace
}  // namespace zepa::test
