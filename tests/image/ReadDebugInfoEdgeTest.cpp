// ReadDebugInfo on hand-made debug files: the result codes, the 12-character symbol table and its
// markers, local variables and the ".SYL" listing, memory maps, line records and source text limits.

#include "CodBuilder.h"
#include "ImageTestSupport.h"
#include "ReadSession.h"

#include "core/image/CodFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace zepa::test {
namespace {

// An unprogrammed 14-bit word: all fourteen bits set.
constexpr uint16_t kBlank14 = 0x3FFF;

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not scanned again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class HandMadeCod : public ::testing::Test {
protected:
    // Each call writes the builder's bytes as prog.cod and reads them through the same session, so
    // a test may read several builders in turn.
    CodResult Read(const CodBuilder& cod)
    {
        cod.Write(dir_.Path() + "prog.cod");
        return session_.Read();
    }
    ReadSession& S() { return session_; }

    TempDir dir_;
    // Declared after dir_, so the directory already exists when the session is built from its
    // path.
    ReadSession session_{dir_.Path(), "prog"};
};

// ---- result codes --------------------------------------------------------------------------------------

struct ResultCase {
    const char* label;
    // Called only when writeFile is true.
    std::function<std::string()> file;  // the bytes of prog.COD
    bool writeFile;                     // false: there is no debug file
    CodResult expected;
};

std::string Truncated(const CodBuilder& cod, std::size_t size) { return cod.Bytes().substr(0, size); }

// Only the default builder reads as it is. Each other case changes one directory range, the
// processor name or the file size.
const ResultCase kResultCases[] = {
    {"FileMissing", [] { return std::string(); }, false, CodResult::FileMissing},
    {"ShorterThanOneBlock", [] { return Truncated(CodBuilder(), 511); }, true, CodResult::FileTooShort},
    {"EmptyFile", [] { return std::string(); }, true, CodResult::FileTooShort},
    {"SixHundredBytesNamingBlock2",
     [] {
         CodBuilder cod;
         // The directory names block 2 for code entry 0.
         cod.Put16(0, Cod::kCodeIndex, 2);
         std::string bytes = cod.Bytes();
         // 600 bytes hold the first block and part of the next, so the named block cannot be read
         // whole.
         bytes.resize(600, '\0');
         return bytes;
     },
     true, CodResult::BlockUnreadable},
    {"LastBlockCutShort",
     [] {
         CodBuilder cod;
         cod.AddNames({});
         cod.AddLines({{0, 0x80, 1, 0}});
         // Dropping the last byte leaves the final line block short.
         return Truncated(cod, cod.Bytes().size() - 1);
     },
     true, CodResult::BlockUnreadable},
    {"SymbolTableBeyondTheFile",
     [] {
         CodBuilder cod;
         // Blocks 7 to 9 lie past the end of a file that has only its directory.
         cod.SetDirectoryRange(Cod::kSymbolsFirst, 7, 9);
         return cod.Bytes();
     },
     true, CodResult::BlockUnreadable},
    {"NameTableReversed",
     [] {
         CodBuilder cod;
         cod.AddNames({"prog.asm"});
         cod.AddBlock();
         // The first block lies after the last one.
         cod.SetDirectoryRange(Cod::kNamesFirst, 2, 1);
         return cod.Bytes();
     },
     true, CodResult::NameTableNotOneBlock},
    {"NameTableOfTwoBlocksReads",
     [] {
         CodBuilder cod;
         cod.AddNames({});
         cod.AddBlock();
         // Names spread over two blocks are still accepted.
         cod.SetDirectoryRange(Cod::kNamesFirst, 1, 2);
         return cod.Bytes();
     },
     true, CodResult::Read},
    {"NameTableBeyondTheFile",
     [] {
         CodBuilder cod;
         cod.AddNames({"prog.asm"});
         // The range reaches past the blocks the builder wrote.
         cod.SetDirectoryRange(Cod::kNamesFirst, 1, 4);
         return cod.Bytes();
     },
     true, CodResult::BlockUnreadable},
    {"LineTableReversed",
     [] {
         CodBuilder cod;
         cod.AddNames({});
         cod.AddBlock();
         cod.AddBlock();
         // The line range runs from block 3 back to block 2.
         cod.SetDirectoryRange(Cod::kLinesFirst, 3, 2);
         return cod.Bytes();
     },
     true, CodResult::LineTableReversed},
    {"UnknownProcessor", [] { return CodBuilder("16f999").Bytes(); }, true, CodResult::UnknownProcessor},
    {"PlaceholderIsNoProcessor", [] { return CodBuilder("---").Bytes(); }, true, CodResult::UnknownProcessor},
    {"ProcessorWithPrefixIsNotMatched", [] { return CodBuilder("pic16f84a").Bytes(); }, true,
     CodResult::UnknownProcessor},
    {"MinimalFileReads", [] { return CodBuilder().Bytes(); }, true, CodResult::Read},
};

class ResultCodes : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultCodes, AreReported)
{
    TempDir dir;
    // With writeFile false nothing is created, which gives FileMissing. An empty file instead
    // gives FileTooShort.
    if (GetParam().writeFile)
        WriteFile(dir.Path() + "prog.COD", GetParam().file());
    ReadSession s(dir.Path(), "prog");
    EXPECT_EQ(s.Read(), GetParam().expected);
    // Every read starts with the same three console lines.
    ASSERT_GE(s.console.Lines().size(), 3u);
    EXPECT_EQ(s.console.Lines()[0], "");
    EXPECT_EQ(s.console.Lines()[1], "Reading debugging information from file:");
    EXPECT_EQ(s.console.Lines()[2], " -> " + dir.Path() + "prog.COD");
    EXPECT_TRUE(s.ui.Messages().empty());  // the caller speaks about failures
}

