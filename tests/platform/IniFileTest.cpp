/*
 * Exercises IniFile and its number helpers. Parse or Load fills a document, Find and the Read
 * calls query it, and the Write and Erase calls edit its lines in place. Text renders the
 * document, and Save puts that text on disk through a temporary file and a rename. Lookups ignore
 * case and take the first matching section and key. A failed Load clears the previous contents.
 */
#include "core/platform/IniFile.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zepa {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(ParseIniInt, DecimalAndHexForms)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Hex takes up to 32 bits and wraps into int32, so 0xFFFFFFFF gives -1 and 0x80000000 gives
    // INT32_MIN. Decimal must fit int32, so 2147483648 fails. Leading zeros stay decimal, so 007
    // is 7. Outer whitespace is allowed but inner spaces are not, and any trailing junk rejects
    // the whole text.
    const Case cases[] = {
        {"956", 956},
        {"0x3BC", 956},
        {"0X3bc", 956},
        {"0x000003BC", 956},
        {"  12\t", 12},
        {"+5", 5},
        {"-1", -1},
        {"0xFFFFFFFF", -1},
        {"0x80000000", INT32_MIN},
        {"-0x10", -16},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"007", 7},
        {"2147483648", std::nullopt},
        {"0x100000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x1G", std::nullopt},
        {"1 2", std::nullopt},
        {"$3BC", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIniInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormatIniHex, EightUpperCaseDigits)
{
    // Values are zero-padded to eight upper-case digits; for example, 0x278 becomes "0x00000278".
    EXPECT_EQ(FormatIniHex(0x278), "0x00000278");
    EXPECT_EQ(FormatIniHex(0xE061), "0x0000E061");
    EXPECT_EQ(FormatIniHex(0xFFFFFFFF), "0xFFFFFFFF");
}

TEST(IniFileLookup, SectionsAndKeysIgnoreCaseAndFirstMatchWins)
{
    IniFile ini;
    // The text holds two headers that differ only in case, repeated keys, a key with spaces, and
    // quoted and empty values. Unquoted values are trimmed; quoted ones keep their inner spaces.
    ini.Parse("[Hardware]\r\nProcType=0x02\r\nproctype=7\r\n  Spaced Key  =  some value \t\r\n"
              "[hardware]\r\nOnlyInSecond=1\r\n[Other]\r\nQuoted=\" padded \"\r\nSingle='x'\r\nEmpty=\r\n");
    EXPECT_TRUE(ini.HasSection("HARDWARE"));
    // ProcType=0x02 comes before proctype=7 in the same section, so the first match gives 2.
    EXPECT_EQ(ini.ReadInt("hardware", "PROCTYPE", -1), 2);
    EXPECT_EQ(ini.ReadString("Hardware", "spaced key", "-"), "some value");
    // The lookup stops at the first section named "hardware", so keys under the later [hardware]
    // header are never reached.
    EXPECT_FALSE(ini.Find("Hardware", "OnlyInSecond").has_value());
    EXPECT_EQ(ini.ReadString("other", "quoted", "-"), " padded ");
    EXPECT_EQ(ini.ReadString("Other", "Single", "-"), "x");
    EXPECT_EQ(ini.ReadString("Other", "Empty", "-"), "");
    EXPECT_EQ(ini.ReadString("Other", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "Quoted", "dflt"), "dflt");
}

TEST(IniFileLookup, UnreadableNumbersAndBooleansTakeTheDefault)
{
    IniFile ini;
    // A and B cannot be read as numbers, so ReadInt returns its default. C is read as hex (16) and
    // D as decimal (-3).
    ini.Parse("[S]\nA=abc\nB=\nC=0x10\nD=-3\nE=0\nF=2\n");
    EXPECT_EQ(ini.ReadInt("S", "A", 42), 42);
    EXPECT_EQ(ini.ReadInt("S", "B", 42), 42);
    EXPECT_EQ(ini.ReadInt("S", "C", 42), 16);
    EXPECT_EQ(ini.ReadInt("S", "D", 42), -3);
    EXPECT_EQ(ini.ReadInt("S", "Z", 42), 42);
    // ReadBool gives the default for unreadable text, false for 0 and true for any other number,
    // including 2 and -3.
    EXPECT_TRUE(ini.ReadBool("S", "A", true));
    EXPECT_FALSE(ini.ReadBool("S", "E", true));
    EXPECT_TRUE(ini.ReadBool("S", "F", false));
    EXPECT_TRUE(ini.ReadBool("S", "D", false));
}

