// Intel HEX loading into program memory and the merge of the shipped ICD code.

#include "ImageTestSupport.h"

#include "core/image/IcdCode.h"
#include "core/platform/ScriptedUi.h"
#include "core/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zepa::test {
namespace {

// All 14 bits set; in every case, any word not listed must still hold this value after the load.
constexpr uint16_t kBlank = 0x3FFF;

// line is the 1-based line of the failing record, and 0 after a successful load.
struct HexCase {
    const char* label;
    const char* text;
    bool loaded;
    HexLoadError error;
    int line;
    std::map<int, uint16_t> words;  // what must be in program memory afterwards (all else blank)
};

const HexCase kHexCases[] = {
    {"LowerCaseDigitsWrongChecksumNoEndRecord",
     "; not a record\n"
     ":020000040000FA\n"        // extended address: skipped
     ":04000000aabbccdd00\n"    // lower case, wrong checksum
     ":00000001ff\n"            // an end record in another form is just a skipped record
     ":0000000000\n"            // nothing to load
     ":0400100012345678FF\r\n",
     true, HexLoadError::None, 0, {{0, 0xBBAA}, {1, 0xDDCC}, {8, 0x3412}, {9, 0x7856}}},
    {"EndRecordStopsReading", ":020000000100FD\n:00000001FF\n:02000200zz\n", true, HexLoadError::None, 0, {{0, 0x0001}}},
    {"OddByteCountFailsAtItsLine", ":020000000100FD\n\n:03000200010203F5\n:020004000100F9\n", false,
     HexLoadError::OddByteCount, 3, {{0, 0x0001}}},
    {"BadDigitInCount", ":0G000000\n", false, HexLoadError::BadDigit, 1, {}},
    {"BadDigitInAddress", ":020X000001000D\n", false, HexLoadError::BadDigit, 1, {}},
    {"BadDigitInDataKeepsEarlierWords", ":0400000001000X00F9\n", false, HexLoadError::BadDigit, 1, {{0, 0x0001}}},
    {"RecordShorterThanItsCount", ":04000000010002\n", false, HexLoadError::BadDigit, 1, {{0, 0x0001}}},
    {"WordsPastProgramMemoryAreDropped", ":083FFC000100020003000400B0\n:02FFF0000100FF\n", true,
     HexLoadError::None, 0, {{0x1FFE, 0x0001}, {0x1FFF, 0x0002}}},
};

class HexRecords : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexRecords, LoadAsTheRecordsSay)
{
    const HexCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("code.hex", c.text);
    auto image = std::make_unique<ProgramImage>();
    image->Clear(kBlank);
    ConsoleLog console;
    ScriptedUi ui;

