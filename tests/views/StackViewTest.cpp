#include "AssembledProgram.h"

#include "core/device/ProcessorIndexes.h"
#include "core/views/StackView.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

class StackViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { program_ = new test::AssembledProgram(); }
    static void TearDownTestSuite()
    {
        delete program_;
        program_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(program_->ok) << program_->error; }

    std::vector<std::string> Lines(const StackContents& stack) const
    {
        return StackLines(stack, *program_->info, *program_->image, program_->processor);
    }
    // The address line of the program: its source line cut to 78 characters.
    static std::string Source(const std::string& text) { return test::Record(text).substr(0, 78); }

    static test::AssembledProgram* program_;
};

test::AssembledProgram* StackViewTest::program_ = nullptr;

TEST_F(StackViewTest, LevelsBelowThePointerAreInUse)
{
    // One CALL at 0x008 pushed 0x009; level 3 keeps the return address of an earlier, returned call.
    StackContents stack;
    stack.levels = program_->processor.stackDepth;
    stack.pointer = 1;
    stack.returns = {0x009, 0x000, 0x00B, 0, 0, 0, 0, 0};
    const std::vector<std::string> lines = Lines(stack);
    ASSERT_EQ(lines.size(), 8u);  // PIC16F84A
    EXPECT_EQ(lines[0], "<C:$0080FF>   <C:$B0B0B0>1: <C:$00FFFF>0008 <C:$FFFFFF>" + Source("        call    sub"));
    EXPECT_EQ(lines[1], "<C:$0080FF>-> <C:$B0B0B0>2: <C:$008080>---- <C:$000000>");
    EXPECT_EQ(lines[2], "<C:$0080FF>   <C:$B0B0B0>3: <C:$008080>000A <C:$000000>" + Source("sub:    nop"));
    EXPECT_EQ(lines[7], "<C:$0080FF>   <C:$B0B0B0>8: <C:$008080>---- <C:$000000>");
}

TEST_F(StackViewTest, ReturnAddressesAreMaskedToProgramMemory)
{
    StackContents stack;
    stack.levels = 8;
    stack.pointer = 3;
    // 16F84A: 1K words. 0x409 is 0x009 there; 0x400 is 0, an empty level even below the pointer.
    stack.returns = {0x409, 0x400, 0x001, 0, 0, 0, 0, 0};
    const std::vector<std::string> lines = Lines(stack);
    EXPECT_EQ(lines[0], "<C:$0080FF>   <C:$B0B0B0>1: <C:$00FFFF>0008 <C:$FFFFFF>" + Source("        call    sub"));
    EXPECT_EQ(lines[1], "<C:$0080FF>   <C:$B0B0B0>2: <C:$00FFFF>---- <C:$FFFFFF>");
    EXPECT_EQ(lines[2], "<C:$0080FF>   <C:$B0B0B0>3: <C:$00FFFF>0000 <C:$FFFFFF>" + Source("start:  goto    main"));
    EXPECT_EQ(lines[3].substr(0, 13), "<C:$0080FF>->");
}

TEST_F(StackViewTest, AddressWithoutSourceShowsItsDisassembly)
{
    StackContents stack;
    stack.levels = 8;
    stack.pointer = 1;
    stack.returns[0] = 0x003;  // 0x002 holds no code
    const std::string line = Lines(stack)[0];
    const std::string head = "<C:$0080FF>   <C:$B0B0B0>1: <C:$00FFFF>0002 <C:$FFFFFF>        ";
    EXPECT_EQ(line.substr(0, head.size()), head);
    EXPECT_TRUE(line.ends_with(" (unused location)")) << line;
}

// With the equipment's count of levels in use, a 14-bit core's live levels are those just below its
// circular pointer: a full stack (pointer back at 0) and one that overflowed show every level.
TEST_F(StackViewTest, CountedLevelsBelowTheCircularPointerAreInUse)
{
    struct Case {
        const char* label;
        int pointer;
        int inUse;
        std::array<bool, 8> used;
    };
    const Case cases[] = {
        {"empty", 0, 0, {}},
        {"two calls", 2, 2, {true, true}},
        {"full", 0, 8, {true, true, true, true, true, true, true, true}},
        {"overflowed by one", 1, 8, {true, true, true, true, true, true, true, true}},
        // Ten calls, then seven returns: only the level just below the pointer is live.
        {"after an overflow and returns", 3, 1, {false, false, true}},
    };
    for (const Case& c : cases) {
        StackContents stack;
        stack.levels = 8;
        stack.pointer = c.pointer;
        stack.inUse = c.inUse;
        stack.returns = {0x009, 0x009, 0x009, 0x009, 0x009, 0x009, 0x009, 0x009};
        const std::vector<std::string> lines = Lines(stack);
        ASSERT_EQ(lines.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            const std::string tag = c.used[i] ? "<C:$00FFFF>0008 <C:$FFFFFF>" : "<C:$008080>0008 <C:$000000>";
            EXPECT_NE(lines[i].find(tag), std::string::npos) << c.label << " level " << i + 1 << ": " << lines[i];
            EXPECT_EQ(lines[i].substr(11, 2), static_cast<int>(i) == c.pointer ? "->" : "  ") << c.label;
        }
    }
}

TEST_F(StackViewTest, TwelveBitStackCountsFromLevelOne)
{
    StackContents stack;
    stack.levels = 2;
    stack.pointer = 1;
    stack.inUse = 1;
    stack.returns = {0x009, 0x00B, 0, 0, 0, 0, 0, 0};
    const ProcessorDescriptor tiny = SelectProcessor(Proc::PIC12C508A);
    const std::vector<std::string> lines = StackLines(stack, *program_->info, *program_->image, tiny);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("<C:$00FFFF>0008"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("<C:$008080>000A"), std::string::npos) << lines[1];
}

TEST_F(StackViewTest, StackIsReadFromThePolledImage)
{
    DataMemoryImage data;
    data.Set(DataAddress::StackPointer, 0x0A);  // only the low 3 bits are the pointer
    data.Set(DataAddress::StackInUse, 8);
    for (uint16_t level = 0; level < 8; ++level)
        data.Set(static_cast<uint16_t>(DataAddress::Stack + level), static_cast<uint16_t>(0x100 + level));
    const StackContents stack = StackFromImage(data, program_->processor);
    EXPECT_EQ(stack.levels, 8);
    EXPECT_EQ(stack.pointer, 2);
    EXPECT_EQ(stack.inUse, 8);
    EXPECT_EQ(stack.returns[7], 0x107);
}

TEST_F(StackViewTest, LevelCountFollowsTheProcessor)
{
    StackContents stack;
    stack.levels = SelectProcessor(Proc::PIC12C508A).stackDepth;
    stack.pointer = 0;
    std::vector<std::string> lines = Lines(stack);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<C:$0080FF>-> <C:$B0B0B0>1: <C:$008080>---- <C:$000000>");
    EXPECT_EQ(lines[1], "<C:$0080FF>   <C:$B0B0B0>2: <C:$008080>---- <C:$000000>");

    stack.levels = 0;  // a processor without parameters
    EXPECT_TRUE(Lines(stack).empty());
    stack.levels = 40;  // never more levels than a stack pointer can reach
    EXPECT_EQ(Lines(stack).size(), 8u);
}

}  // namespace
}  // namespace zepa
