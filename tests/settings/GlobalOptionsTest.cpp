/*
 * Tests reading, writing and range checking of the program-wide options kept in ZEPA.INI, and of
 * the recent-project history stored with them. Each test starts from SetGlobalDefaults. It then
 * either reads a file written into a TempDir, or writes options with WriteGlobalOptions and
 * compares the text or reads it back. ScriptedUi collects the messages a write shows, so tests can
 * check that a failing call reports one error and a good write reports none. A read leaves the
 * options untouched when the global section is absent; otherwise it gives missing or rejected keys
 * their reading defaults.
 */
#include "core/settings/GlobalOptions.h"

#include "core/platform/ScriptedUi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zepa {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Expected texts and hand-written inputs that the tests compare against or read.
const std::string kFixtures = std::string(ZEPA_FIXTURES_DIR) + "settings/";

// The start-up layout depends on the screen width given here: DefaultsBeforeReading shows 800
// picks SmallScreenLayout and 1024 picks LargeScreenLayout.
GlobalOptions Defaults(int screenWidth = 1280)
{
    GlobalOptions options;
    SetGlobalDefaults(options, screenWidth);
    return options;
}

// Reads a ZEPA.INI made of the global section and the given lines.
GlobalOptions ReadWith(const std::string& lines)
{
    // A fresh TempDir per call keeps one case from seeing another case's file.
    TempDir dir;
    // Any Version text will do: the section header alone makes ReadGlobalOptions succeed, as the
    // bare lower-case header in FileWithoutTheGlobalSectionReadsAsMissing shows.
    WriteFile(dir.File("ZEPA.INI"), "[ZEPA Global Options]\r\nVersion=x\r\n" + lines);
    GlobalOptions options = Defaults();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void; a failed read still hands the options back for the caller's check.
    EXPECT_TRUE(ReadGlobalOptions(options, dir.File("ZEPA.INI")));
    return options;
}

TEST(GlobalOptions, DefaultsBeforeReading)
{
    // These are start-up defaults, which differ from reading defaults in places, e.g. SrcEdType is
    // 1 here but 0 after reading a file without it.
    const GlobalOptions options = Defaults(800);
    EXPECT_EQ(options.AlphaModeLPT, 0);
    EXPECT_EQ(options.AlphaBaseLPTx, 632);
    EXPECT_EQ(options.BetaBaseLPTx, 632);
    EXPECT_EQ(options.TKBaseLPTx, 632);
    EXPECT_FALSE(options.AlphaPrgKitUse || options.BetaPrgKitUse || options.VxUsbPrgKitUse);
    EXPECT_EQ(options.SrcEdType, 1);
    EXPECT_EQ(options.EqpPrim, 0);
    // Every history slot starts empty.
    for (const auto& entry : options.ProjectHistory) EXPECT_TRUE(entry.empty());
    EXPECT_EQ(options.DefaultLayout, SmallScreenLayout());
    EXPECT_EQ(Defaults(1024).DefaultLayout, LargeScreenLayout());
}

TEST(GlobalOptions, FileWithoutTheGlobalSectionReadsAsMissing)
{
    TempDir dir;
    const std::string path = dir.File("ZEPA.INI");
    // SrcEdType is moved off its default so the final comparison proves a failed read restores
    // nothing to defaults.
    GlobalOptions options = Defaults();
    options.SrcEdType = 3;
    const GlobalOptions before = options;

    // No file exists yet at this point.
    EXPECT_FALSE(ReadGlobalOptions(options, path));
    // Valid hardware keys under another section are not enough: without the global section nothing
    // is taken.
    WriteFile(path, "[HardwareSetup]\r\nAlphaModeLPT=0x00000002\r\nAlphaBaseLPTx=0x000003BC\r\n");
    EXPECT_FALSE(ReadGlobalOptions(options, path));
    EXPECT_EQ(options, before);

    WriteFile(path, "[zepa global OPTIONS]\r\n");  // the section's name matches in any case
    EXPECT_TRUE(ReadGlobalOptions(options, path));
}

