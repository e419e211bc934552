// The trace window's records and lines: how the four words of a record decode per processor, which
// address a line shows, the record order after the pointer, and the exact text of a line.

#include "AssembledProgram.h"

#include "core/device/DeviceDisAsm.h"
#include "core/views/ColorTags.h"
#include "core/views/TraceView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepa {
namespace {

ProcessorDescriptor Part(const char* name)
{
    const int index = FindProcessor(name);
    EXPECT_GT(index, 0) << name;
    return SelectProcessor(index);
}

struct DecodeCase {
    const char* label;
    const char* part;
    TraceWords words;
    TraceRecord expected;
};

// w0: I | cycle 0-7 << 8; w1: next 0-7 | cycle 8-15 << 8; w2: next 8-10, B bits 3-4, T bit 5, C bit 7,
// cycle 16-23 << 8; w3: O | cycle 24-30 << 8 | marker bit 15.
const DecodeCase kDecodeCases[] = {
    {"AllFields", "16F84A", {0x78A5, 0x5606, 0x34B0, 0x923C},
     {true, 0x12345678, 0xA5, 0x3C, 1, true, true, 0x006}},
    {"TopCycleBitsAndNoMarker", "16F84A", {0xFF00, 0xFF00, 0xFF00, 0x7F00}, {false, 0x7FFFFFFF, 0, 0, 0, false, false, 0}},
    // 1024 words and more: three high bits of the next address; fewer: two.
    {"WideNextAddress", "16C58B", {0, 0x0010, 0x0005, 0}, {false, 0, 0, 0, 0, false, false, 0x510}},
    {"NarrowNextAddress", "16C54C", {0, 0x0010, 0x0005, 0}, {false, 0, 0, 0, 0, false, false, 0x110}},
    {"ThousandWordsAreWide", "16F84A", {0, 0x00FF, 0x0003, 0}, {false, 0, 0, 0, 0, false, false, 0x3FF}},
    // B: bit 4 alone, except on the 16C5x, where bits 3-4 are the bank number.
    {"BankBitOnly", "16F84A", {0, 0, 0x0008, 0}, {false, 0, 0, 0, 0, false, false, 0}},
    {"BankOf16C5x", "16C58B", {0, 0, 0x0018, 0}, {false, 0, 0, 0, 3, false, false, 0}},
    {"BankOneOf16C5x", "16C58B", {0, 0, 0x0008, 0}, {false, 0, 0, 0, 1, false, false, 0}},
};

class TraceDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TraceDecode, Fields)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeTraceRecord(c.words, Part(c.part)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Trace, TraceDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TraceExecutedAddress, IsTheAddressBeforeTheNextOrTheLastWhenTheNextIsZero)
{
    const ProcessorDescriptor f84 = Part("16F84A");
    const ProcessorDescriptor c54 = Part("16C54C");
    TraceRecord record;
    record.nextAddress = 0x006;
    EXPECT_EQ(ExecutedAddress(record, f84), 0x005);
    record.nextAddress = 0;
    EXPECT_EQ(ExecutedAddress(record, f84), 0x3FF);
    EXPECT_EQ(ExecutedAddress(record, c54), 0x1FF);
}

// Where a field starts in a line as shown (tags removed).
std::size_t Column(const std::string& line, std::size_t tagIndex)
{
    // The n-th tag's text position: strip the line up to that tag.
    std::size_t at = 0;
    for (std::size_t n = 0; n <= tagIndex; ++n)
        at = line.find("<C:$", at + (n ? 1 : 0));
    return StripColorTags(line.substr(0, at)).size();
}

class TraceLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { program_ = new test::AssembledProgram(); }
    static void TearDownTestSuite()
    {
        delete program_;
        program_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(program_->ok) << program_->error; }

    std::string Line(int number, const TraceRecord& record, const ProcessorDescriptor& processor) const
    {
        return TraceLine(number, record, *program_->image, *program_->info, processor);
    }

    static test::AssembledProgram* program_;
};

test::AssembledProgram* TraceLineTest::program_ = nullptr;

TEST_F(TraceLineTest, LineOfAKnownRecord)
{
    const ProcessorDescriptor& p = program_->processor;
    const TraceRecord record = DecodeTraceRecord({0x78A5, 0x5606, 0x3430, 0x923C}, p);
    EXPECT_EQ(Line(1, record, p),
              "<C:$008000>0001: <C:$0000E0>* <C:$666666> 305419896 <C:$990000>A5 <C:$008080>3C <C:$009900>1 "
              "<C:$999900>1 <C:$806680>\xD7 <C:$006699>0005 <C:$000000>" +
                  test::Record("main:   movlw   0x55").substr(0, 78));
}

TEST_F(TraceLineTest, CarryNoMarkerAndAnAddressWithoutSource)
{
    const ProcessorDescriptor& p = program_->processor;
    TraceRecord record;
    record.cycle = 7;
    record.carry = true;
    record.nextAddress = 3;  // ran from 2, which the program does not use
    EXPECT_EQ(Line(256, record, p),
              "<C:$008000>0256: <C:$0000E0>  <C:$666666>         7 <C:$990000>00 <C:$008080>00 <C:$009900>0 "
              "<C:$999900>0 <C:$806680>| <C:$006699>0002 <C:$000000>        " +
                  RenderDisplay(program_->image->words[2], p) + " (unused location)");
}

