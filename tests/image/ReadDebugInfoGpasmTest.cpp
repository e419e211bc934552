// ReadDebugInfo on debug files written by gpasm, checked against what the assembler itself says about
// its output: the HEX file for program words and EEPROM, `gpvc -l` for the line map, `gpvc -s` for the
// symbols, and the source files (expanded by coreutils) for the text.

#include "ImageTestSupport.h"
#include "ReadSession.h"

#include "core/image/ImageTexts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <sys/time.h>

namespace zepa::test {
namespace {

// One source of a case: a path relative to the project directory, and its text.
struct SourceFileText {
    const char* name;
    const char* text;
};

struct AsmCase {
    const char* label;
    const char* processor;  // as gpasm and the processor table spell it
    std::vector<SourceFileText> files;  // the first is the main file "prog.asm"
};

// The program has EQU constants, including a double-underscore one and one longer than 12
// characters. It also has a CBLOCK, includes from the directory and a subdirectory, break and
// trace markers, a comment past column 80, code at 0x1000 beyond the 16F84A's 1K, and EEPROM data
// at 0x2100.
const char* const kMain877 =
    "\tlist\tp=16f877\n"
    "\terrorlevel -302\n"
    "\t__config 0x3F72\n"
    "cnt\tequ\t0x20\n"
    "__hidden equ\t0x21\n"
    "flags\tequ\t0x22\n"
    "averyveryverylongname equ 0x23\n"
    "\tcblock\t0x30\n"
    "\tblk1, blk2\n"
    "\tendc\n"
    "\torg\t0\n"
    "start:\tclrf\tcnt\n"
    "\tgoto\tmain\n"
    "\torg\t4\n"
    "isr:\tretfie\n"
    "main:\tcall\tsub1\n"
    "\tcall\tdeep1\n"
    "\tgoto\tmain\n"
    "#include \"sub.inc\"\n"
    "#include \"lib/util.inc\"\n"
    "\torg\t0x10\n"
    "TraceOff_x:\n"
    "\tnop\n"
    "\torg\t0x20\n"
    "TraceOn_x:\n"
    "\tnop\n"
    "\torg\t0x30\n"
    "BREAKONCE:\n"
    "\tnop\n\tnop\n\tnop\n\tnop\n"
    "BreakOff_x:\n"
    "\tnop\n"
    "\torg\t0x40\n"
    "BreakHere_1:\n"
    "\tnop\n"
    "\torg\t0x300\n"
    "far:\tmovlw\t0x12\t; a comment that runs on well past the eightieth column of the source view, to be cut\n"
    "\treturn\n"
    "\torg\t0x1000\n"
    "highpage:\tnop\n"
    "\torg\t0x2100\n"
    "\tde\t1,2,3,\"AB\"\n"
    "\tend\n";

// Each case is assembled by gpasm in its own directory and read back, over processors with
// different program sizes.
const AsmCase kCases[] = {
    {"PIC16F877", "16F877",
     {{"prog.asm", kMain877},
      {"sub.inc", "sub1:\tmovlw\t5\n\tmovwf\tcnt\n\treturn\n"},
      {"lib/util.inc", "deep1:\tincf\tflags,f\n\treturn\n"}}},
    {"PIC16F84A", "16F84A",
     {{"prog.asm",
       "\tlist\tp=16f84a\n\t__config 0x3FF1\n\torg\t0\n\tgoto\tinit\n\torg\t4\n\tretfie\n"
       "init:\tclrf\t5\n\tcall\twait\n\tgoto\tinit\n#include \"wait.inc\"\n\torg\t0x2100\n\tde\t\"Hi\",0\n\tend\n"},
      {"wait.inc", "wait:\tdecfsz\t0x0C,f\n\tgoto\twait\n\treturn\n"}}},
    {"PIC12C508A", "12C508A",
     {{"prog.asm",
       "\tlist\tp=12c508a\n\t__config 0x0FEA\n\torg\t0\nstart:\tmovwf\t6\n\tclrf\t7\nloop:\tgoto\tloop\n"
       "\torg\t0x100\nfar:\tretlw\t0\n#include \"tbl.inc\"\n\tend\n"},
      {"tbl.inc", "table:\tretlw\t1\n\tretlw\t2\n"}}},
    {"PIC10F200", "10F200",
     {{"prog.asm",
       "\tlist\tp=10f200\n\t__config 0x0FFB\n\torg\t0\n\tmovwf\t5\nmain:\tgoto\tmain\n\torg\t0x80\n"
       "tbl:\tretlw\t1\n\tretlw\t2\n\tend\n"}}},
    {"PIC16F628", "16F628",
     {{"prog.asm",
       "\tlist\tp=16f628\n\t__config 0x3F10\n\torg\t0\n\tgoto\tgo\ngo:\tclrf\t6\n\tgoto\tgo\n\torg\t0x7F0\n"
       "top:\treturn\n\torg\t0x2100\n\tde\t0x55,0xAA\n\tend\n"}}},
    {"PIC12F675", "12F675",
     {{"prog.asm",
       "\tlist\tp=12f675\n\t__config 0x31C4\n\torg\t0\n\tgoto\tgo\n\torg\t4\n\tretfie\ngo:\tclrf\t5\n\tgoto\tgo\n"
       "\torg\t0x2100\n\tde\t7,8,9\n\tend\n"}}},
};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsMarkerName(const std::string& name)
{
    // The prefix test ignores case. "BREAKON" also covers names such as BREAKONCE.
    const std::string u = Upper(name);
    for (const char* prefix : {"BREAKHERE", "BREAKOFF", "TRACEOFF", "BREAKON", "TRACEON"})
        if (u.rfind(prefix, 0) == 0)
            return true;
    return false;
}

class AssembledProgram : public ::testing::TestWithParam<AsmCase> {
protected:
    void SetUp() override
    {
        for (const auto& f : GetParam().files)
            dir_.Write(f.name, f.text);
        std::string output;
        // A failed assembly stops the test before its body and attaches gpasm's output.
        ASSERT_TRUE(Assemble(dir_.Path(), GetParam().processor, "prog.asm", &output)) << output;
    }