// Each case is named by its label, so the labels must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cod, ResultCodes, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HandMadeCod, UnknownProcessorLeavesTheProjectProcessorAlone)
{
    // Zero stands for no project processor. It must survive a debug file whose processor is
    // unknown.
    S().procType = 0;
    ASSERT_EQ(Read(CodBuilder("16f999")), CodResult::UnknownProcessor);
    EXPECT_EQ(S().procType, 0);
    EXPECT_EQ(S().info->codProcType, 0);
    // The directory text is printed even though the processor check fails.
    EXPECT_TRUE(S().ConsoleHas("Built by: hand"));
}

TEST_F(HandMadeCod, DirectoryTellsToolAndBuildTime)
{
    ASSERT_EQ(Read(CodBuilder()), CodResult::Read);
    // These texts and processor index 2 come from the builder's default directory.
    EXPECT_TRUE(S().ConsoleHas("Built by: hand"));
    EXPECT_TRUE(S().ConsoleHas("Built at: 01Jan24 9:05"));
    EXPECT_EQ(S().info->buildDate, "01Jan24");
    EXPECT_EQ(S().info->codProcType, 2);
}

// ---- program words, EEPROM, sequential block reading ---------------------------------------------------

TEST_F(HandMadeCod, CodeBlocksInAnyOrderOfTheFileAreFound)
{
    CodBuilder cod;
    // AddCode(n, w) places 256 words at word address n * 256, so entries 0, 1, 3 and 4 start at
    // 0x000, 0x100, 0x300 and 0x400.
    std::vector<uint16_t> w0(256), w1(256), w3(256);
    for (int i = 0; i < 256; ++i) {
        w0[i] = static_cast<uint16_t>(0x1000 + i);
        w1[i] = static_cast<uint16_t>(0x2000 + i);
        w3[i] = static_cast<uint16_t>(0x3000 + i);
    }
    cod.AddCode(3, w3);  // block 1
    cod.AddCode(1, w1);  // block 2
    cod.AddCode(0, w0);  // block 3: entry 0 comes first in the reading, so the reader must go back
    cod.AddEeprom({0x11, 0x22});
    cod.AddCode(4, w0);  // entry 4 lies beyond the 1K program memory of the 16F84A
    ASSERT_EQ(Read(cod), CodResult::Read);
    const auto& words = S().image->words;
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(words[i], 0x1000 + i);
        ASSERT_EQ(words[256 + i], 0x2000 + i);
        ASSERT_EQ(words[512 + i], kBlank14);  // no code block for entry 2
        ASSERT_EQ(words[768 + i], 0x3000 + i);
        ASSERT_EQ(words[1024 + i], kBlank14);
    }
    // Without a memory map every EEPROM byte of the block is taken, low bytes only.
    EXPECT_EQ(S().image->eeprom[0], 0x11);
    EXPECT_EQ(S().image->eeprom[1], 0x22);
    // Bytes the block leaves at zero are taken as zero up to the last of the 64.
    EXPECT_EQ(S().image->eeprom[63], 0x00);
    EXPECT_EQ(S().image->eeprom[64], 0xFF);  // beyond the processor's 64 bytes
}

