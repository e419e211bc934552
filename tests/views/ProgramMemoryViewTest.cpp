/*
 * Tests ProgramMemoryView against one program that is assembled once per suite. Each line is a run
 * of colour-tagged columns: address, break mark, trace flag and PC marker, then source text or
 * disassembly. Fill builds one line per program memory word and remembers the PC it marked. MovePc
 * then rewrites only the old and new PC lines, so a refresh must follow a Fill on the same line
 * vector. The status texts mask the PC to program memory.
 */
#include "AssembledProgram.h"

#include "core/device/DeviceDisAsm.h"
#include "core/views/ColorTags.h"
#include "core/views/ProgramMemoryView.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

class ProgramMemoryViewTest : public ::testing::Test {
protected:
    // The program is built once for the suite because tests only read it; a test that needs
    // altered debug data edits a copy of DebugInfo instead.
    static void SetUpTestSuite() { program_ = new test::AssembledProgram(); }
    static void TearDownTestSuite()
    {
        delete program_;
        program_ = nullptr;
    }
    // Asserting here stops each test with the assembler's error, so no test goes on to use the
    // image or debug data of a failed build.
    void SetUp() override { ASSERT_TRUE(program_->ok) << program_->error; }

    const ProgramImage& Image() const { return *program_->image; }
    const DebugInfo& Info() const { return *program_->info; }
    const ProcessorDescriptor& Processor() const { return program_->processor; }
    // Wraps the static ProgramMemoryView::Line with the shared program; showSource defaults to
    // true, the mode most tests expect.
    std::string Line(int address, int pc, bool showSource = true) const
    {
        return ProgramMemoryView::Line(Image(), Info(), Processor(), showSource, address, pc);
    }
    // The disassembly of a word as RenderDisplay tags it, which is what a line shows where it has
    // no source.
    std::string Disasm(int address) const { return RenderDisplay(Image().words[address], Processor()); }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite; every test of the suite reads
    // the same object.
    static test::AssembledProgram* program_;
};

test::AssembledProgram* ProgramMemoryViewTest::program_ = nullptr;

TEST_F(ProgramMemoryViewTest, LinesShowColumnsAndSource)
{
    // PC on a source line: marker and red content.
    EXPECT_EQ(Line(0, 0), "<c:$666666>0000: <c:$8000FF>  <c:$666600>T <c:$0000FF>=> <c:$0000FF>" +
                              test::Record("start:  goto    main") + " ");
    // Off the PC, with the code break the BREAKHERE label asks for; tabs of the source are expanded.
    EXPECT_EQ(Line(7, 0), "<c:$666666>0007: <c:$8000FF>B <c:$666600>T <c:$0000FF>   <c:$000000>" +
                              test::Record("        incf    0x0C,f") + " ");
    // Address 8 is the CALL whose return address the other view tests use.
    EXPECT_EQ(Line(8, 0), "<c:$666666>0008: <c:$8000FF>  <c:$666600>T <c:$0000FF>   <c:$000000>" +
                              test::Record("        call    sub") + " ");
    // TRACEOFF from the include file on: no trace request.
    EXPECT_EQ(Line(10, 0), "<c:$666666>000A: <c:$8000FF>  <c:$666600>  <c:$0000FF>   <c:$000000>" +
                               test::Record("sub:    nop") + " ");
    // An address the program does not use.
    EXPECT_EQ(Line(2, 0), "<c:$666666>0002: <c:$8000FF>  <c:$666600>T <c:$0000FF>   <C:$009900>        " +
                              Disasm(2) + " *** Unused program memory location. ***");
    // An address past the program's code still gets a line; 11 characters of colour tag plus the
    // 4-digit upper-case hex address and ": " make 17.
    EXPECT_EQ(Line(0x1F3, 0).substr(0, 17), "<c:$666666>01F3: ");
}

TEST_F(ProgramMemoryViewTest, DisassemblyInsteadOfSourceWhenAsked)
{
    // Without source the line ends right after the disassembly, with no trailing blank.
    EXPECT_EQ(Line(5, 0, false), "<c:$666666>0005: <c:$8000FF>  <c:$666600>T <c:$0000FF>   <c:$000000>" + Disasm(5));
    // The colour tags are stripped before comparing; the mnemonic is padded to 8 columns and the
    // operand to 8 more.
    EXPECT_EQ(StripColorTags(Disasm(5)).substr(0, 16), "movlw   0x55    ");
    // In this mode an unused word loses the 8-blank indent that the source mode puts before its
    // disassembly.
    EXPECT_EQ(Line(2, 0, false), "<c:$666666>0002: <c:$8000FF>  <c:$666600>T <c:$0000FF>   <C:$009900>" + Disasm(2) +
                                     " *** Unused program memory location. ***");
}