TEST(IniFileLookup, LinesOutsideKeysAreNotKeys)
{
    IniFile ini;
    // Lines before the first header, lines starting with ';', lines without '=' and lines with an
    // empty key are not keys. "[Broken" without "]" still opens a section.
    ini.Parse("Before=1\n; comment=1\n[S]\n;Commented=5\nNoEquals\n=nokey\nReal=2\n[Broken\nK=3\n");
    EXPECT_FALSE(ini.Find("", "Before").has_value());
    EXPECT_FALSE(ini.Find("S", ";Commented").has_value());
    EXPECT_FALSE(ini.Find("S", "Commented").has_value());
    EXPECT_EQ(ini.KeyNames("S"), std::vector<std::string>{"Real"});
    EXPECT_EQ(ini.ReadInt("Broken", "K", 0), 3);  // a header without "]" still opens its section
}

TEST(IniFileWrite, ChangesOneLineAndKeepsEverythingElseInPlace)
{
    IniFile ini;
    // The text starts with a comment and puts blank lines after each section, and key b is written
    // as "b = 2".
    ini.Parse("; settings of a user\r\n[First]\r\nA=1\r\n; about B\r\nb = 2\r\n\r\n[Second]\r\nC=3\r\n\r\n");
    // The existing line becomes "b=20": the spaces around "=" go, but the key's original spelling
    // "b" stays.
    ini.WriteString("FIRST", "B", "20");      // existing key: same place, its own spelling kept
    ini.WriteInt("first", "New", -7);         // new key: end of its section, before the blank line
    // The section is missing, so it is appended at the end of the file and the value is written in
    // eight-digit hex.
    ini.WriteHex("Third", "H", 0x278);        // new section: end of the file
    // WriteBool(true) writes "1", placed after C and before Second's trailing blank line.
    ini.WriteBool("Second", "Flag", true);
    EXPECT_EQ(ini.Text(),
              "; settings of a user\r\n[First]\r\nA=1\r\n; about B\r\nb=20\r\nNew=-7\r\n\r\n"
              "[Second]\r\nC=3\r\nFlag=1\r\n\r\n[Third]\r\nH=0x00000278\r\n");
    // Section names keep the spelling they have in the text, in file order.
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST(IniFileWrite, NewFileIsWrittenWithCrLfAndBlankLinesBetweenSections)
{
    IniFile ini;
    // In a new document, L goes to the end of A, before the blank line that separates A from B.
    ini.WriteString("A", "K", "v");
    ini.WriteString("B", "K", "w");
    ini.WriteString("A", "L", "x");
    EXPECT_EQ(ini.Text(), "[A]\r\nK=v\r\nL=x\r\n\r\n[B]\r\nK=w\r\n");
}

TEST(IniFileWrite, CommentInFrontOfTheNextSectionStaysThere)
{
    IniFile ini;
    // A new key goes right after the section's last key line. Comments and blank lines that follow
    // it stay in place, whether they lead into the next section or close the file.
    ini.Parse("[A]\r\nK=v\r\n; about B\r\n; more\r\n\r\n[B]\r\nL=w\r\n; only a note\r\n");
    ini.WriteString("A", "New", "1");
    ini.WriteString("B", "Next", "2");
    EXPECT_EQ(ini.Text(), "[A]\r\nK=v\r\nNew=1\r\n; about B\r\n; more\r\n\r\n[B]\r\nL=w\r\nNext=2\r\n; only a note\r\n");
}

TEST(IniFileWrite, FileWithLfLineEndsKeepsThem)
{
    IniFile ini;
    // The file's LF endings are reused, and the missing final line end is added before the new
    // key.
    ini.Parse("[A]\nK=v");
    ini.WriteString("A", "L", "x");
    EXPECT_EQ(ini.Text(), "[A]\nK=v\nL=x\n");
}

TEST(IniFileWrite, ValuesReadBackExactly)
{
    // Values with edge spaces, quotes, '=' and ';', as well as an empty value, must survive Text
    // followed by Parse unchanged.
    const std::string values[] = {" /X+ /C- /P /Q", "trailing ", "\"quoted\"", "'single'", "a=b;c", "", "\"", "x\"y\""};
    IniFile ini;
    for (std::size_t i = 0; i < std::size(values); ++i) ini.WriteString("S", "K" + std::to_string(i), values[i]);
    IniFile reread;
    reread.Parse(ini.Text());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reread.ReadString("S", "K" + std::to_string(i), "-"), values[i]) << values[i];
    // A value with a leading space is written inside double quotes, so the reader does not trim
    // it.
    EXPECT_NE(ini.Text().find("K0=\" /X+ /C- /P /Q\"\r\n"), std::string::npos);
}