TEST_F(HandMadeCod, MemoryMapMarksUsedWordsAndBlanksTheRest)
{
    CodBuilder cod;
    std::vector<uint16_t> w0(256, 0x0123), w3(256, 0x0456);
    cod.AddCode(0, w0);
    cod.AddCode(3, w3);
    cod.AddEeprom({1, 2, 3, 4});
    // Map entries are byte ranges that halve to word ranges. 0x0004..0x0009 covers words 2..4, and
    // 0x07FC..0x0803 covers 0x3FE..0x401, of which 0x3FE and 0x3FF remain. 0x4202..0x4205 halves
    // to 0x2101..0x2102, which are EEPROM bytes 1 and 2.
    cod.AddMemoryMap({
        {0x0004, 0x0009},  // words 2..4
        {0x0000, 0x0000},  // an empty entry, not address 0
        {0x0020, 0x0010},  // reversed: skipped
        {0x0800, 0x0803},  // beyond the 1K program memory: skipped
        {0x07FC, 0x0803},  // reaches beyond it: cut at the last address
        {0x4202, 0x4205},  // EEPROM bytes 1 and 2
    });
    ASSERT_EQ(Read(cod), CodResult::Read);
    std::vector<int> used;
    for (int a = 0; a < kProgramWords; ++a)
        if (S().image->HasAttribute(a, AddressAttribute::Used))
            used.push_back(a);
    EXPECT_EQ(used, (std::vector<int>{2, 3, 4, 0x3FE, 0x3FF}));
    // Word 0 has data in its code block but no map range covers it, so it reads blank.
    EXPECT_EQ(S().image->words[0], kBlank14);
    EXPECT_EQ(S().image->words[2], 0x0123);
    EXPECT_EQ(S().image->words[0x3FD], kBlank14);
    EXPECT_EQ(S().image->words[0x3FE], 0x0456);
    EXPECT_EQ(S().image->eeprom[0], 0xFF);  // defined by nothing: erased
    EXPECT_EQ(S().image->eeprom[1], 2);
    EXPECT_EQ(S().image->eeprom[2], 3);
    // The block's fourth byte is dropped because no map entry covers it.
    EXPECT_EQ(S().image->eeprom[3], 0xFF);
}

TEST_F(HandMadeCod, WithoutASingleBlockMemoryMapEveryAddressIsUsed)
{
    CodBuilder cod;
    cod.AddCode(0, std::vector<uint16_t>(256, 0x0001));
    cod.AddBlock();
    cod.AddBlock();
    // A map range of two blocks is not taken as a map, so the whole program memory counts as used.
    cod.SetDirectoryRange(Cod::kMapFirst, 2, 3);
    ASSERT_EQ(Read(cod), CodResult::Read);
    for (int a = 0; a <= 0x3FF; ++a)
        ASSERT_TRUE(S().image->HasAttribute(a, AddressAttribute::Used)) << a;
    // 0x400 is the first address past the 1K program memory.
    EXPECT_FALSE(S().image->HasAttribute(0x400, AddressAttribute::Used));
    EXPECT_EQ(S().image->words[5], 0x0001);
    EXPECT_EQ(S().image->words[0x300], kBlank14);  // no code block there
}

