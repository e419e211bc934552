/*
 * Tests loading and saving the per-project settings file, whose name is the project path with
 * ".ZPP" appended. A read returns Read, Missing or Bad, and the last two leave the settings as
 * they were. A good read narrows values to their field widths and ranges, and gives absent or
 * rejected keys their defaults. A write takes the live window layout and a debug-file record,
 * stamps a signature from the clock and stores the captured layout back into the settings. It
 * keeps sections it does not own and drops stale keys in its own. Watch definitions pass through
 * ParseWatchDef and FormatWatchDef as four fixed-width hex fields and a name.
 */
#include "core/settings/ProjectSettings.h"

#include "core/platform/IniFile.h"
#include "core/platform/ScriptedUi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zepa {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kFixtures = std::string(ZEPA_FIXTURES_DIR) + "settings/";

// Starts from LargeScreenLayout, which differs from the ProjectLayout reading defaults, so tests
// can tell whether a read replaced the layout.
ProjectSettings Defaults()
{
    ProjectSettings settings;
    SetProjectDefaults(settings, LargeScreenLayout());
    return settings;
}

// Reads a project file made of the "ZEPA Project" section and the given lines.
ProjectSettings ReadWith(const std::string& lines)
{
    TempDir dir;
    // The path passed on has no extension; the reader looks for P.ZPP.
    WriteFile(dir.File("P.ZPP"), "[ZEPA Project]\r\nVersion=x\r\n" + lines);
    ProjectSettings settings = Defaults();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning a value.
    EXPECT_EQ(ReadProjectFile(settings, dir.File("P")), ProjectFileResult::Read);
    return settings;
}

TEST(ProjectSettings, DefaultsBeforeReading)
{
    const ProjectSettings s = Defaults();
    EXPECT_EQ(s.ProcType, 2);
    EXPECT_EQ(s.Equipment, EquipmentKind::Demo);
    EXPECT_EQ(s.SetUpXicd, 57441);
    EXPECT_EQ(s.WDGTime, 6);
    EXPECT_EQ(s.FiBrkMsk, 255);
    EXPECT_EQ(s.Frequency, 3276800);
    EXPECT_EQ(s.BrkBlkBeg, 0xFFFF);
    EXPECT_EQ(s.TrcBlkEnd, 0xFFF0);
    EXPECT_EQ(s.EDLastAdr, 32);
    EXPECT_EQ(s.RefreshRate, 2);
    // The leading blank is part of the default option text.
    EXPECT_EQ(s.BuildOptMpAsm, " /X+ /C- /P /Q");
    EXPECT_EQ(s.BldLngLineNum, -1);
    EXPECT_TRUE(s.FlgTrace && s.ScrnCntrSrc && s.ExecStartUpCode && s.ShowHeaderInfo);
    EXPECT_FALSE(s.FlgRun || s.FlgReset || s.ShowSrcCodeGutter);
    EXPECT_EQ(s.MonName[0], "Monitored Value 0");
    EXPECT_EQ(s.MonName[7], "Monitored Value 7");
    EXPECT_EQ(s.Watches[9][31], (WatchEntry{0, 0, 0, 0, "?"}));
    EXPECT_EQ(s.WatchGroup, 0);
    // The global default layout, not the ProjectLayout reading defaults.
    EXPECT_EQ(s.Layout, LargeScreenLayout());
    // 10 is the selector for the Demo equipment.
    EXPECT_EQ(s.MemoryBankSelector, 10);
}