TEST(IniFileWrite, LineBreaksInAValueCannotAddKeys)
{
    IniFile ini;
    // Each CR and each LF becomes a space, so "\r\n" gives two spaces and "\n" gives one. The
    // value therefore stays on one line.
    ini.WriteString("S", "K", "one\r\nInjected=1\n[Other]");
    IniFile reread;
    reread.Parse(ini.Text());
    EXPECT_FALSE(reread.Find("S", "Injected").has_value());
    EXPECT_FALSE(reread.HasSection("Other"));
    EXPECT_EQ(reread.ReadString("S", "K", ""), "one  Injected=1 [Other]");
}

TEST(IniFileErase, SectionGoesWithAllItsLinesAndRewritingIsStable)
{
    IniFile ini;
    // Both [Drop] and [drop] match "DROP". Each goes with its keys, comments and trailing blank
    // line, and [Tail] follows [Keep] after a single blank line.
    ini.Parse("[Keep]\r\nA=1\r\n\r\n[Drop]\r\nB=2\r\n; note\r\n\r\n[drop]\r\nC=3\r\n\r\n[Tail]\r\nD=4\r\n");
    ini.EraseSection("DROP");
    ini.EraseSection("Absent");
    EXPECT_EQ(ini.Text(), "[Keep]\r\nA=1\r\n\r\n[Tail]\r\nD=4\r\n");

    // Erase and write again, as saving a project does: the text must not grow.
    for (int round = 0; round < 3; ++round) {
        ini.EraseSection("Tail");
        ini.WriteString("Tail", "D", "4");
        ini.WriteString("Tail", "E", "5");
    }
    EXPECT_EQ(ini.Text(), "[Keep]\r\nA=1\r\n\r\n[Tail]\r\nD=4\r\nE=5\r\n");

    // EraseKey matches section and key without regard to case, and removes only the key line; the
    // section stays.
    ini.EraseKey("keep", "a");
    EXPECT_FALSE(ini.Find("Keep", "A").has_value());
    EXPECT_TRUE(ini.HasSection("Keep"));
}

TEST(IniFileLoad, MissingDirectoryAndOrdinaryFiles)
{
    TempDir dir;
    IniFile ini;
    // An absent file and an absent parent directory both report Missing, while a directory is
    // Unreadable.
    EXPECT_EQ(ini.Load(dir.File("none.ini")), IniLoadResult::Missing);
    EXPECT_EQ(ini.Load(dir.File("none/deeper.ini")), IniLoadResult::Missing);
    EXPECT_EQ(ini.Load(dir.Path()), IniLoadResult::Unreadable);

    WriteFile(dir.File("a.ini"), "[A]\r\nK=1\r\n");
    ASSERT_EQ(ini.Load(dir.File("a.ini")), IniLoadResult::Ok);
    EXPECT_EQ(ini.ReadInt("A", "K", 0), 1);
    // A failed load leaves no trace of the previous document.
    EXPECT_EQ(ini.Load(dir.File("none.ini")), IniLoadResult::Missing);
    EXPECT_FALSE(ini.HasSection("A"));
}

TEST(IniFileLoad, BrokenFilesNeverCrash)
{
    TempDir dir;
    IniFile ini;

    std::string binary;
    // 70000 bytes of arbitrary content must still load as Ok and render through Text.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919 + i / 13) & 0xFF);
    WriteFile(dir.File("binary.ini"), binary);
    EXPECT_EQ(ini.Load(dir.File("binary.ini")), IniLoadResult::Ok);
    (void)ini.Text();

    // The last line, "Hal", has no '=', so it is no key, and ReadInt returns the default 9.
    WriteFile(dir.File("truncated.ini"), "[Sec]\r\nFull=1\r\nHal");
    ASSERT_EQ(ini.Load(dir.File("truncated.ini")), IniLoadResult::Ok);
    EXPECT_EQ(ini.ReadInt("Sec", "Full", 0), 1);
    EXPECT_EQ(ini.ReadInt("Sec", "Hal", 9), 9);

    // The explicit length of 17 keeps the two NUL bytes, which a C string would cut off.
    WriteFile(dir.File("nul.ini"), std::string("[S]\r\nK=1\0\0\r\nL=2\r\n", 17));
    ASSERT_EQ(ini.Load(dir.File("nul.ini")), IniLoadResult::Ok);
    EXPECT_EQ(ini.ReadInt("S", "K", 7), 7);  // "1\0\0" is no number
    EXPECT_EQ(ini.ReadInt("S", "L", 0), 2);

    {
        std::ofstream huge(dir.File("huge.ini"), std::ios::binary);
        huge << "[S]\r\nK=1\r\n";
        const std::string block(1 << 20, 'x');
        // Whole 1 MiB blocks are written while the count is at most kMaxFileSize, so the file ends
        // up over the limit.
        for (uint64_t written = 0; written <= IniFile::kMaxFileSize; written += block.size()) huge << block;
    }
    EXPECT_EQ(ini.Load(dir.File("huge.ini")), IniLoadResult::TooLarge);
    // The S section from the earlier nul.ini load is gone, so a TooLarge result also clears the
    // document.
    EXPECT_FALSE(ini.HasSection("S"));
}