// ---- symbols -------------------------------------------------------------------------------------------

TEST_F(HandMadeCod, ShortSymbolTableGivesLabelsMarkersAndDataSymbols)
{
    CodBuilder cod;
    // Type 46 gives code labels, types 47, 139 and 2 give data symbols, and type 9 is ignored.
    cod.AddSymbols({
        {"start", 46, 0x000},
        {"loop   ", 46, 0x003},       // padded name: trailing blanks go
        {"BreakHere_1", 46, 0x005},   // marks, is no label
        {"breakonce", 46, 0x008},     // any case: a break-on marker
        {"BREAKOFF", 46, 0x00A},
        {"TraceOff2", 46, 0x010},
        {"traceon", 46, 0x020},
        {"toohigh", 46, 0x400},       // beyond the program: neither label nor data
        {"", 46, 0x007},              // no name, no label
        {"cnt", 47, 0x20},
        {"__hidden", 47, 0x21},
        {"ext", 139, 0x1234},
        {"blk", 2, 0x05},             // a CBLOCK name as gpasm types it
        {"other", 9, 0x06},           // a type the reader does not list
        {"twelve_chars", 46, 0x030},
    });
    ASSERT_EQ(Read(cod), CodResult::Read);
    const auto& info = *S().info;
    EXPECT_EQ(info.addressLabels[0x000], "start");
    EXPECT_EQ(info.addressLabels[0x003], "loop");
    EXPECT_EQ(info.addressLabels[0x005], "0x0005");
    EXPECT_EQ(info.addressLabels[0x007], "0x0007");
    EXPECT_EQ(info.addressLabels[0x008], "0x0008");
    EXPECT_EQ(info.addressLabels[0x030], "twelve_chars");
    EXPECT_EQ(info.addressLabels[0x400], "0x0400");
    // Table order is kept. "__hidden" is dropped for its double-underscore prefix.
    ASSERT_EQ(info.dataSymbols.size(), 3u);
    EXPECT_EQ(info.dataSymbols[0].name, "cnt");
    EXPECT_EQ(info.dataSymbols[0].value, 0x20);
    EXPECT_EQ(info.dataSymbols[1].name, "ext");
    EXPECT_EQ(info.dataSymbols[1].value, 0x1234);
    EXPECT_EQ(info.dataSymbols[2].name, "blk");
    EXPECT_EQ(info.dataSymbols[2].value, 0x05);

    std::vector<int> breaks, untraced;
    for (int a = 0; a < kProgramWords; ++a) {
        if (S().image->HasAttribute(a, AddressAttribute::Break))
            breaks.push_back(a);
        if (a <= 0x3FF && !S().image->HasAttribute(a, AddressAttribute::Trace))
            untraced.push_back(a);
    }
    // BreakHere_1 marks only 0x005. breakonce at 0x008 starts a range that BREAKOFF at 0x00A ends,
    // which adds 0x008 and 0x009.
    EXPECT_EQ(breaks, (std::vector<int>{0x005, 0x008, 0x009}));
    // TraceOff2 at 0x010 up to traceon at 0x020 leaves 0x010..0x01F untraced, which is 16
    // addresses.
    ASSERT_EQ(untraced.size(), 16u);
    EXPECT_EQ(untraced.front(), 0x010);
    EXPECT_EQ(untraced.back(), 0x01F);
}