TEST(ProjectSettings, ReadResults)
{
    TempDir dir;
    ProjectSettings settings = Defaults();
    const ProjectSettings before = settings;
    // No file at all gives Missing; the failures below give Bad instead.
    EXPECT_EQ(ReadProjectFile(settings, dir.File("Missing")), ProjectFileResult::Missing);

    WriteFile(dir.File("NoSection.ZPP"), "[Hardware]\r\nEquipment=0x00000002\r\n");
    // A readable file without the ZEPA Project section counts as Bad, not Missing.
    EXPECT_EQ(ReadProjectFile(settings, dir.File("NoSection")), ProjectFileResult::Bad);

    // A directory carrying the file's name also counts as Bad.
    std::filesystem::create_directory(dir.File("Dir.ZPP"));
    EXPECT_EQ(ReadProjectFile(settings, dir.File("Dir")), ProjectFileResult::Bad);

    std::string binary(20000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteFile(dir.File("Binary.ZPP"), binary);
    // Non-text bytes give Bad.
    EXPECT_EQ(ReadProjectFile(settings, dir.File("Binary")), ProjectFileResult::Bad);

    {
        // Lines are added until their total passes IniFile::kMaxFileSize. With the header on top,
        // the file is over the limit even though every line is valid.
        std::ofstream huge(dir.File("Huge.ZPP"), std::ios::binary);
        huge << "[ZEPA Project]\r\nProjectType=1\r\n[Watches]\r\n";
        const std::string line = "WatchDef0000=0000000A,00000000,00000000,0000000D,x\r\n";
        for (uint64_t size = 0; size <= IniFile::kMaxFileSize; size += line.size()) huge << line;
    }
    EXPECT_EQ(ReadProjectFile(settings, dir.File("Huge")), ProjectFileResult::Bad);
    // None of the failed reads above changed any setting.
    EXPECT_EQ(settings, before);

    // The enumerators' integer values are fixed here.
    EXPECT_EQ(static_cast<int>(ProjectFileResult::Read), 0);
    EXPECT_EQ(static_cast<int>(ProjectFileResult::Missing), 1);
    EXPECT_EQ(static_cast<int>(ProjectFileResult::Bad), 2);
}

TEST(ProjectSettings, TruncatedFileKeepsWhatIsThere)
{
    TempDir dir;
    // The file ends in the middle of the ProcType value.
    WriteFile(dir.File("Cut.ZPP"), "[ZEPA Project]\r\nProjectType=1\r\n[Hardware]\r\nEquipment=0x00000006\r\nProcType=0x0000");
    ProjectSettings settings = Defaults();
    ASSERT_EQ(ReadProjectFile(settings, dir.File("Cut")), ProjectFileResult::Read);
    EXPECT_EQ(settings.ProjectType, 1);
    EXPECT_EQ(settings.Equipment, EquipmentKind::VxUsb);
    // Equipment 6 brings selector 11, set by the read itself.
    EXPECT_EQ(settings.MemoryBankSelector, 11);
    EXPECT_EQ(settings.ProcType, 0);  // "0x0000" is a number
    EXPECT_EQ(settings.Frequency, 3276800);
    // Even with no layout section, reading replaces the LargeScreenLayout that Defaults set with
    // the reading defaults.
    EXPECT_EQ(settings.Layout, ProjectLayoutReadingDefaults());
}

TEST(ProjectSettings, RangeChecksAndFieldWidths)
{
    struct IntCase {
        const char* lines;
        int32_t expected;
    };
    // Frequencies are taken from 20000 through 20000000, in decimal or hex (0x3D0900 = 4000000);
    // anything else gives 3276800.
    const IntCase frequencies[] = {
        {"Frequency=19999", 3276800}, {"Frequency=20000", 20000},         {"Frequency=20000000", 20000000},
        {"Frequency=20000001", 3276800}, {"Frequency=0x3D0900", 4000000}, {"Frequency=fast", 3276800},
    };
    for (const IntCase& c : frequencies)
        EXPECT_EQ(ReadWith(std::string("[Hardware]\r\n") + c.lines + "\r\n").Frequency, c.expected) << c.lines;

    // RefreshRate keeps values up to 40, and 41 falls back to 2.
    EXPECT_EQ(ReadWith("[Software]\r\nRefreshRate=41\r\n").RefreshRate, 2);
    EXPECT_EQ(ReadWith("[Software]\r\nRefreshRate=40\r\n").RefreshRate, 40);
    EXPECT_EQ(ReadWith("[Software]\r\nRefreshRate=0x00000100\r\n").RefreshRate, 0);  // modulo 256
    // An unknown equipment value gives Demo.
    EXPECT_EQ(ReadWith("[Hardware]\r\nEquipment=7\r\n").Equipment, EquipmentKind::Demo);
    // The selector follows the equipment: 11 for 4, 10 for 2.
    EXPECT_EQ(ReadWith("[Hardware]\r\nEquipment=0x00000004\r\n").MemoryBankSelector, 11);
    EXPECT_EQ(ReadWith("[Hardware]\r\nEquipment=2\r\n").MemoryBankSelector, 10);
    // 0x106 reads the same as 6: only the low byte counts.
    EXPECT_EQ(ReadWith("[Hardware]\r\nEquipment=0x106\r\n").Equipment, EquipmentKind::VxUsb);
    EXPECT_EQ(ReadWith("[ZEPA Project]\r\nProjectType=2\r\n").ProjectType, 0);
    // Values are cut to their field width rather than rejected: 0x12345 keeps 16 bits, 0x1FF keeps
    // 8, -1 becomes 255 and -2 becomes 0xFFFE.
    EXPECT_EQ(ReadWith("[Hardware]\r\nSignature=0x00012345\r\n").Signature, 0x2345);
    EXPECT_EQ(ReadWith("[Hardware]\r\nFiBrkMsk=0x000001FF\r\n").FiBrkMsk, 0xFF);
    EXPECT_EQ(ReadWith("[Hardware]\r\nProcType=-1\r\n").ProcType, 255);
    EXPECT_EQ(ReadWith("[Software]\r\nBrkBlkBeg=-2\r\n").BrkBlkBeg, 0xFFFE);
    // 100 is cut to 63, and -5 reads as -1.
    EXPECT_EQ(ReadWith("[Software]\r\nBldLngLineNum=100\r\n").BldLngLineNum, 63);
    EXPECT_EQ(ReadWith("[Software]\r\nBldLngLineNum=-5\r\n").BldLngLineNum, -1);
    // WatchGroup accepts 0 through 9, and WatchPos rejects 32 by reading 0.
    EXPECT_EQ(ReadWith("[Watches]\r\nWatchGroup=10\r\n").WatchGroup, 0);
    EXPECT_EQ(ReadWith("[Watches]\r\nWatchGroup=9\r\n").WatchGroup, 9);
    EXPECT_EQ(ReadWith("[Watches]\r\nWatchPos02=32\r\n").WatchPos[2], 0);
}

TEST(ProjectSettings, WatchDefinitions)
{
    // Four 8-digit hex fields separated by commas, then a comma and the name.
    const auto good = ParseWatchDef("0010200A,00000000,0000FFFF,0000000C,counter");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(*good, (WatchEntry{0x0010200A, 0, 0xFFFF, 0x0C, "counter"}));
    EXPECT_EQ(FormatWatchDef(*good), "0010200A,00000000,0000FFFF,0000000C,counter");

    // Names longer than 32 characters are cut to 32.
    EXPECT_EQ(ParseWatchDef("0000000A,00000000,00000000,0000000D,A name of exactly forty characters long!")->Name,
              "A name of exactly forty characte");
    // Lower-case hex digits are accepted; formatting writes upper case.
    EXPECT_EQ(ParseWatchDef("3000000a,00000000,0000ff00,0000020e,x")->Mask, 0xFF00u);

    // Each text breaks the format once: a non-hex digit, no name, no fifth field, a wrong
    // separator, fields shifted by one digit with the total length kept, a sign, a blank, or
    // nothing at all.
    const char* rejected[] = {
        "0000000A,0000000G,00000000,0000000D,bad digit in the second field",
        "0000000A,00000000,00000000,0000000D,",    // 36 characters: no name
        "0000000A,00000000,00000000,0000000D",
        "0000000A;00000000,00000000,0000000D,comma",
        "000000A,000000000,00000000,0000000D,shifted",
        "0000000A,00000000,00000000,0000000D;name",
        "0000000A,-0000001,00000000,0000000D,sign",
        "0000000A, 0000001,00000000,0000000D,blank",
        "",
    };
    for (const char* text : rejected) EXPECT_FALSE(ParseWatchDef(text).has_value()) << text;

    WatchEntry longName{1, 2, 3, 4, std::string(40, 'n')};
    // Formatting also cuts the name to 32 characters.
    EXPECT_EQ(FormatWatchDef(longName), "00000001,00000002,00000003,00000004," + std::string(32, 'n'));
}

TEST(ProjectSettings, HandWrittenFileReadsAsDocumented)
{
    ProjectSettings s = Defaults();
    ASSERT_EQ(ReadProjectFile(s, kFixtures + "Project-handwritten"), ProjectFileResult::Read);
    EXPECT_EQ(s.ProjectType, 1);
    EXPECT_EQ(s.Equipment, EquipmentKind::VxBeta);
    EXPECT_EQ(s.MemoryBankSelector, 11);
    EXPECT_EQ(s.ProcType, 11);
    EXPECT_EQ(s.Signature, 0x1234);
    EXPECT_EQ(s.SetUpProc, 0x3FF1);
    EXPECT_EQ(s.SetUpEquip, 0x81);
    EXPECT_EQ(s.SetUpXicd, 0xE061);
    EXPECT_EQ(s.WDGTime, 3);
    EXPECT_EQ(s.TrigOut, 1);
    EXPECT_EQ(s.BreakEn, 5);
    EXPECT_EQ(s.FiBrkAdr, 0x20);
    EXPECT_EQ(s.FiBrkVal, 0xAA);
    EXPECT_EQ(s.FiBrkMsk, 0x0F);
    EXPECT_EQ(s.Frequency, 4000000);
    EXPECT_TRUE(s.PackageSMD);
    EXPECT_EQ(s.BrkCurPos, 0x10);
    EXPECT_EQ(s.BrkBegLine, 3);
    EXPECT_EQ(s.TrcCurPos, 0x11);
    EXPECT_EQ(s.TrcBlkBeg, 0x100);
    EXPECT_EQ(s.TrcBlkEnd, 0x120);
    EXPECT_EQ(s.TrcBegLine, 4);
    EXPECT_EQ(s.LastEdSymbol, 7);
    EXPECT_EQ(s.EECurPos, 8);
    EXPECT_EQ(s.EDLastAdr, 0x40);
    EXPECT_EQ(s.RefreshRate, 40);
    EXPECT_EQ(s.BuildOptMpAsm, "/X- /C+ /P");  // unquoted, so the blank after "=" is not part of it
    EXPECT_TRUE(s.BldLngToolUse);
    EXPECT_EQ(s.BldLngToolSuite, 2);
    EXPECT_EQ(s.BldLngExecutable, "C:\\HiTech\\bin\\picc.exe");
    EXPECT_EQ(s.BldLngCmdLine, "-16F84A Blink.c");
    EXPECT_EQ(s.BldLngCtrlFile, "blink.cmd");
    EXPECT_TRUE(s.BldLngCtrlFileUse);
    EXPECT_EQ(s.BldLngLineNum, 2);
    EXPECT_EQ(s.BldLngLines[0], "line zero");
    EXPECT_EQ(s.BldLngLines[1], "");
    EXPECT_EQ(s.BldLngLines[2], "line two");
    EXPECT_EQ(s.BldLngLines[3], "");  // beyond BldLngLineNum
    EXPECT_TRUE(s.FlgRun && s.FlgReset && s.ShowSrcCodeGutter);
    EXPECT_FALSE(s.FlgTrace || s.ScrnCntrSrc || s.ShowCodeBrkWin || s.ShowSrcInPrgMem || s.ShowUndefSrcCode ||
                 s.RunBuildAuto || s.CheckCodTime || s.ExecStartUpCode || s.ShowHeaderInfo);
    EXPECT_EQ(s.MonName[0], "Motor speed");
    // A name missing from the file keeps its default.
    EXPECT_EQ(s.MonName[1], "Monitored Value 1");
    EXPECT_EQ(s.MonName[3], "ADC");

    EXPECT_EQ(s.WatchGroup, 3);
    EXPECT_EQ(s.WatchPos[0], 5);
    EXPECT_EQ(s.WatchPos[1], 0);
    EXPECT_EQ(s.WatchPos[3], 31);
    EXPECT_EQ(s.Watches[0][0], (WatchEntry{0x0010200A, 0, 0xFFFF, 0x0C, "counter"}));
    EXPECT_EQ(s.Watches[0][1].Name, "A name of exactly forty characte");
    EXPECT_EQ(s.Watches[0][1].Address, 3u);
    for (int slot : {2, 3, 4, 5}) EXPECT_EQ(s.Watches[0][slot], WatchEntry{}) << slot;
    EXPECT_EQ(s.Watches[3][31], (WatchEntry{0x3000000A, 0, 0xFF00, 0x20E, "lower case hex"}));
    // Groups past 3 hold no definitions.
    for (int g = 4; g < kWatchGroups; ++g)
        for (const WatchEntry& e : s.Watches[g]) EXPECT_TRUE(e.IsEmpty());

    // Built from the ProjectLayout reading defaults, with the few keys the file sets applied on
    // top.
    WindowLayout layout = ProjectLayoutReadingDefaults();
    layout[LayoutWindow::Main] = WindowPlacement{1, 2, 3, 4, 1};
    layout[LayoutWindow::Srce].State = -1;
    layout[LayoutWindow::Stpw].Left = 9;
    EXPECT_EQ(s.Layout, layout);
}

// Values near the ends of the 32-bit range overflowed in the window geometry once the layout was applied;
// one such value anywhere puts the whole default arrangement in place.
TEST(ProjectSettings, LayoutOutOfRangeFallsBackToTheDefaultLayout)
{
    struct Case {
        const char* line;
        bool kept;
    };
    // Left and Top are kept from -32768 through 32767; a negative Width or Height, or one above
    // 32767, rejects the layout. State values are never rejected.
    const Case cases[] = {
        {"MainLeft=-2147483648", false}, {"MainWidth=2147483647", false}, {"BldrHeight=-1", false},
        {"SrceTop=32768", false},        {"ChipLeft=-32769", false},      {"TracWidth=0x7FFFFFFF", false},
        {"MainLeft=-32768", true},       {"MainWidth=32767", true},       {"StpwTop=-5", true},
        {"MainState=-2147483648", true},  // states other than -1 and 2 show the window normally
    };
    for (const Case& c : cases) {
        // MainTop=7 is the marker: it survives only when the rest of the layout was accepted.
        const ProjectSettings s = ReadWith(std::string("[ProjectLayout]\r\nMainTop=7\r\n") + c.line + "\r\n");
        if (c.kept) {
            EXPECT_EQ(s.Layout[LayoutWindow::Main].Top, 7) << c.line;
        } else {
            EXPECT_EQ(s.Layout, ProjectLayoutReadingDefaults()) << c.line;
        }
    }
}

// Settings with every field away from its default.
ProjectSettings Unusual()
{
    ProjectSettings s = Defaults();
    s.ProjectType = 1;
    s.Equipment = EquipmentKind::XicdVxBeta;
    s.ProcType = 47;
    s.SetUpProc = 0x3FFF;
    // Fields are set to the edges of their widths, e.g. 0xFFFF, 0xFE, 20000000 and 0x7F, so any
    // narrowing on the way through shows.
    s.SetUpEquip = 0x8001;
    s.SetUpXicd = 0x1234;
    s.WDGTime = 0xFE;
    s.TrigOut = 0xFFFF;
    s.BreakEn = 0x0102;
    s.FiBrkAdr = 0x1FF;
    s.FiBrkVal = 0x5A;
    s.FiBrkMsk = 0;
    s.Frequency = 20000000;
    s.PackageSMD = true;
    s.BrkCurPos = 1;
    s.BrkBlkBeg = 2;
    s.BrkBlkEnd = 3;
    s.BrkBegLine = 4;
    s.TrcCurPos = 5;
    s.TrcBlkBeg = 6;
    s.TrcBlkEnd = 7;
    s.TrcBegLine = 8;
    s.LastEdSymbol = 9;
    s.EECurPos = 0x7F;
    s.EDLastAdr = 0xFFFF;
    s.RefreshRate = 0;
    s.BuildOptMpAsm = " /X- /C+ /Q";
    s.BldLngToolUse = true;
    // A negative tool-suite value must survive the round trip.
    s.BldLngToolSuite = -3;
    s.BldLngExecutable = "/opt/sdcc/bin/sdcc";
    s.BldLngCmdLine = "-mpic14 -p16f84a \"main file.c\"";
    s.BldLngCtrlFile = "ctl.txt";
    s.BldLngCtrlFileUse = true;
    s.BldLngLineNum = 63;
    // Lines with leading and trailing blanks and an "=" inside, plus one empty line, check that
    // line text is kept exactly; BldLngLineNum 63 makes all of them count.
    for (int i = 0; i < kBldLngLinesMax; ++i) s.BldLngLines[i] = i == 5 ? "" : "  line " + std::to_string(i) + " = x ";
    s.FlgRun = s.FlgReset = s.ShowSrcCodeGutter = true;
    s.FlgTrace = s.ScrnCntrSrc = s.ShowCodeBrkWin = s.ShowSrcInPrgMem = s.ShowUndefSrcCode = s.RunBuildAuto =
        s.CheckCodTime = s.ExecStartUpCode = s.ShowHeaderInfo = false;
    // Names carry a byte above 0x7F.
    for (int i = 0; i < kMonitoredNames; ++i) s.MonName[i] = "M\xE9\x72" + std::to_string(i * 11);
    s.WatchGroup = 9;
    for (int i = 0; i < kWatchGroups; ++i) s.WatchPos[i] = 31 - i;
    // Every (1+g)-th slot is filled, e.g. 0, 3, 6, ... in group 2, leaving gaps. Names contain a
    // comma, which round-trips because the name starts after the fixed-width fields.
    for (int g = 0; g < kWatchGroups; ++g)
        for (int e = 0; e < kWatchesPerGroup; e += 1 + g)
            s.Watches[g][e] = WatchEntry{0xF0000000u | static_cast<uint32_t>(g << 8 | e), 0xFFFFFFFFu,
                                         static_cast<uint32_t>(e), 0x3FF, "w" + std::to_string(g) + "," + std::to_string(e)};
    // A name exactly at the 32-character limit.
    s.Watches[1][2].Name = std::string(32, 'Z');
    return s;
}

// A live layout with a maximised, a minimised and a closed window, and a window other than 0 in
// front, to show what saving keeps.
WindowLayout LiveLayout()
{
    auto values = SmallScreenLayout().ToValues();
    for (int i = 0; i < kLayoutValueCount; ++i) values[i] += 100 + i;
    WindowLayout layout = WindowLayout::FromValues(values);
    layout[LayoutWindow::Main].State = 2;   // maximised
    layout[LayoutWindow::Prog].State = 3;   // minimised
    layout[LayoutWindow::Data].State = -1;  // closed
    layout.InFront = 1;
    return layout;
}

TEST(ProjectSettings, EveryKeyRoundTrips)
{
    TempDir dir;
    ScriptedUi ui;
    // The clock value decides the signature a save stamps.
    FakeClock clock(0x12345678);
    ProjectSettings s = Unusual();
    // The write stamps the signature and stores the captured layout in s, which is why the
    // read-back copy can equal s.
    ASSERT_TRUE(WriteProjectFile(s, dir.File("Round"), LiveLayout(), DebugFileRecord{}, clock, ui));

    ProjectSettings read = Defaults();
    ASSERT_EQ(ReadProjectFile(read, dir.File("Round")), ProjectFileResult::Read);
    EXPECT_EQ(read, s);
    // The selector is derived from the equipment kind, 10 for XicdVxBeta.
    EXPECT_EQ(read.MemoryBankSelector, 10);

    // Writing what was read gives the same file.
    const std::string first = ReadFile(dir.File("Round.ZPP"));
    // Rewriting with the stored layout as the live one gives the same bytes, so a save reproduces
    // its own output when the clock is unchanged.
    ASSERT_TRUE(WriteProjectFile(read, dir.File("Round"), read.Layout, DebugFileRecord{}, clock, ui));
    EXPECT_EQ(ReadFile(dir.File("Round.ZPP")), first);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(ProjectSettings, SavingStampsSignatureAndCapturesLayout)
{
    TempDir dir;
    ScriptedUi ui;
    FakeClock clock(0x12345678);
    ProjectSettings s = Defaults();
    s.Equipment = EquipmentKind::VxAlpha;
    ASSERT_TRUE(WriteProjectFile(s, dir.File("P"), LiveLayout(), DebugFileRecord{}, clock, ui));
    EXPECT_EQ(s.Signature, 0x8D15);  // 0x12345678 >> 10, low 16 bits

    // Saving sets InFront to 0, turns maximised and minimised windows into normal ones, keeps
    // closed windows closed and keeps sizes.
    EXPECT_EQ(s.Layout.InFront, 0);
    EXPECT_EQ(s.Layout[LayoutWindow::Main].State, 1);
    EXPECT_EQ(s.Layout[LayoutWindow::Prog].State, 1);
    EXPECT_EQ(s.Layout[LayoutWindow::Data].State, -1);
    EXPECT_EQ(s.Layout[LayoutWindow::Main].Width, LiveLayout()[LayoutWindow::Main].Width);

    // XicdTk equipment stamps 0 whatever the clock says.
    s.Equipment = EquipmentKind::XicdTk;
    ASSERT_TRUE(WriteProjectFile(s, dir.File("P"), LiveLayout(), DebugFileRecord{}, clock, ui));
    EXPECT_EQ(s.Signature, 0);
    ProjectSettings read = Defaults();
    ASSERT_EQ(ReadProjectFile(read, dir.File("P")), ProjectFileResult::Read);
    EXPECT_EQ(read.Signature, 0);

    // 0xFFFFFFFF >> 10 = 0x3FFFFF, whose low 16 bits are 0xFFFF; 1023 >> 10 is already 0.
    EXPECT_EQ(ProjectSignature(0xFFFFFFFF, EquipmentKind::VxUsb), 0xFFFF);
    EXPECT_EQ(ProjectSignature(1023, EquipmentKind::Demo), 0);
    EXPECT_EQ(ProjectSignature(0x12345678, EquipmentKind::XicdTk), 0);
}

TEST(ProjectSettings, WrittenFileHasTheDocumentedText)
{
    TempDir dir;
    ScriptedUi ui;
    FakeClock clock(0x12345678);
    ProjectSettings s;
    SetProjectDefaults(s, SmallScreenLayout());
    s.BldLngLineNum = 1;
    s.BldLngLines[0] = "first line";
    s.BldLngLines[1] = "second line";
    s.BldLngLines[2] = "not written";
    s.Watches[0][0] = WatchEntry{0x0010200A, 0, 0xFFFF, 0x0C, "counter"};
    s.Watches[9][31] = WatchEntry{0x1100100A, 2, 0, 3, "STATUS"};
    // The first field is 0 while the others are set, to show such a slot is treated as empty and
    // left out.
    s.Watches[4][4] = WatchEntry{0, 1, 2, 3, "empty slot, not written"};

    DebugFileRecord files;
    files.TimeCOD = 0x38DB6DAF;
    files.Sources[0] = SourceFileStamp{"Example.ASM", 0x38DB6D00};
    // Slot 1 stays unset between two set sources; -1 is the stamp written for the include file.
    files.Sources[2] = SourceFileStamp{"/usr/include/p16f84a.inc", -1};

    WindowLayout live = LargeScreenLayout();
    live[LayoutWindow::Main].State = 2;
    const std::string path = dir.File("Example");
    ASSERT_TRUE(WriteProjectFile(s, path, live, files, clock, ui));

    std::string expected = ReadFile(kFixtures + "Project-written.ZPP");
    // "@PATH@" is 6 characters; the written file records the project's own path there.
    expected.replace(expected.find("@PATH@"), 6, path);
    EXPECT_EQ(ReadFile(path + ".ZPP"), expected);
}

TEST(ProjectSettings, WritingKeepsUnrelatedSectionsAndDropsStaleKeys)
{
    TempDir dir;
    ScriptedUi ui;
    FakeClock clock;
    const std::string path = dir.File("P");
    // The old file has an obsolete key and a stale watch in sections the writer owns, and a
    // section of its own for user notes.
    WriteFile(path + ".ZPP",
              "[ZEPA Project]\r\nVersion=old\r\n\r\n[Hardware]\r\nObsoleteKey=1\r\n\r\n"
              "[User Notes]\r\nRemember=check the crystal\r\n\r\n"
              "[Watches]\r\nWatchDef0105=0000000A,00000000,00000000,0000000D,stale\r\n");
    ProjectSettings s = Defaults();
    ASSERT_TRUE(WriteProjectFile(s, path, s.Layout, DebugFileRecord{}, clock, ui));

    IniFile ini;
    ASSERT_EQ(ini.Load(path + ".ZPP"), IniLoadResult::Ok);
    // The foreign section keeps its place at the front, and the owned sections are laid down again
    // after it in a fixed order.
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"User Notes", "ZEPA Project", "Hardware", "Software",
                                                            "Files", "Watches", "ProjectLayout"}));
    EXPECT_EQ(ini.ReadString("User Notes", "Remember", ""), "check the crystal");
    EXPECT_FALSE(ini.Find("Hardware", "ObsoleteKey").has_value());
    EXPECT_FALSE(ini.Find("Watches", "WatchDef0105").has_value());
    EXPECT_EQ(ini.ReadString("ZEPA Project", "Version", ""), "ZEPA v.1.50 (2008-06-27)");
    // The Project key holds the full file name, extension included.
    EXPECT_EQ(ini.ReadString("ZEPA Project", "Project", ""), path + ".ZPP");
    // An empty debug-file record writes TimeCOD as 0xFFFFFFFF.
    EXPECT_EQ(ini.ReadString("Files", "TimeCOD", ""), "0xFFFFFFFF");
}

TEST(ProjectSettings, EmptyPathWritesNothing)
{
    ScriptedUi ui;
    FakeClock clock(0x12345678);
    ProjectSettings s = Defaults();
    const ProjectSettings before = s;
    // An empty path counts as success and changes nothing: no signature is stamped and the live
    // layout is not captured.
    EXPECT_TRUE(WriteProjectFile(s, "", LiveLayout(), DebugFileRecord{}, clock, ui));
    EXPECT_EQ(s, before);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(ProjectSettings, WriteErrorIsShownAndReturned)
{
    TempDir dir;
    ScriptedUi ui;
    FakeClock clock;
    ProjectSettings s = Defaults();
    const std::string path = dir.File("missing-dir/Blink");
    EXPECT_FALSE(WriteProjectFile(s, path, s.Layout, DebugFileRecord{}, clock, ui));
    const std::string text = "ERROR: Cannot save Project Setup file:\r" + path +
                             "\r\rCheck, if the project directory allows for disk write access.";
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{text});
    EXPECT_EQ(ProjectFileWriteErrorText(path), text);
    // A failed save does not create the missing directory.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing-dir")));
}

}  // namespace
}  // namespace zepa