TEST_F(TraceLineTest, NextAddressZeroShowsTheLastProgramAddress)
{
    const ProcessorDescriptor& p = program_->processor;
    const std::string line = Line(3, TraceRecord{}, p);
    EXPECT_NE(line.find("<C:$006699>03FF <C:$000000>        "), std::string::npos) << line;
}

TEST_F(TraceLineTest, BankColumnOf16C5x)
{
    TraceRecord record;
    record.bank = 2;
    const std::string banked = Line(1, record, Part("16C58B"));
    EXPECT_NE(banked.find("<C:$009900>2 <C:$999900>"), std::string::npos) << banked;
    const std::string unbanked = Line(1, record, Part("16C54C"));
    EXPECT_NE(unbanked.find("<C:$009900>- <C:$999900>"), std::string::npos) << unbanked;
    EXPECT_NE(unbanked.find("<C:$006699>01FF "), std::string::npos) << unbanked;
}

TEST_F(TraceLineTest, HeaderNamesTheColumnsAboveThem)
{
    const std::string header = TraceHeaderLine();
    EXPECT_EQ(header,
              "<C:$008000>Line    <C:$666666>Cycle      <C:$990000>I  <C:$008080>O  <C:$009900>B <C:$999900>T "
              "<C:$806680>C <C:$006699>PC           <C:$000000>Source code");
    TraceRecord record;
    record.nextAddress = 6;
    const std::string line = Line(1, record, program_->processor);
    // Header tags 0..7 start the columns line, cycle, I, O, B, T, C and PC; the line has the marker
    // column as its tag 1 inside the header's "Line" column.
    const std::size_t lineTags[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Column(header, i), Column(line, lineTags[i])) << "column " << i;
    // "Source code" stands over the indented instruction.
    EXPECT_EQ(StripColorTags(header).find("Source code"), StripColorTags(line).find("movlw"));
}

TEST(TraceRecordsOf, StartAtTheRecordOfTheMaskedPointer)
{
    // Memory word at address a holds a; the equipment returns them from its pointer on.
    for (uint16_t pointer : {uint16_t{0x000}, uint16_t{0x104}, uint16_t{0x106}, uint16_t{0x3FF}}) {
        TraceMemory memory;
        memory.pointer = pointer;
        for (int i = 0; i < kTraceMemoryWords; ++i)
            memory.words.push_back(static_cast<uint16_t>((pointer + i) % kTraceMemoryWords));
        const std::vector<TraceWords> records = TraceRecordsOf(memory);
        ASSERT_EQ(records.size(), std::size_t(kTraceRecords));
        const uint16_t start = pointer & kTracePointerMask;
        EXPECT_EQ(records.front(), (TraceWords{start, uint16_t(start + 1), uint16_t(start + 2), uint16_t(start + 3)}))
            << pointer;
        const uint16_t last = (start + kTraceMemoryWords - 4) % kTraceMemoryWords;
        EXPECT_EQ(records.back(), (TraceWords{last, uint16_t(last + 1), uint16_t(last + 2), uint16_t(last + 3)}))
            << pointer;
    }
}

TEST_F(TraceLineTest, AnEmptyTraceShowsTwoHundredFiftySixLines)
{
    // Equipment without a trace memory answers with no words: every record reads as zeros.
    const std::vector<std::string> lines =
        TraceLines(TraceMemory{}, *program_->image, *program_->info, program_->processor);
    ASSERT_EQ(lines.size(), std::size_t(kTraceRecords));
    EXPECT_EQ(lines.front().substr(0, 17), "<C:$008000>0001: ");
    EXPECT_EQ(lines.back().substr(0, 17), "<C:$008000>0256: ");
    EXPECT_NE(lines.back().find("<C:$006699>03FF "), std::string::npos);
}

struct FakeTraceEquipment {
    std::vector<std::string> calls;
    void SetTraceCapture(bool on) { calls.push_back(on ? "on" : "off"); }
    uint16_t ReadTracePointer()
    {
        calls.push_back("pointer");
        return 0x10A;
    }
    std::vector<uint16_t> ReadTraceMemory()
    {
        calls.push_back("memory");
        return std::vector<uint16_t>(kTraceMemoryWords, 0x1234);
    }
};

TEST(ReadTrace, StopsTheCaptureWhileReading)
{
    FakeTraceEquipment equipment;
    const TraceMemory memory = ReadTrace(equipment);
    EXPECT_EQ(equipment.calls, (std::vector<std::string>{"off", "pointer", "memory", "on"}));
    EXPECT_EQ(memory.pointer, 0x10A);
    EXPECT_EQ(memory.words.size(), std::size_t(kTraceMemoryWords));
}

}  // namespace
}  // namespace zepa