TEST(GlobalOptions, RangeChecksAfterReading)
{
    struct Case {
        const char* lines;
        // A pointer to member lets one table check any int32_t field of GlobalOptions.
        int32_t GlobalOptions::*field;
        int32_t expected;
    };
    // Base addresses accept 256 through 65532, written in decimal or hex, and otherwise become
    // 632, even when the text is not a number. Mode values accept 0 through 5, the serial number
    // at most 9999 and SrcEdType 0 through 4. Values outside these ranges read as 0.
    const Case cases[] = {
        {"[HardwareSetup]\r\nAlphaBaseLPTx=0x3BC\r\n", &GlobalOptions::AlphaBaseLPTx, 956},
        {"[HardwareSetup]\r\nAlphaBaseLPTx=956\r\n", &GlobalOptions::AlphaBaseLPTx, 956},
        {"[HardwareSetup]\r\nAlphaBaseLPTx=255\r\n", &GlobalOptions::AlphaBaseLPTx, 632},
        {"[HardwareSetup]\r\nBetaBaseLPTx=256\r\n", &GlobalOptions::BetaBaseLPTx, 256},
        {"[HardwareSetup]\r\nBetaBaseLPTx=65532\r\n", &GlobalOptions::BetaBaseLPTx, 65532},
        {"[HardwareSetup]\r\nTKBaseLPTx=65533\r\n", &GlobalOptions::TKBaseLPTx, 632},
        {"[HardwareSetup]\r\nTKBaseLPTx=zz\r\n", &GlobalOptions::TKBaseLPTx, 632},
        {"[HardwareSetup]\r\nAlphaModeLPT=5\r\n", &GlobalOptions::AlphaModeLPT, 5},
        {"[HardwareSetup]\r\nAlphaModeLPT=6\r\n", &GlobalOptions::AlphaModeLPT, 0},
        {"[HardwareSetup]\r\nBetaModeLPT=-1\r\n", &GlobalOptions::BetaModeLPT, 0},
        {"[HardwareSetup]\r\nTKModeLPT=0x00000004\r\n", &GlobalOptions::TKModeLPT, 4},
        {"[HardwareSetup]\r\nVxUsbSerialNo=9999\r\n", &GlobalOptions::VxUsbSerialNo, 9999},
        {"[HardwareSetup]\r\nVxUsbSerialNo=10000\r\n", &GlobalOptions::VxUsbSerialNo, 0},
        {"[VariousOptions]\r\nSrcEdType=-1\r\n", &GlobalOptions::SrcEdType, 0},
        {"[VariousOptions]\r\nSrcEdType=4\r\n", &GlobalOptions::SrcEdType, 4},
        {"[VariousOptions]\r\nSrcEdType=5\r\n", &GlobalOptions::SrcEdType, 0},
        {"", &GlobalOptions::SrcEdType, 0},  // reading default, unlike the start-up default 1
    };
    // Streaming the lines into the failure message names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(ReadWith(c.lines).*c.field, c.expected) << c.lines;

    // EqpPrim accepts 0 through 6. The PrgKitUse flags are true only for the value 1; 2 and -1
    // both read as false.
    EXPECT_EQ(ReadWith("[VariousOptions]\r\nEqpPrim=7\r\n").EqpPrim, 0);
    EXPECT_EQ(ReadWith("[VariousOptions]\r\nEqpPrim=6\r\n").EqpPrim, 6);
    EXPECT_EQ(ReadWith("[VariousOptions]\r\nEqpPrim=-1\r\n").EqpPrim, 0);
    EXPECT_TRUE(ReadWith("[HardwareSetup]\r\nAlphaPrgKitUse=0x00000001\r\n").AlphaPrgKitUse);
    EXPECT_FALSE(ReadWith("[HardwareSetup]\r\nAlphaPrgKitUse=2\r\n").AlphaPrgKitUse);
    EXPECT_FALSE(ReadWith("[HardwareSetup]\r\nVxUsbPrgKitUse=-1\r\n").VxUsbPrgKitUse);
}