    const HexLoadResult result = LoadIcdHex(path, kBlank, *image, console, ui);
    EXPECT_EQ(result.loaded, c.loaded);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.line, c.line);
    // Every program word is compared, so a stray write anywhere fails and names its address.
    for (int a = 0; a < kProgramWords; ++a) {
        const auto it = c.words.find(a);
        ASSERT_EQ(image->words[a], it == c.words.end() ? kBlank : it->second) << "address " << a;
    }
    EXPECT_EQ(console.Lines().front(), "Loading ICD code into program memory.");
    EXPECT_EQ(console.Lines()[1], " -> " + path);
    EXPECT_EQ(console.Lines().back(),
              c.loaded ? " -> HEX file loaded." : " -> ERROR: HEX file load failed at line: " + std::to_string(c.line));
    // Format errors appear only on the console; no message box is shown.
    EXPECT_TRUE(ui.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(IntelHex, HexRecords, ::testing::ValuesIn(kHexCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Each loaded record logs its word address as four hex digits: byte address 0x0020 shows as 0010.
TEST(LoadIcdHex, ConsoleShowsEachRecordsWordAddress)
{
    TempDir dir;
    const std::string path = dir.Write("code.hex", ":020000000100FD\n:02002000020000DC\n:00000001FF\n");
    auto image = std::make_unique<ProgramImage>();
    image->Clear(kBlank);
    ConsoleLog console;
    ScriptedUi ui;
    ASSERT_TRUE(LoadIcdHex(path, kBlank, *image, console, ui).loaded);
    EXPECT_EQ(std::vector<std::string>(console.Lines().begin(), console.Lines().end()),
              (std::vector<std::string>{"Loading ICD code into program memory.", " -> " + path, "0000", "0010",
                                        " -> HEX file loaded."}));
}

TEST(LoadIcdHex, OnlyTheFirstWordOfARecordMustBeEmpty)
{
    TempDir dir;
    const std::string path = dir.Write("code.hex", ":0400100001000200E9\n:02001400030000E7\n");
    auto image = std::make_unique<ProgramImage>();
    image->Clear(kBlank);
    image->words[0x09] = 0x1234;  // second word of the first record: overwritten
    image->words[0x0A] = 0x0000;  // first word of the second record: refused
    ConsoleLog console;
    ScriptedUi ui;
    const HexLoadResult result = LoadIcdHex(path, kBlank, *image, console, ui);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.error, HexLoadError::NotEmpty);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(image->words[0x08], 0x0001);
    EXPECT_EQ(image->words[0x09], 0x0002);
    EXPECT_EQ(image->words[0x0A], 0x0000);
    const std::vector<std::string> tail(console.Lines().end() - 3, console.Lines().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"000A", "ERROR: Program memory is not empty at 0x000A",
                                              " -> ERROR: HEX file load failed at line: 2"}));
}

// A missing file is not a format error, so error stays None. Instead a FATAL console line and an
// error box both name the path.
TEST(LoadIcdHex, MissingFileIsAnErrorMessage)
{
    TempDir dir;
    auto image = std::make_unique<ProgramImage>();
    ConsoleLog console;
    ScriptedUi ui;
    const std::string path = dir.Path() + "none.hex";
    const HexLoadResult result = LoadIcdHex(path, kBlank, *image, console, ui);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.error, HexLoadError::None);
    EXPECT_EQ(std::vector<std::string>(console.Lines().begin(), console.Lines().end()),
              (std::vector<std::string>{"Loading ICD code into program memory.", " -> " + path,
                                        " -> FATAL ERROR: File not found."}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"File not found:\r\n" + path});
}

// ---- the shipped ICD code ------------------------------------------------------------------------------

const char* const kIcdProcessors[] = {"16F870", "16F871",  "16F872", "16F873",  "16F873A", "16F874",
                                      "16F874A", "16F876", "16F876A", "16F877", "16F877A"};

class ShippedIcdCode : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedIcdCode, FillsTheTop256WordsAndMatchesItsSource)
{
    const int index = FindProcessor(GetParam());
    ASSERT_GT(index, 0);
    const ProcessorDescriptor processor = SelectProcessor(index);
    ASSERT_GE(processor.icdAreaStart, 0);
    const std::string appDir = std::string(ZEPA_SOURCE_DIR) + "share/";
    const std::string path = IcdCodePath(appDir, index);
    EXPECT_EQ(path, appDir + "Hardware/ICD" + GetParam() + ".HEX");

    auto image = std::make_unique<ProgramImage>();
    image->Clear(BlankWord(processor));
    ConsoleLog console;
    ScriptedUi ui;
    const HexLoadResult result = MergeIcdCode(processor, appDir, *image, console, ui);
    ASSERT_TRUE(result.loaded) << console.Lines().back();
    EXPECT_TRUE(ui.Messages().empty());