TEST_F(HandMadeCod, DataSymbolsStopAt2048)
{
    std::vector<CodBuilder::Symbol> symbols;
    // 2100 symbols, 52 more than the limit.
    for (int i = 0; i < 2100; ++i)
        symbols.push_back({"c" + std::to_string(i), 47, static_cast<uint16_t>(i)});
    CodBuilder cod;
    cod.AddSymbols(symbols);
    ASSERT_EQ(Read(cod), CodResult::Read);
    ASSERT_EQ(S().info->dataSymbols.size(), 2048u);
    EXPECT_EQ(S().info->dataSymbols.back().name, "c2047");
}

TEST_F(HandMadeCod, LocalVariablesAreListedIntoTheSylFile)
{
    using R = CodBuilder::LocalRecord;
    CodBuilder cod;
    // A scope record's byte range applies to the variables after it. Halving 0x20..0x3F gives
    // words 0x10..0x1F.
    cod.AddLocals({
        R{false, {"glob", 47, 1}, {}},
        R{true, {}, {0x20, 0x3F}},
        R{false, {"counter", 2, 0x0C}, {}},
        R{false, {"averylongname1", 9, 0x0D}, {}},
        R{true, {}, {0x100, 0x1FF}},
        R{false, {"p", 108, 0x20}, {}},
        R{false, {"odd", 200, 0xABCD}, {}},
        R{false, {"", 2, 0x99}, {}},  // no name: skipped
        R{false, {"twelve_chars", 0, 0}, {}},
    });
    ASSERT_EQ(Read(cod), CodResult::Read);
    // Of nine records, the two scopes and the unnamed variable are not listed, which leaves six.
    ASSERT_EQ(S().info->localVariables.size(), 6u);
    EXPECT_EQ(S().info->localVariables[2].scopeFirst, 0x10);
    EXPECT_EQ(S().info->localVariables[2].scopeLast, 0x1F);

    // The fixture's placeholder stands for the project path without extension.
    const std::string expected = Replace(ReadFile(std::string(ZEPA_FIXTURES_DIR) + "image/locals.SYL"), "@PROJECT@",
                                         dir_.Path() + "prog");
    EXPECT_EQ(ReadFile(dir_.Path() + "prog.SYL"), expected);
}

TEST_F(HandMadeCod, NoLocalVariablesNoSylFile)
{
    ASSERT_EQ(Read(CodBuilder()), CodResult::Read);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "prog.SYL"));
}

// ---- source names, text and line records ---------------------------------------------------------------

TEST_F(HandMadeCod, NoSourceNameTableMeansNoSources)
{
    CodBuilder cod;
    // A line record with no name table has no source to point at.
    cod.AddLines({{0, 0x80, 1, 0}});
    ASSERT_EQ(Read(cod), CodResult::Read);
    for (const auto& f : S().info->sourceFiles)
        EXPECT_TRUE(f.IsEmpty());
    // lineStart[kSourceFiles] holds the total line count.
    EXPECT_EQ(S().info->lineStart[kSourceFiles], 0);
    EXPECT_EQ(S().info->LineOfAddress(0), -1);
    EXPECT_TRUE(S().ui.Messages().empty());
}

TEST_F(HandMadeCod, SourceTextIsExpandedAndCut)
{
    const std::string longLine(100, 'z');
    // The input covers CRLF, tabs at column 0 and at column 8, a line longer than 80, a tab that
    // pushes the next character past column 80, an empty line and a last line without a newline.
    dir_.Write("prog.asm", "a\tb\r\n\t\tx\n12345678\tY\n" + longLine + "\n" + std::string(78, 'q') + "\tT\n\nend");
    dir_.Write("empty.inc", "");
    dir_.Write("two.inc", "one\ntwo\n");
    CodBuilder cod;
    cod.AddNames({"prog.asm", "empty.inc", "", "two.inc"});
    ASSERT_EQ(Read(cod), CodResult::Read);
    const auto& info = *S().info;
    const std::vector<std::string> expected = {
        "a       b", "                x", "12345678        Y", std::string(80, 'z'), std::string(78, 'q') + "  ", "",
        "end", "one", "two"};
    EXPECT_EQ(info.sourceLines, expected);
    // The running start of each of the eight entries, plus the total. prog.asm has 7 lines,
    // empty.inc and the nameless entry have none, and two.inc has 2.
    EXPECT_EQ(info.lineStart, (std::array<int32_t, 9>{0, 7, 7, 7, 9, 9, 9, 9, 9}));
    EXPECT_EQ(info.LineCount(1), 0);
    EXPECT_EQ(info.LineCount(3), 2);
    EXPECT_EQ(info.sourceFiles[2].displayPath, "");
    EXPECT_EQ(info.sourceFiles[2].fileTime, 0);
    EXPECT_EQ(info.sourceFiles[0].displayPath, dir_.Path() + "prog.asm");
}