TEST(GlobalOptions, HandWrittenFileReadsAsDocumented)
{
    GlobalOptions options = Defaults();
    // ASSERT stops the test here, so the checks below never run against untouched defaults.
    ASSERT_TRUE(ReadGlobalOptions(options, kFixtures + "ZEPA-handwritten.INI"));
    EXPECT_EQ(options.AlphaModeLPT, 5);
    EXPECT_EQ(options.AlphaBaseLPTx, 956);
    EXPECT_TRUE(options.AlphaPrgKitUse);
    EXPECT_EQ(options.BetaModeLPT, 2);
    EXPECT_EQ(options.BetaBaseLPTx, 956);
    EXPECT_TRUE(options.BetaPrgKitUse);
    EXPECT_EQ(options.TKModeLPT, 0);
    EXPECT_EQ(options.TKBaseLPTx, 632);
    EXPECT_EQ(options.VxUsbSerialNo, 9999);
    EXPECT_FALSE(options.VxUsbPrgKitUse);
    EXPECT_EQ(options.ProjectHistory[0], "/home/user/Projects/Blink/Blink");
    EXPECT_EQ(options.ProjectHistory[1], "/home/user/Old Projects/Motor Ctl/Motor");
    // An empty slot between filled ones stays empty, and later slots such as 5 are still read.
    EXPECT_EQ(options.ProjectHistory[2], "");
    EXPECT_EQ(options.ProjectHistory[5], "/srv/x/y");
    EXPECT_EQ(options.SrcEdType, 0);
    EXPECT_EQ(options.EqpPrim, 0);

    // Keys present are taken, the others come from the DefaultLayout table (trace window included).
    WindowLayout expected = DefaultLayoutReadingDefaults();
    expected.InFront = 0;
    expected[LayoutWindow::Main] = WindowPlacement{10, 20, 1200, 900, 2};
    expected[LayoutWindow::Chip].Left = 700;
    expected[LayoutWindow::Trac] = WindowPlacement{11, 12, 613, 414, 1};
    EXPECT_EQ(options.DefaultLayout, expected);
}