    TempDir dir_;
};

TEST_P(AssembledProgram, MatchesTheAssemblersOwnView)
{
    const AsmCase& c = GetParam();
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    EXPECT_TRUE(s.Warnings().empty());

    const int index = FindProcessor(c.processor);
    EXPECT_EQ(s.info->codProcType, index);
    // A fresh session has no project processor, so it takes the debug file's.
    EXPECT_EQ(s.procType, index);  // the project had none and takes the debug file's
    const int top = s.processor.programTop;
    ASSERT_GT(top, 0);
    // An unused word reads as the processor's word mask.
    const uint16_t blank = s.processor.wordMask;

    // Program words and used flags against the HEX file; everything else blank.
    const auto hex = ReadHexWords(dir_.Path() + "prog.hex");
    // The HEX file decides both the value and the used flag. Addresses found in it are used, and
    // all others must be blank.
    for (int a = 0; a <= top; ++a) {
        const auto it = hex.find(a);
        const bool used = it != hex.end();
        EXPECT_EQ(s.image->words[a], used ? it->second : blank) << "address " << a;
        EXPECT_EQ(s.image->HasAttribute(a, AddressAttribute::Used), used) << "address " << a;
    }
    // Nothing above programTop may be set, whatever the program holds.
    for (int a = top + 1; a < kProgramWords; ++a)
        ASSERT_EQ(s.image->words[a], blank) << "address " << a;

    // EEPROM bytes from the HEX words at 0x2100.
    const int eepromSize = s.processor.eepromTop ? s.processor.eepromTop + 1 : 0;
    for (int e = 0; e < eepromSize; ++e) {
        const auto it = hex.find(0x2100 + e);
        // Each EEPROM byte is the low byte of its HEX word. Bytes missing from the HEX file read
        // 0xFF.
        EXPECT_EQ(s.image->eeprom[e], it == hex.end() ? 0xFF : (it->second & 0xFF)) << "EEPROM " << e;
    }

    // Address-to-line map against gpvc's line records.
    const GpvcListing listing = GpvcListingOf(dir_.Path() + "prog.cod");
    ASSERT_EQ(listing.files.size(), c.files.size());
    std::array<uint32_t, kProgramWords> expectedMap;
    expectedMap.fill(kNoLine);
    for (const GpvcLine& l : listing.lines) {
        // Only code records (flags 0x80) inside program memory count. When an address has several
        // records, the last one listed wins, as in the reader's map.
        if (l.flags != 0x80 || l.address > static_cast<uint32_t>(top))
            continue;
        const auto file = std::find(listing.files.begin(), listing.files.end(), l.file) - listing.files.begin();
        expectedMap[l.address] = static_cast<uint32_t>(file) << 16 | static_cast<uint32_t>(l.sourceLine - 1);
    }
    for (int a = 0; a < kProgramWords; ++a)
        ASSERT_EQ(s.info->lineMap[a], expectedMap[a]) << "address " << a;

    // Source names and text: every file the assembler read, as coreutils expands it.
    for (std::size_t f = 0; f < c.files.size(); ++f) {
        EXPECT_EQ(s.info->sourceFiles[f].name, c.files[f].name);
        // Entry 0 is shown under the project name, which here is prog.asm as well.
        EXPECT_EQ(s.info->sourceFiles[f].displayPath, dir_.Path() + (f == 0 ? "prog.asm" : c.files[f].name));
        EXPECT_GT(s.info->sourceFiles[f].fileTime, 0);
        const auto lines = ExpandedLines(dir_.Path() + c.files[f].name);
        ASSERT_EQ(s.info->LineCount(static_cast<int>(f)), static_cast<int>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(s.info->LineText(s.info->GlobalLine(static_cast<int>(f), static_cast<int>(i))), lines[i]);
    }
    for (std::size_t f = c.files.size(); f < kSourceFiles; ++f)
        EXPECT_TRUE(s.info->sourceFiles[f].IsEmpty());

    // Line-to-address map: the highest address of each line.
    std::vector<int32_t> expectedAddress(s.info->sourceLines.size() + 1, kNoAddress);
    // Addresses go in ascending order, so a line with several addresses ends with the highest.
    for (int a = 0; a <= top; ++a) {
        if (expectedMap[a] != kNoLine)
            expectedAddress[s.info->lineStart[expectedMap[a] >> 16] + (expectedMap[a] & 0xFFFF)] = a;
    }
    EXPECT_EQ(s.info->lineToAddress, expectedAddress);

    // Labels and data symbols against the symbol table; gpasm writes only the long table, whose names
    // are kept whole.
    std::array<std::string, kProgramWords> expectedLabels;
    for (int a = 0; a < kProgramWords; ++a)
        expectedLabels[a] = AddressName(a);
    std::vector<std::pair<std::string, uint16_t>> expectedData;
    for (const GpvcSymbol& sym : GpvcSymbolsOf(dir_.Path() + "prog.cod")) {
        // Marker labels set requests instead of naming an address. Labels above programTop are
        // left out.
        if (sym.type == "address" && sym.value <= static_cast<uint32_t>(top) && !IsMarkerName(sym.name))
            expectedLabels[sym.value] = sym.name;
        // CBLOCK names come as c_short from gpasm: variables like the EQU constants.
        if ((sym.type == "constant" || sym.type == "c_short") && sym.name.rfind("__", 0) != 0)
            expectedData.emplace_back(sym.name, static_cast<uint16_t>(sym.value));
    }
    for (int a = 0; a < kProgramWords; ++a)
        ASSERT_EQ(s.info->addressLabels[a], expectedLabels[a]) << "address " << a;
    ASSERT_EQ(s.info->dataSymbols.size(), expectedData.size());
    for (std::size_t i = 0; i < expectedData.size(); ++i) {
        EXPECT_EQ(s.info->dataSymbols[i].name, expectedData[i].first);
        EXPECT_EQ(s.info->dataSymbols[i].value, expectedData[i].second);
    }

    // Console: where it read from and who built it.
    EXPECT_TRUE(s.ConsoleHas(ImageText::kArrow + dir_.Path() + "prog.cod"));
    EXPECT_TRUE(s.ConsoleHas("Built by: gpasm"));
    bool builtAt = false;
    for (const auto& l : s.console.Lines())
        builtAt |= std::regex_match(l, std::regex(R"(Built at: \d\d[A-Z][a-z][a-z]\d\d \d{1,2}:\d\d)"));
    EXPECT_TRUE(builtAt);
}

INSTANTIATE_TEST_SUITE_P(Processors, AssembledProgram, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The 16F877 program of the table, for the cases that look at particular parts of it.
class Program877 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same files as the first table case.
        for (const auto& f : kCases[0].files)
            dir_.Write(f.name, f.text);
        std::string output;
        ASSERT_TRUE(Assemble(dir_.Path(), "16f877", "prog.asm", &output)) << output;
    }
    TempDir dir_;
};

TEST_F(Program877, MarkerLabelsSetBreakAndTraceRequestsAndAreNoLabels)
{
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    auto breaks = [&](int a) { return s.image->HasAttribute(a, AddressAttribute::Break); };
    auto traced = [&](int a) { return s.image->HasAttribute(a, AddressAttribute::Trace); };

    EXPECT_TRUE(breaks(0x40));  // BreakHere_1
    EXPECT_EQ(s.info->addressLabels[0x40], "0x0040");
    for (int a = 0x30; a <= 0x33; ++a)  // BREAKONCE is a break-on marker, BreakOff_x ends the range
        EXPECT_TRUE(breaks(a)) << a;
    EXPECT_FALSE(breaks(0x34));
    EXPECT_FALSE(breaks(0x2F));
    EXPECT_EQ(s.info->addressLabels[0x30], "0x0030");
    int breakCount = 0;
    for (int a = 0; a < kProgramWords; ++a)
        breakCount += breaks(a);
    // 0x30..0x33 come from the range, plus 0x40 from BreakHere_1.
    EXPECT_EQ(breakCount, 5);

    EXPECT_TRUE(traced(0x0F));
    for (int a = 0x10; a <= 0x1F; ++a)
        EXPECT_FALSE(traced(a)) << a;
    EXPECT_TRUE(traced(0x20));
    // Tracing stays on everywhere outside the TraceOff/TraceOn range, up to 0x1FFF.
    EXPECT_TRUE(traced(0x1FFF));

    EXPECT_EQ(s.info->addressLabels[0x300], "far");
    for (const auto& d : s.info->dataSymbols)
        EXPECT_NE(d.name.substr(0, 2), "__");
    ASSERT_GE(s.info->dataSymbols.size(), 3u);
    EXPECT_EQ(s.info->dataSymbols[0].name, "averyveryverylongname");  // whole, from the long table
}

TEST_F(Program877, InCircuitDebuggerGetsNoRequestsButItsCode)
{
    ReadSession s(dir_.Path(), "prog");
    // With this equipment kind, the debugger's code is merged into the image and no break or trace
    // requests are set.
    s.context.equipment = EquipmentKind::XicdTk;
    ASSERT_EQ(s.Read(), CodResult::Read);
    for (int a = 0; a < kProgramWords; ++a)
        ASSERT_EQ(s.image->addressAttributes[a] & (AddressAttribute::Break | AddressAttribute::Trace), 0) << a;

    const auto icd = ReadHexWords(std::string(ZEPA_SOURCE_DIR) + "share/Hardware/ICD16F877.HEX");
    ASSERT_FALSE(icd.empty());
    // Each ICD word must appear at its own address in the image.
    for (const auto& [address, word] : icd)
        EXPECT_EQ(s.image->words[address], word) << address;
    EXPECT_EQ(s.icdStatus, 0);
    EXPECT_TRUE(s.ConsoleHas(" -> HEX file loaded."));
    EXPECT_TRUE(s.Warnings().empty());
}

TEST_F(Program877, OtherInCircuitKindsKeepTheRequests)
{
    ReadSession s(dir_.Path(), "prog");
    s.context.equipment = EquipmentKind::XicdVxBeta;
    ASSERT_EQ(s.Read(), CodResult::Read);
    EXPECT_TRUE(s.image->HasAttribute(0x40, AddressAttribute::Break));
    EXPECT_NE(s.image->words[0x1F00], 0x3FFF);  // ICD code merged
}

TEST_F(Program877, ProjectProcessorStaysInForce)
{
    ReadSession s(dir_.Path(), "prog");
    s.procType = 2;  // PIC16F84A, while the program was built for the 16F877
    ASSERT_EQ(s.Read(), CodResult::Read);
    EXPECT_EQ(s.procType, 2);
    EXPECT_EQ(s.processor.index, 2);
    EXPECT_EQ(s.info->codProcType, FindProcessor("16F877"));
    // The 16F84A's program memory ends at 0x3FF.
    EXPECT_EQ(s.processor.programTop, 0x3FF);
    EXPECT_EQ(s.image->words[0x300], 0x3012);  // movlw 0x12 lies inside the 1K program memory
    EXPECT_EQ(s.image->words[0x1000], 0x3FFF); // beyond it nothing is taken
    EXPECT_EQ(s.info->lineMap[0x1000], kNoLine);
    EXPECT_EQ(s.info->addressLabels[0x1000], "0x1000");
    // de 1,2,3,"AB" fills bytes 0..4, so byte 63 stays erased.
    EXPECT_EQ(s.image->eeprom[0], 1);
    EXPECT_EQ(s.image->eeprom[63], 0xFF);
}

TEST_F(Program877, SourcesInTheProjectDirectoryAreNamedBareAndSubdirectoriesKeepTheirPath)
{
    // Assembled by absolute path: the main file is stored with the project directory in front.
    std::string output;
    // Assembling again overwrites the files from SetUp.
    ASSERT_TRUE(Assemble(dir_.Path(), "16f877", dir_.Path() + "prog.asm", &output)) << output;
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    EXPECT_EQ(s.info->sourceFiles[0].name, "prog.asm");
    EXPECT_EQ(s.info->sourceFiles[1].name, "sub.inc");
    EXPECT_EQ(s.info->sourceFiles[2].name, "lib/util.inc");
    EXPECT_EQ(s.info->sourceFiles[2].displayPath, dir_.Path() + "lib/util.inc");
    // With tab stops of 8, "deep1:" ends at column 6 and its tab goes to 8. "incf" ends at 12 and
    // its tab goes to 16.
    EXPECT_EQ(s.info->LineText(s.info->GlobalLine(2, 0)), "deep1:  incf    flags,f");
}

TEST_F(Program877, MissingSourceIsReportedAndReadingGoesOn)
{
    // The file is removed after assembling, so the debug file still names it.
    std::filesystem::remove(dir_.Path() + "lib/util.inc");
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    const std::string text = "Cannot find this source file (specified in COD):\r\n --> " + dir_.Path() + "lib/util.inc";
    EXPECT_EQ(s.Warnings(), std::vector<std::string>{text});
    EXPECT_TRUE(s.ConsoleHas(" --> " + dir_.Path() + "lib/util.inc"));
    EXPECT_EQ(s.info->sourceFiles[2].fileTime, kNoFileTime);
    EXPECT_EQ(s.info->LineCount(2), 0);
    const int deep1 = 0x0C;
    // MapFile takes the file number back out of a map entry.
    EXPECT_EQ(s.info->MapFile(s.info->lineMap[deep1]), 2);  // the map keeps the record
    EXPECT_EQ(s.info->LineOfAddress(deep1), -1);          // but there is no text to show
}

// Sets a file's modification time to a local date and time.
void SetLocalFileTime(const std::string& path, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 4 is May. tm_isdst -1 lets mktime decide whether daylight time
    // applies.
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    // Access and modification times are set alike.
    const timeval times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

TEST_F(Program877, SourceNewerThanTheDebugFileIsReportedWhenAsked)
{
    SetLocalFileTime(dir_.Path() + "prog.cod", 10, 20, 30);
    // prog.asm is 30 seconds older, util.inc an hour older, and sub.inc 40 minutes newer than the
    // debug file.
    SetLocalFileTime(dir_.Path() + "prog.asm", 10, 20, 0);
    SetLocalFileTime(dir_.Path() + "lib/util.inc", 9, 0, 0);
    SetLocalFileTime(dir_.Path() + "sub.inc", 11, 0, 0);
    {
        ReadSession s(dir_.Path(), "prog");
        ASSERT_EQ(s.Read(), CodResult::Read);
        const std::string text = "This file has newer Date or Time than COD file!\r\n --> " + dir_.Path() +
                                 "sub.inc\r\n --> It is strongly recommended to re-build the project!";
        EXPECT_EQ(s.Warnings(), std::vector<std::string>{text});
        // The time packs as (year - 1980) << 25, month << 21, day << 16, hour << 11, minute << 5,
        // seconds / 2. 10:20:30 gives 15 in the low field.
        EXPECT_EQ(s.info->codFileTime, ((2024 - 1980) << 25 | 5 << 21 | 1 << 16 | 10 << 11 | 20 << 5 | 15));
        EXPECT_EQ(s.info->sourceFiles[1].fileTime, ((2024 - 1980) << 25 | 5 << 21 | 1 << 16 | 11 << 11));
    }
    {
        ReadSession s(dir_.Path(), "prog");
        s.context.checkCodTime = false;
        ASSERT_EQ(s.Read(), CodResult::Read);
        EXPECT_TRUE(s.Warnings().empty());
    }
    // Up to 3 units of the packed time (6 seconds here) are no news.
    SetLocalFileTime(dir_.Path() + "sub.inc", 10, 20, 36);
    {
        ReadSession s(dir_.Path(), "prog");
        ASSERT_EQ(s.Read(), CodResult::Read);
        EXPECT_TRUE(s.Warnings().empty());
    }
    SetLocalFileTime(dir_.Path() + "sub.inc", 10, 20, 38);
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    EXPECT_EQ(s.Warnings().size(), 1u);
}

TEST_F(Program877, UpperCaseDebugFileNameIsPreferred)
{
    // After renaming, only the upper-case name exists.
    std::filesystem::rename(dir_.Path() + "prog.cod", dir_.Path() + "prog.COD");
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    EXPECT_TRUE(s.ConsoleHas(" -> " + dir_.Path() + "prog.COD"));
}

TEST_F(Program877, ReadingAgainGivesTheSameResultAndForgetsTheOldProgram)
{
    ReadSession s(dir_.Path(), "prog");
    s.context.equipment = EquipmentKind::XicdTk;
    ASSERT_EQ(s.Read(), CodResult::Read);
    const auto words = s.image->words;
    ASSERT_EQ(s.Read(), CodResult::Read);  // the ICD area is free again, so the merge succeeds again
    EXPECT_EQ(s.icdStatus, 0);
    EXPECT_EQ(s.image->words, words);
    EXPECT_TRUE(s.Warnings().empty());
}

// A program spread over more source files than the views have tabs, whose labels share their first
// 12 characters: gpasm writes them only to its long symbol table.
class ManyIncludes : public ::testing::Test {
protected:
    // Eleven includes plus the main file make twelve sources, more than kSourceFiles.
    static constexpr int kIncludes = 11;

    static std::string LabelOf(int i)
    {
        char name[32];
        // Names such as "page1_label_001" all share the first 12 characters "page1_label_".
        std::snprintf(name, sizeof name, "page1_label_%03d", i);
        return name;
    }

    void SetUp() override
    {
        std::string main = "\tlist\tp=16f84a\n\torg\t0\nmain:\n";
        for (int i = 1; i <= kIncludes; ++i)
            main += "\tcall\t" + LabelOf(i) + "\n";
        main += "\tgoto\tmain\n";
        for (int i = 1; i <= kIncludes; ++i) {
            const std::string file = "part" + std::to_string(i) + ".inc";
            dir_.Write(file, LabelOf(i) + ":\n\tnop\n\treturn\n");
            main += "#include \"" + file + "\"\n";
        }
        main += "\tend\n";
        dir_.Write("prog.asm", main);
        std::string output;
        ASSERT_TRUE(Assemble(dir_.Path(), "16f84a", "prog.asm", &output)) << output;
    }

    TempDir dir_;
};

TEST_F(ManyIncludes, LongLabelsKeepTheirWholeNames)
{
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    int labels = 0;
    for (const GpvcSymbol& sym : GpvcSymbolsOf(dir_.Path() + "prog.cod")) {
        if (sym.type != "address")
            continue;
        EXPECT_EQ(s.info->addressLabels[sym.value], sym.name) << "address " << sym.value;
        ++labels;
    }
    // main, plus one label per include.
    EXPECT_EQ(labels, kIncludes + 1);
    EXPECT_EQ(s.info->addressLabels[0], "main");
}

TEST_F(ManyIncludes, FirstEightSourcesAreShownAndTheRestNamedOnTheConsole)
{
    ReadSession s(dir_.Path(), "prog");
    ASSERT_EQ(s.Read(), CodResult::Read);
    const GpvcListing listing = GpvcListingOf(dir_.Path() + "prog.cod");
    ASSERT_EQ(listing.files.size(), static_cast<std::size_t>(kIncludes + 1));
    // The first kSourceFiles entries match gpvc's list in order, with their full text.
    for (int f = 0; f < kSourceFiles; ++f) {
        EXPECT_EQ(s.info->sourceFiles[f].name, listing.files[f]) << f;
        EXPECT_EQ(s.info->LineCount(f), static_cast<int>(ExpandedLines(dir_.Path() + listing.files[f]).size())) << f;
    }
    const auto at = std::find(s.console.Lines().begin(), s.console.Lines().end(), ImageText::kSourcesLeftOut);
    ASSERT_NE(at, s.console.Lines().end());
    // Each console line after the left-out heading names one of the remaining files, in order.
    std::vector<std::string> named(at + 1, s.console.Lines().end());
    std::vector<std::string> expected;
    for (std::size_t f = kSourceFiles; f < listing.files.size(); ++f)
        expected.push_back(ImageText::kArrow + listing.files[f]);
    EXPECT_EQ(named, expected);

    // Code of the shown files maps to its lines; code of the left-out files has none.
    for (const GpvcLine& l : listing.lines) {
        if (l.flags != 0x80)
            continue;
        const auto file = std::find(listing.files.begin(), listing.files.end(), l.file) - listing.files.begin();
        if (file < kSourceFiles)
            EXPECT_EQ(s.info->lineMap[l.address], DebugInfo::MapEntry(static_cast<int>(file), l.sourceLine - 1));
        else
            EXPECT_EQ(s.info->lineMap[l.address], kNoLine) << l.address;
    }
}

TEST(ReadDebugInfoIcd, UserCodeInTheIcdAreaIsReportedAndStopsTheMerge)
{
    TempDir dir;
    // 0x1F80 is where the reader finds program memory occupied when it merges the ICD code.
    dir.Write("prog.asm", "\tlist\tp=16f877\n\torg\t0\n\tgoto\t0\n\torg\t0x1F80\n\tnop\n\tnop\n\tend\n");
    ASSERT_TRUE(Assemble(dir.Path(), "16f877", "prog.asm"));
    ReadSession s(dir.Path(), "prog");
    s.context.equipment = EquipmentKind::XicdTk;
    ASSERT_EQ(s.Read(), CodResult::Read);  // a failed merge never stops debugging

    const std::string replaced =
        "User code partially replaced by ICD code!\r\nDebugged program will probably work incorrectly!";
    const std::string path = std::string(ZEPA_SOURCE_DIR) + "share/Hardware/ICD16F877.HEX";
    // First the warning that user code was in the way, then the failed ICD load with its path.
    EXPECT_EQ(s.Warnings(), (std::vector<std::string>{replaced, "Cannot load ICD Code from file:\r\n" + path}));
    EXPECT_EQ(s.icdStatus, static_cast<uint8_t>(HexLoadError::NotEmpty));
    EXPECT_TRUE(s.ConsoleHas("ERROR: Program memory is not empty at 0x1F80"));
}

}  // namespace
}  // namespace zepa::test