TEST_F(HandMadeCod, EntryZeroIsShownUnderTheProjectName)
{
    dir_.Write("main.src", "x\n");
    CodBuilder cod;
    // The main file is given by an absolute path inside the project directory, and the library
    // does not exist.
    cod.AddNames({dir_.Path() + "main.src", "/elsewhere/lib.inc"});
    ASSERT_EQ(Read(cod), CodResult::Read);
    EXPECT_EQ(S().info->sourceFiles[0].name, "main.src");
    // Entry 0 is shown under the project name with the source's own extension.
    EXPECT_EQ(S().info->sourceFiles[0].displayPath, dir_.Path() + "prog.src");
    EXPECT_EQ(S().info->sourceFiles[1].name, "/elsewhere/lib.inc");
    EXPECT_EQ(S().info->sourceFiles[1].displayPath, "/elsewhere/lib.inc");
    EXPECT_EQ(S().Warnings(),
              std::vector<std::string>{"Cannot find this source file (specified in COD):\r\n --> /elsewhere/lib.inc"});
}

TEST_F(HandMadeCod, LineRecordsFillTheAddressMap)
{
    dir_.Write("prog.asm", "l1\nl2\nl3\nl4\nl5\n");
    dir_.Write("two.inc", "t1\nt2\nt3\n");
    // Fields are file number, flags, 1-based line and address. Map values pack file << 16 | (line
    // - 1), so {0x81, 0x80, 2, 1} maps address 1 to 0x10001.
    std::vector<CodBuilder::LineRecord> records = {
        {0, 0x80, 1, 0},
        {0, 0x90, 2, 1},      // not a code line
        {0x81, 0x80, 2, 1},   // file number in the low 7 bits: file 1
        {9, 0x80, 1, 2},      // no such file entry
        {0, 0x80, 0, 3},      // lines count from 1
        {0, 0x80, 3, 0x400},  // beyond the program
        {0, 0x80, 4, 5},
        {0, 0x80, 5, 5},      // a later record wins
        {0, 0x80, 2, 6},
        {0, 0x80, 2, 7},      // a later address wins the line
        {1, 0x80, 7, 8},      // past the end of two.inc
    };
    // Non-code fillers bring the block to one short of its 85 records.
    while (records.size() < Cod::kLinesPerBlock - 1)
        records.push_back({0, 0x90, 1, 0});
    records.push_back({0, 0x80, 3, 9});   // the 85th record of the block counts
    records.push_back({1, 0x80, 1, 10});  // and the next block goes on
    CodBuilder cod;
    cod.AddNames({"prog.asm", "two.inc"});
    cod.AddLines(records);
    ASSERT_EQ(Read(cod), CodResult::Read);
    const auto& info = *S().info;

    std::map<int, uint32_t> mapped;
    for (int a = 0; a < kProgramWords; ++a)
        if (info.lineMap[a] != kNoLine)
            mapped[a] = info.lineMap[a];
    const std::map<int, uint32_t> expected = {
        {0, 0x00000}, {1, 0x10001}, {5, 0x00004}, {6, 0x00001}, {7, 0x00001}, {8, 0x10006}, {9, 0x00002},
        {10, 0x10000}};
    EXPECT_EQ(mapped, expected);

    std::vector<int32_t> lineToAddress(9, kNoAddress);
    lineToAddress[0] = 0;
    lineToAddress[1] = 7;
    lineToAddress[2] = 9;
    lineToAddress[4] = 5;
    lineToAddress[5] = 10;
    lineToAddress[6] = 1;
    EXPECT_EQ(info.lineToAddress, lineToAddress);
    // Address 8 points past two.inc's three lines, so there is no text to show.
    EXPECT_EQ(info.LineOfAddress(8), -1);
    EXPECT_EQ(info.LineText(info.LineOfAddress(1)), "t2");
    EXPECT_EQ(info.AddressOfLine(info.GlobalLine(0, 1)), 7);
}