TEST(GlobalOptions, FreshFileHasTheDocumentedText)
{
    TempDir dir;
    ScriptedUi ui;
    const std::string path = GlobalOptionsPath(dir.Path());
    EXPECT_EQ(path, dir.Path() + "ZEPA.INI");
    ASSERT_TRUE(WriteGlobalOptions(Defaults(1280), path, ui));
    // A byte-for-byte comparison, so key order, hex formatting and CRLF line ends must all match.
    EXPECT_EQ(ReadFile(path), ReadFile(kFixtures + "ZEPA-defaults-wide.INI"));
    // A successful write shows no message at all.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(GlobalOptions, EveryKeyRoundTrips)
{
    GlobalOptions options;
    // Values sit at or near the range limits checked in RangeChecksAfterReading (5, 256, 65532,
    // 9999, 4, 6), so a write or read that clamped them would break the comparison.
    options.AlphaModeLPT = 5;
    options.AlphaBaseLPTx = 0x3BC;
    options.AlphaPrgKitUse = true;
    options.BetaModeLPT = 3;
    options.BetaBaseLPTx = 65532;
    options.BetaPrgKitUse = true;
    options.TKModeLPT = 4;
    options.TKBaseLPTx = 256;
    options.VxUsbSerialNo = 9999;
    options.VxUsbPrgKitUse = true;
    for (int i = 0; i < kProjectHistorySize; ++i)
        options.ProjectHistory[i] = "/home/u/Proj " + std::to_string(i) + "/P\xE8" + std::to_string(i);
    // An empty slot in the middle must stay in place rather than later entries moving up.
    options.ProjectHistory[4] = "";
    options.SrcEdType = 4;
    options.EqpPrim = 6;
    const auto values = LargeScreenLayout().ToValues();
    std::array<int32_t, kLayoutValueCount> changed{};
    // Scaling and offsetting moves the layout away from LargeScreenLayout, e.g. a value of 100 at
    // index 0 becomes 100*3-0-1 = 299.
    for (int i = 0; i < kLayoutValueCount; ++i) changed[i] = values[i] * 3 - i - 1;
    options.DefaultLayout = WindowLayout::FromValues(changed);

    TempDir dir;
    ScriptedUi ui;
    const std::string path = dir.File("ZEPA.INI");
    ASSERT_TRUE(WriteGlobalOptions(options, path, ui));
    // Reading into start-up defaults means any key the writer left out would show up as a
    // difference.
    GlobalOptions read = Defaults();
    ASSERT_TRUE(ReadGlobalOptions(read, path));
    EXPECT_EQ(read, options);
}

TEST(GlobalOptions, WritingKeepsWhatElseTheFileHolds)
{
    TempDir dir;
    ScriptedUi ui;
    const std::string path = dir.File("ZEPA.INI");
    // The file holds an extra key in the global section, a section of another tool, and a key in
    // lower case.
    WriteFile(path,
              "[ZEPA Global Options]\r\nVersion=ZEPA v.1.40\r\nInstalledBy=admin\r\n\r\n"
              "[Other Tool]\r\nColour=0x00FF00\r\n\r\n[HardwareSetup]\r\nalphamodelpt=0x00000001\r\n");
    GlobalOptions options = Defaults();
    // Only this field differs from the defaults, so its line shows where the update lands.
    options.AlphaModeLPT = 2;
    ASSERT_TRUE(WriteGlobalOptions(options, path, ui));
    const std::string text = ReadFile(path);
    // rfind from position 0 can only match at the start, so this checks a prefix. Version is
    // replaced, InstalledBy and the other tool's section stay where they were, and the lower-case
    // key is updated in place rather than added again. Only after that do the writer's remaining
    // keys follow, starting with the default 632 as 0x00000278.
    EXPECT_EQ(text.rfind("[ZEPA Global Options]\r\nVersion=ZEPA v.1.50 (2008-06-27)\r\nInstalledBy=admin\r\n\r\n"
                         "[Other Tool]\r\nColour=0x00FF00\r\n\r\n[HardwareSetup]\r\nalphamodelpt=0x00000002\r\n"
                         "AlphaBaseLPTx=0x00000278\r\n",
                         0),
              0u)
        << text;
}

TEST(GlobalOptions, HistoryWriteTouchesOnlyTheHistory)
{
    TempDir dir;
    ScriptedUi ui;
    const std::string path = dir.File("ZEPA.INI");
    GlobalOptions options = Defaults();
    options.ProjectHistory[1] = "/a/One";
    options.ProjectHistory[9] = "/a/Nine";
    // The first write lays down the full file, including the empty Project slots.
    ASSERT_TRUE(WriteGlobalOptions(options, path, ui));

    // Changes in memory outside the history must not reach the file.
    options.AlphaModeLPT = 3;
    options.SrcEdType = 2;
    // A snapshot taken after the in-memory changes, to show later that only one line of the file
    // changes.
    const std::string before = ReadFile(path);
    // The directory and name are joined and put first in memory as well as in the file.
    ASSERT_TRUE(WriteProjectHistory(options, "/work/Blink/", "Blink", path, ui));
    EXPECT_EQ(options.ProjectHistory[0], "/work/Blink/Blink");

    GlobalOptions read = Defaults();
    ASSERT_TRUE(ReadGlobalOptions(read, path));
    EXPECT_EQ(read.ProjectHistory[0], "/work/Blink/Blink");
    EXPECT_EQ(read.ProjectHistory[1], "/a/One");
    EXPECT_EQ(read.ProjectHistory[9], "/a/Nine");
    // Still the start-up values: the history write did not carry the in-memory changes to the
    // file.
    EXPECT_EQ(read.AlphaModeLPT, 0);
    EXPECT_EQ(read.SrcEdType, 1);

    std::string expected = before;
    const std::string empty0 = "Project0=\r\n";
    // Slot 0 was free, so the new project fills it and no entry moves; exactly the Project0 line
    // differs.
    expected.replace(expected.find(empty0), empty0.size(), "Project0=/work/Blink/Blink\r\n");
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(GlobalOptions, WriteErrorIsShownAndReturned)
{
    TempDir dir;
    ScriptedUi ui;
    // The parent directory does not exist, so opening the file for writing fails.
    const std::string path = dir.File("no-such-dir/ZEPA.INI");
    GlobalOptions options = Defaults();
    EXPECT_FALSE(WriteGlobalOptions(options, path, ui));
    // The history write fails the same way, but the in-memory history is still updated.
    EXPECT_FALSE(WriteProjectHistory(options, "/p/", "Name", path, ui));
    EXPECT_EQ(options.ProjectHistory[0], "/p/Name");  // kept in memory
    // In this message text, "\r" separates the lines.
    const std::string text = "ERROR: Cannot save Global Option file:\r" + path +
                             "\r\rCheck, if the application directory allows for disk write access.";
    // Each failed call shows its own error, hence two identical texts.
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), (std::vector<std::string>{text, text}));
    EXPECT_EQ(GlobalOptionsWriteErrorText(path), text);
}