TEST(IniFileSave, WritesTheTextAndLeavesNoTemporaryFiles)
{
    TempDir dir;
    IniFile ini;
    ini.WriteString("A", "K", "v");
    const std::string path = dir.File("out.ini");
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(ReadFile(path), "[A]\r\nK=v\r\n");
    ini.WriteString("A", "K", "w");
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(ReadFile(path), "[A]\r\nK=w\r\n");

    // Only out.ini may remain, which shows that each Save removed or renamed its temporary file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(IniFileSave, KeepsPermissionsAndWritesThroughLinks)
{
    TempDir dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("link.ini");
    WriteFile(real, "[A]\r\nK=1\r\n");
    // Mode 0640 differs from the usual defaults, so a replacement file that kept the default mode
    // would fail the check below.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, link);

    IniFile ini;
    ASSERT_EQ(ini.Load(link), IniLoadResult::Ok);
    ini.WriteString("A", "K", "2");
    // The write goes to the file the link points at: the link stays a link, and the target gets
    // the new text and keeps mode 0640.
    ASSERT_TRUE(ini.Save(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "[A]\r\nK=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniFileSave, FailureIsReportedAndLeavesNothingBehind)
{
    TempDir dir;
    IniFile ini;
    ini.WriteString("A", "K", "v");
    // A missing directory and an empty path both make Save return false.
    EXPECT_FALSE(ini.Save(dir.File("no-such-dir/out.ini")));
    EXPECT_FALSE(ini.Save(""));

    // The target is a directory that holds a file: the rename must fail, and the temporary goes.
    const std::string target = dir.File("occupied");
    std::filesystem::create_directory(target);
    WriteFile(target + "/inside", "keep");
    EXPECT_FALSE(ini.Save(target));
    EXPECT_EQ(ReadFile(target + "/inside"), "keep");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // Only the occupied directory remains, holding its untouched file.
    EXPECT_EQ(entries, 1);
}

// A file its owner made read-only is left alone, as the profile functions of the original platform do,
// even for root, whom the file system would let rename over it.
TEST(IniFileSave, ReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    const std::string path = dir.File("locked.ini");
    WriteFile(path, "[A]\r\nK=1\r\n");
    // The owner's write bit is removed, which is the case Save refuses.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    IniFile ini;
    ASSERT_EQ(ini.Load(path), IniLoadResult::Ok);
    ini.WriteString("A", "K", "2");
    EXPECT_FALSE(ini.Save(path));
    EXPECT_EQ(ReadFile(path), "[A]\r\nK=1\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // The refused Save changed neither the content nor the mode, and left no temporary file.
    EXPECT_EQ(entries, 1);

    // Given its write permission back, the same file is saved as usual.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(ini.Save(path));
    EXPECT_EQ(ReadFile(path), "[A]\r\nK=2\r\n");
}

TEST(IniFileLoad, FifoAndDeviceAreRefusedWithoutBlocking)
{
    TempDir dir;
    const std::string fifo = dir.File("pipe.ini");
    // A plain blocking open of a FIFO with no writer would wait indefinitely, so this test
    // finishes only if Load refuses it without waiting. /dev/zero would otherwise never reach end
    // of file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    IniFile ini;
    EXPECT_EQ(ini.Load(fifo), IniLoadResult::Unreadable);
    EXPECT_EQ(ini.Load("/dev/zero"), IniLoadResult::Unreadable);
}

}  // namespace
}  // namespace zepa