TEST_F(HandMadeCod, SourceTextStopsAt65000Lines)
{
    std::string big;
    // 64990 lines of prog.asm leave room for only 10 of two.inc's 20 lines below 65000.
    for (int i = 0; i < 64990; ++i)
        big += "l\n";
    dir_.Write("prog.asm", big);
    std::string twenty = "t\nu\n" + std::string(36, 'x') + "\n";
    for (int i = 0; i < 17; ++i)
        twenty += "v\n";
    dir_.Write("two.inc", twenty);
    CodBuilder cod;
    cod.AddNames({"prog.asm", "two.inc"});
    cod.AddLines({{1, 0x80, 15, 0}, {1, 0x80, 5, 1}});
    ASSERT_EQ(Read(cod), CodResult::Read);
    const auto& info = *S().info;
    EXPECT_EQ(info.sourceLines.size(), 65000u);
    EXPECT_EQ(info.lineStart[1], 64990);
    // The total still counts all of two.inc: 64990 + 20.
    EXPECT_EQ(info.lineStart[kSourceFiles], 65010);
    EXPECT_EQ(info.LineCount(1), 10);
    EXPECT_EQ(info.LineText(64992), std::string(36, 'x'));
    EXPECT_EQ(info.LineText(65005), "");
    EXPECT_EQ(info.LineOfAddress(0), -1);      // its line was not kept
    EXPECT_EQ(info.LineOfAddress(1), 64994);
    EXPECT_EQ(info.AddressOfLine(64994), 1);
    // One entry per kept line, plus one.
    EXPECT_EQ(info.lineToAddress.size(), 65001u);
}

// A source named /dev/zero once had the reader allocate until the machine killed it, and a FIFO blocked
// it in open for good. Both are refused at once and named in a warning; the other sources are read.
TEST_F(HandMadeCod, SpecialSourceFilesAreNamedAndNotRead)
{
    dir_.Write("prog.asm", "one\ntwo\n");
    const std::string fifo = dir_.Path() + "pipe.inc";
    // A FIFO would block an open for reading, and a directory is not a regular file either.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir_.Path() + "folder.inc");
    CodBuilder cod;
    cod.AddNames({"prog.asm", "/dev/zero", "pipe.inc", "folder.inc"});
    ASSERT_EQ(Read(cod), CodResult::Read);
    EXPECT_EQ(S().info->sourceLines, (std::vector<std::string>{"one", "two"}));
    const std::string head = "Cannot read this source file (specified in COD):\r\n --> ";
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir_.Path() + "folder.inc"}) {
        const std::string text = head + "Not a regular file: " + path;
        const auto warnings = S().Warnings();
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), text), warnings.end()) << path;
    }
}

TEST_F(HandMadeCod, DebugFileThatIsAFifoOrDirectoryIsReportedNotMissing)
{
    for (const bool fifo : {true, false}) {
        TempDir dir;
        const std::string path = dir.Path() + "prog.COD";
        if (fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path);
        ReadSession session(dir.Path(), "prog");
        // Both kinds give the same result, and the console names the path.
        EXPECT_EQ(session.Read(), CodResult::BlockUnreadable) << fifo;
        EXPECT_TRUE(session.ConsoleHas(" -> Not a regular file: " + path)) << fifo;
    }
}

}  // namespace
}  // namespace zepa::test