TEST(GlobalOptions, ReadOnlyFileIsReportedAndKept)
{
    TempDir dir;
    ScriptedUi ui;
    const std::string path = dir.File("ZEPA.INI");
    WriteFile(path, "[ZEPA Global Options]\r\nVersion=ZEPA\r\n");
    // Mode 0444 takes away write permission for everyone, so the write must fail.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    GlobalOptions options = Defaults();
    EXPECT_FALSE(WriteGlobalOptions(options, path, ui));
    // The failed write leaves the existing content as it was rather than truncating it.
    EXPECT_EQ(ReadFile(path), "[ZEPA Global Options]\r\nVersion=ZEPA\r\n");
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), (std::vector<std::string>{GlobalOptionsWriteErrorText(path)}));
}

// A layout value near the ends of the 32-bit range brings back the whole default arrangement.
TEST(GlobalOptions, LayoutOutOfRangeReadsAsTheDefaultLayout)
{
    TempDir dir;
    const std::string path = dir.File("ZEPA.INI");
    // MainTop=9 is a valid value that still gets discarded, showing the whole layout is replaced
    // and not only the bad key.
    WriteFile(path, "[ZEPA Global Options]\r\nVersion=ZEPA\r\n[DefaultLayout]\r\nMainTop=9\r\n"
                    "WtchHeight=2147483647\r\n");
    GlobalOptions options = Defaults();
    ASSERT_TRUE(ReadGlobalOptions(options, path));
    EXPECT_EQ(options.DefaultLayout, DefaultLayoutReadingDefaults());
}