TEST_F(ProgramMemoryViewTest, CodeWithoutSourceIsBlue)
{
    DebugInfo info = Info();
    // kNoLine in the line map makes address 5 code with no source reference, which switches its
    // content tag and appends the warning text.
    info.lineMap[5] = kNoLine;
    EXPECT_EQ(ProgramMemoryView::Line(Image(), info, Processor(), true, 5, 0),
              "<c:$666666>0005: <c:$8000FF>  <c:$666600>T <c:$0000FF>   <C:$FF0000>        " + Disasm(5) +
                  " *** No source code reference. ***");
}

TEST_F(ProgramMemoryViewTest, FillCoversProgramMemoryAndCutsLongLines)
{
    ProgramMemoryView view;
    const std::vector<std::string> lines = view.Fill(Image(), Info(), Processor(), true, 4);
    // One line per word of program memory.
    ASSERT_EQ(lines.size(), 1024u);  // PIC16F84A
    // MarkedPc keeps the PC given to Fill; MovePc compares its argument with it.
    EXPECT_EQ(view.MarkedPc(), 4);
    EXPECT_EQ(lines[4], Line(4, 4));
    EXPECT_EQ(lines[1023], Line(1023, 4));

    DebugInfo info = Info();
    info.sourceLines[info.lineStart[0] + 3] = std::string(300, 'x');
    const std::string line = ProgramMemoryView::Line(Image(), info, Processor(), true, 0, 9);
    EXPECT_LE(line.size(), kProgramLineMax);
}

TEST_F(ProgramMemoryViewTest, PcRefreshPatchesTwoLinesOnly)
{
    ProgramMemoryView view;
    std::vector<std::string> lines = view.Fill(Image(), Info(), Processor(), true, 0);
    const std::vector<std::string> before = lines;

    // MovePc returns the addresses it rewrote, the old PC line first, then the new one.
    EXPECT_EQ(view.MovePc(lines, 8), (std::vector<int>{0, 8}));
    // Both column constants are 1-based positions in the line text, hence the -1.
    EXPECT_EQ(lines[0].substr(kPcMarkerColumn - 1, 2), "  ");
    EXPECT_EQ(lines[0].substr(kPcColourColumn - 1, 2), "00");
    EXPECT_EQ(lines[8].substr(kPcMarkerColumn - 1, 2), "=>");
    EXPECT_EQ(lines[8].substr(kPcColourColumn - 1, 2), "FF");
    // Source lines patched read exactly as a fill at the new PC would write them.
    EXPECT_EQ(lines[0], Line(0, 8));
    EXPECT_EQ(lines[8], Line(8, 8));
    for (std::size_t a = 1; a < lines.size(); ++a) {
        if (a != 8) {
            EXPECT_EQ(lines[a], before[a]) << a;
        }
    }

    // With the PC equal to MarkedPc nothing is rewritten and no address is returned.
    EXPECT_TRUE(view.MovePc(lines, 8).empty());  // the PC did not move
}

TEST_F(ProgramMemoryViewTest, PcOnUnusedLineTurnsItsColourAndBack)
{
    ProgramMemoryView view;
    std::vector<std::string> lines = view.Fill(Image(), Info(), Processor(), true, 0);
    view.MovePc(lines, 2);
    // Runs split at each colour tag: run 3 holds the PC marker and run 4 the content of the line.
    const std::vector<ColorRun> runs = ParseColorTags(lines[2]);
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ(runs[3].text, "=> ");
    EXPECT_EQ(runs[4].color->Bgr(), 0x0099FFu);  // green with its red digits rewritten
    view.MovePc(lines, 5);
    EXPECT_EQ(lines[2], Line(2, 5));  // back to green
}

TEST_F(ProgramMemoryViewTest, StatusPanelMasksThePc)
{
    // The fourth argument is the PC, masked for the PC text; the last one is the address whose
    // disassembly, line and file are shown, here the CALL to sub at 0x00A.
    ProgramMemoryStatus status = ProgramMemoryStatusTexts(Image(), Info(), Processor(), 0x1408, 8);
    EXPECT_EQ(status.pc, "PC: 0x0008");  // 0x1408 AND 0x3FF
    EXPECT_EQ(status.disasm, "DisAsm: call    0x00A");
    EXPECT_EQ(status.line, "Line: 11");
    EXPECT_EQ(status.file, "File: prog.asm");

    status = ProgramMemoryStatusTexts(Image(), Info(), Processor(), 0, 11);
    EXPECT_EQ(status.disasm, "DisAsm: return");
    EXPECT_EQ(status.line, "Line: 4");
    EXPECT_EQ(status.file, "File: sub.inc");

    // An unused address has no source line, so line and file show dashes.
    status = ProgramMemoryStatusTexts(Image(), Info(), Processor(), 0, 2);
    EXPECT_EQ(status.line, "Line: ----");
    EXPECT_EQ(status.file, "File: ----");
}

}  // namespace
}  // namespace zepa