    const auto shipped = ReadHexWords(path);
    ASSERT_GT(shipped.size(), 16u);
    // The shipped words start exactly at icdAreaStart and end within the 256 words above it, the
    // area the merge fills.
    EXPECT_EQ(shipped.begin()->first, static_cast<uint32_t>(processor.icdAreaStart));
    EXPECT_LT(shipped.rbegin()->first, static_cast<uint32_t>(processor.icdAreaStart + 256));
    // Merging into a blank image must give exactly the shipped words and blank everywhere else.
    for (int a = 0; a < kProgramWords; ++a) {
        const auto it = shipped.find(a);
        ASSERT_EQ(image->words[a], it == shipped.end() ? BlankWord(processor) : it->second) << a;
    }

    // The shipped file is what the executive's source assembles to.
    TempDir dir;
    // Processors whose area starts at 0x700 assemble the executive with ICD_SMALL=1. The area
    // start goes in as ICD_BASE in hex, and the paths are single-quoted for the shell.
    const bool small = processor.icdAreaStart == 0x700;
    std::string output;
    const std::string command = "gpasm -q -p p" + std::string(GetParam()) + " -D ICD_BASE=0x" +
                                HexWord(static_cast<uint32_t>(processor.icdAreaStart)) + " -D ICD_SMALL=" + (small ? "1" : "0") +
                                " -o '" + dir.Path() + "icd.hex' '" + ZEPA_SOURCE_DIR + "tools/icd/IcdExec.asm'";
    int status = 0;
    output = RunCommand(command, &status);
    ASSERT_EQ(status, 0) << output;
    // Parsed words are compared rather than file text, so differences in record layout or line
    // endings do not matter.
    EXPECT_EQ(ReadHexWords(dir.Path() + "icd.hex"), shipped);
}

INSTANTIATE_TEST_SUITE_P(Processors, ShippedIcdCode, ::testing::ValuesIn(kIcdProcessors));

TEST(MergeIcdCode, ProcessorWithoutIcdCodeWarns)
{
    // The 16F84A has no shipped file. The failed load raises the error box, and the merge then
    // adds a warning box and two console lines naming the path.
    const int index = FindProcessor("16F84A");
    const ProcessorDescriptor processor = SelectProcessor(index);
    auto image = std::make_unique<ProgramImage>();
    image->Clear(BlankWord(processor));
    ConsoleLog console;
    ScriptedUi ui;
    const std::string appDir = std::string(ZEPA_SOURCE_DIR) + "share/";
    const std::string path = appDir + "Hardware/ICD16F84A.HEX";
    EXPECT_FALSE(MergeIcdCode(processor, appDir, *image, console, ui).loaded);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"File not found:\r\n" + path});
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"Cannot load ICD Code from file:\r\n" + path});
    const std::vector<std::string> tail(console.Lines().end() - 2, console.Lines().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Cannot load ICD Code from file:", path}));
}

TEST(MergeIcdCode, UserCodeInTheAreaIsReportedForEachWordWithOneBox)
{
    const ProcessorDescriptor processor = SelectProcessor(FindProcessor("16F877"));
    auto image = std::make_unique<ProgramImage>();
    image->Clear(BlankWord(processor));
    // Both words lie inside the area and each logs its own console line, yet only one warning box
    // appears; 0x1EFF marks the area as starting at 0x1F00.
    image->words[0x1FF0] = 0x0000;
    image->words[0x1FF1] = 0x0008;
    image->words[0x1EFF] = 0x0008;  // just below the area: fine
    ConsoleLog console;
    ScriptedUi ui;
    const std::string appDir = std::string(ZEPA_SOURCE_DIR) + "share/";
    const HexLoadResult result = MergeIcdCode(processor, appDir, *image, console, ui);

    const std::string text =
        "User code partially replaced by ICD code!\r\nDebugged program will probably work incorrectly!";
    int reported = 0;
    for (const auto& line : console.Lines())
        reported += line == "User code partially replaced by ICD code!";
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning).front(), text);
    // The executive is shorter than the area, so these words do not block it.
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(image->words[0x1FF0], 0x0000);
}

}  // namespace
}  // namespace zepa::test