TEST(GlobalOptions, BrokenFilesReadAsMissingOrWithDefaults)
{
    TempDir dir;
    const std::string path = dir.File("ZEPA.INI");
    GlobalOptions options = Defaults();

    // A file of non-text bytes must read as missing.
    std::string binary(5000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
    WriteFile(path, binary);
    EXPECT_FALSE(ReadGlobalOptions(options, path));

    {
        // A valid header followed by 5 * 2^20 = 5242880 comment bytes: once the file is this
        // large, the header alone is not enough.
        std::ofstream huge(path, std::ios::binary | std::ios::trunc);
        huge << "[ZEPA Global Options]\r\n";
        const std::string filler(1 << 20, ';');
        for (int i = 0; i < 5; ++i) huge << filler;
    }
    EXPECT_FALSE(ReadGlobalOptions(options, path));

    // Cut off in the middle of the hardware keys: what is there counts, the rest takes its defaults.
    WriteFile(path, "[ZEPA Global Options]\r\nVersion=ZEPA\r\n[HardwareSetup]\r\nAlphaModeLPT=0x00000003\r\nAlphaBaseLP");
    // A value cut off mid-key is ignored without failing the read.
    ASSERT_TRUE(ReadGlobalOptions(options, path));
    EXPECT_EQ(options.AlphaModeLPT, 3);
    EXPECT_EQ(options.AlphaBaseLPTx, 632);
    // Untouched keys get reading defaults (SrcEdType 0, the reading layout), not the start-up
    // values the options held before.
    EXPECT_EQ(options.SrcEdType, 0);
    EXPECT_EQ(options.DefaultLayout, DefaultLayoutReadingDefaults());

    // A too large file is replaced by a good one when the options are written.
    {
        // Five megabytes with no header at all.
        std::ofstream huge(path, std::ios::binary | std::ios::trunc);
        const std::string filler(1 << 20, 'x');
        for (int i = 0; i < 5; ++i) huge << filler;
    }
    ScriptedUi ui;
    // The unreadable old content does not stop the write.
    ASSERT_TRUE(WriteGlobalOptions(Defaults(), path, ui));
    EXPECT_TRUE(ReadGlobalOptions(options, path));
    // Under 10000 bytes shows the junk was not kept alongside the new text.
    EXPECT_LT(std::filesystem::file_size(path), 10000u);
}

// The simulated-equipment choice of our own: read with a range check, never written.
TEST(GlobalOptions, SimulationChoiceIsReadButNeverWritten)
{
    // With no Simulation section, each choice is Auto, the same as the start-up default checked
    // below.
    const GlobalOptions missing = ReadWith("");
    EXPECT_EQ(missing.SimulateVxAlpha, SimulationChoice::Auto);
    EXPECT_EQ(missing.SimulateVxBeta, SimulationChoice::Auto);
    EXPECT_EQ(missing.SimulateTornik, SimulationChoice::Auto);
    EXPECT_EQ(Defaults().SimulateVxBeta, SimulationChoice::Auto);

    // A value of 0 reads as Off and 1 as On.
    const GlobalOptions set = ReadWith("[Simulation]\r\nVxAlpha=0\r\nVxBeta=1\r\nTornik=1\r\n");
    EXPECT_EQ(set.SimulateVxAlpha, SimulationChoice::Off);
    EXPECT_EQ(set.SimulateVxBeta, SimulationChoice::On);
    EXPECT_EQ(set.SimulateTornik, SimulationChoice::On);
    // Out-of-range values read as Auto.
    const GlobalOptions bad = ReadWith("[Simulation]\r\nVxAlpha=3\r\nVxBeta=-1\r\n");
    EXPECT_EQ(bad.SimulateVxAlpha, SimulationChoice::Auto);
    EXPECT_EQ(bad.SimulateVxBeta, SimulationChoice::Auto);

    TempDir dir;
    const std::string path = dir.File("ZEPA.INI");
    ScriptedUi ui;
    // The writer never emits this section, even when the choices differ from Auto.
    ASSERT_TRUE(WriteGlobalOptions(set, path, ui));
    EXPECT_EQ(ReadFile(path).find("[Simulation]"), std::string::npos);
    // A section added by hand survives a later write, so the choice persists across saves.
    WriteFile(path, ReadFile(path) + "[Simulation]\r\nVxBeta=1\r\n");
    ASSERT_TRUE(WriteGlobalOptions(Defaults(), path, ui));
    GlobalOptions again = Defaults();
    ASSERT_TRUE(ReadGlobalOptions(again, path));
    EXPECT_EQ(again.SimulateVxBeta, SimulationChoice::On);
}

TEST(GlobalOptions, HistoryKeepsRecentProjectsMostRecentFirst)
{
    struct Case {
        std::vector<std::string> before;
        std::string opened;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {{"/p/A"}, "/p/B", {"/p/B", "/p/A"}},                       // the previous project moves down
        {{"/p/A", "/p/B", "/p/C"}, "/p/C", {"/p/C", "/p/A", "/p/B"}}, // an older entry moves up, once
        {{"/p/A", "/p/B"}, "/p/A", {"/p/A", "/p/B"}},                 // the one in front stays
        {{"", "/p/One"}, "/p/B", {"/p/B", "/p/One"}},                 // a free front place is taken
    };
    for (const Case& c : cases) {
        GlobalOptions options = Defaults();
        for (std::size_t i = 0; i < c.before.size(); ++i)
            options.ProjectHistory[i] = c.before[i];
        RememberProject(options, c.opened);
        // RecentProjects lists only the non-empty slots, in order.
        EXPECT_EQ(RecentProjects(options), c.after) << c.opened;
    }

    // A full history drops its oldest entry.
    GlobalOptions full = Defaults();
    for (int i = 0; i < kProjectHistorySize; ++i)
        full.ProjectHistory[i] = "/p/" + std::to_string(i);
    RememberProject(full, "/p/new");
    EXPECT_EQ(full.ProjectHistory[0], "/p/new");
    EXPECT_EQ(full.ProjectHistory[1], "/p/0");
    // The last slot now holds what was one place higher, and the former last entry is gone.
    EXPECT_EQ(full.ProjectHistory[9], "/p/8");
}

// The ZEPA.INI shipped with the program carries the arrangement for 1024x768 and larger, so a new project
// opens arranged rather than with every window stacked at the reading defaults.
TEST(GlobalOptions, ShippedFileArrangesTheWindowsForLargeScreens)
{
    // Starting from the small layout, equality with LargeScreenLayout can only come from the file.
    GlobalOptions options = Defaults(800);
    ASSERT_TRUE(ReadGlobalOptions(options, std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
    EXPECT_EQ(options.DefaultLayout, LargeScreenLayout());
    EXPECT_NE(options.DefaultLayout, DefaultLayoutReadingDefaults());
    const WindowPlacement& main = options.DefaultLayout.Windows[static_cast<int>(LayoutWindow::Main)];
    // The main window must fit inside 1024x768.
    EXPECT_LE(main.Left + main.Width, 1024);
    EXPECT_LE(main.Top + main.Height, 768);
}

}  // namespace
}  // namespace zepa
