// Instruction results and status flags, one row per case, on a 14-bit and a 12-bit core.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zepa::sim::test {
namespace {

// Masks for the carry, digit carry and zero flags in STATUS bits 0 to 2. RunTable compares them
// with the low three bits of register 3.
constexpr uint8_t C = 0x01, DC = 0x02, Z = 0x04;

// One case: the program that Program builds puts f into register 0x10, then flagsIn into STATUS,
// then W, and runs the instruction once. The core must then hold wOut, fOut and flagsOut.
struct Row {
    const char* instruction;  // operates on register r (0x10) and W
    uint8_t f;                // r before
    uint8_t w;                // W before
    uint8_t flagsIn;          // C/DC/Z before
    uint8_t wOut;
    uint8_t fOut;
    uint8_t flagsOut;
    bool both;                // also on the 12-bit core (no ADDLW/SUBLW there)
};

// Expected values follow 8-bit arithmetic. For example, addwf r,f with r 0xFF and W 0x01 gives
// 0x100, so r becomes 0x00 and bit 7 carries out (C). The nibbles 0xF + 0x1 carry out of bit 3
// (DC), the zero result sets Z, and W stays 0x01. For subwf r,w with r 0x03 and W 0x05, the result
// 0xFE borrows in both the byte and the low nibble, so C and DC end clear.
const std::vector<Row> kRows = {
    // addition: carry out of bit 7, digit carry out of bit 3
    {"addwf r,w", 0x0F, 0x01, 0, 0x10, 0x0F, DC, true},
    {"addwf r,f", 0xFF, 0x01, 0, 0x01, 0x00, C | DC | Z, true},
    {"addwf r,f", 0x80, 0x80, 0, 0x80, 0x00, C | Z, true},
    {"addwf r,w", 0x12, 0x34, C | DC | Z, 0x46, 0x12, 0, true},
    // subtraction: C and DC mean "no borrow"
    {"subwf r,w", 0x05, 0x03, 0, 0x02, 0x05, C | DC, true},
    {"subwf r,w", 0x03, 0x05, C | DC | Z, 0xFE, 0x03, 0, true},
    {"subwf r,f", 0x05, 0x05, 0, 0x05, 0x00, C | DC | Z, true},
    {"subwf r,f", 0x10, 0x01, 0, 0x01, 0x0F, C, true},
    {"sublw 0x10", 0x00, 0x01, 0, 0x0F, 0x00, C, false},
    {"sublw 0x01", 0x00, 0x02, C | DC | Z, 0xFF, 0x00, 0, false},
    {"sublw 0x00", 0x00, 0x00, 0, 0x00, 0x00, C | DC | Z, false},
    {"addlw 0x08", 0x00, 0x08, 0, 0x10, 0x00, DC, false},
    {"addlw 0x01", 0x00, 0xFF, 0, 0x00, 0x00, C | DC | Z, false},
    // logic: Z only, C and DC kept
    {"andwf r,w", 0xF0, 0x0F, C | DC, 0x00, 0xF0, C | DC | Z, true},
    {"andwf r,f", 0xF3, 0x3F, Z, 0x3F, 0x33, 0, true},
    {"iorwf r,f", 0x0F, 0xF0, C | Z, 0xF0, 0xFF, C, true},
    {"iorwf r,w", 0x00, 0x00, 0, 0x00, 0x00, Z, true},
    {"xorwf r,w", 0xFF, 0xFF, DC, 0x00, 0xFF, DC | Z, true},
    {"xorwf r,f", 0x5A, 0xFF, Z, 0xFF, 0xA5, 0, true},
    {"andlw 0x0F", 0x00, 0x3C, C, 0x0C, 0x00, C, true},
    {"iorlw 0x00", 0x00, 0x00, 0, 0x00, 0x00, Z, true},
    {"xorlw 0x3C", 0x00, 0x3C, 0, 0x00, 0x00, Z, true},
    {"comf r,f", 0x55, 0x00, C, 0x00, 0xAA, C, true},
    {"comf r,w", 0xFF, 0x12, 0, 0x00, 0xFF, Z, true},
    // increment/decrement: Z only, no carry
    {"decf r,f", 0x01, 0x00, C, 0x00, 0x00, C | Z, true},
    {"decf r,w", 0x00, 0x00, Z, 0xFF, 0x00, 0, true},
    {"incf r,f", 0xFF, 0x00, 0, 0x00, 0x00, Z, true},
    {"incf r,w", 0x7F, 0x00, C | Z, 0x80, 0x7F, C, true},
    // rotates through carry; Z untouched even for a zero result
    {"rlf r,f", 0x80, 0x00, 0, 0x00, 0x00, C, true},
    {"rlf r,w", 0x41, 0x00, C | Z, 0x83, 0x41, Z, true},
    {"rrf r,f", 0x01, 0x00, C, 0x00, 0x80, C, true},
    {"rrf r,w", 0x02, 0x00, C, 0x81, 0x02, 0, true},
    {"swapf r,f", 0x12, 0x00, Z, 0x00, 0x21, Z, true},
    {"swapf r,w", 0xA5, 0x00, 0, 0x5A, 0xA5, 0, true},
    // moves
    {"movf r,w", 0x00, 0x55, 0, 0x00, 0x00, Z, true},
    {"movf r,f", 0x80, 0x55, Z, 0x55, 0x80, 0, true},
    {"movwf r", 0x00, 0x99, Z, 0x99, 0x99, Z, true},
    {"clrf r", 0x77, 0x11, 0, 0x11, 0x00, Z, true},
    {"clrw", 0x77, 0x11, C, 0x00, 0x77, C | Z, true},
    {"movlw 0x00", 0x77, 0x11, 0, 0x00, 0x77, 0, true},
    // bit operations
    {"bsf r,7", 0x01, 0x00, 0, 0x00, 0x81, 0, true},
    {"bcf r,0", 0x81, 0x00, Z, 0x00, 0x80, Z, true},
    {"nop", 0x12, 0x34, C | DC | Z, 0x34, 0x12, C | DC | Z, true},
};

// STATUS is written with movwf to address 3 before W is loaded, and neither movlw nor movwf
// touches the flags, so flagsIn is still in place when the tested instruction runs. Since flagsIn
// only uses the low three bits, the other STATUS bits are written as zero. The label done marks
// the endless loop that RunToDone stops at.
std::string Program(const Row& row) {
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "r equ 0x10\n"
                  "        org %s\n"
                  "        movlw 0x%02X\n"
                  "        movwf r\n"
                  "        movlw 0x%02X\n"
                  "        movwf 3\n"
                  "        movlw 0x%02X\n"
                  "        %s\n"
                  "done    goto done\n"
                  "        end\n",
                  "0", row.f, row.flagsIn, row.w, row.instruction);
    return buf;
}

// core14 decides whether rows with both false run. One core serves every row, and Load clears the
// program memory and resets the core at power-on before each row.
void RunTable(const std::string& processor, const std::string& gpasmName, bool core14) {
    // Without gpasm the test fails here instead of being skipped.
    ASSERT_TRUE(ToolAvailable("gpasm")) << "gpasm is needed for these tests (scripts/install-deps)";
    auto core = MakeCore(processor);
    ASSERT_TRUE(core);
    for (const Row& row : kRows) {
        if (!core14 && !row.both) continue;
        SCOPED_TRACE(std::string(processor) + ": " + row.instruction);
        Assembled prog = Assemble(Program(row), gpasmName);
        ASSERT_TRUE(prog.ok) << prog.log;
        Load(*core, prog);
        if (!core14) core->SetPc(0);  // skip the oscillator calibration word at the reset vector
        // The program has six instructions before done, so 100 cycles is plenty of room.
        ASSERT_TRUE(RunToDone(*core, prog, 100));
        EXPECT_EQ(core->W(), row.wOut);
        EXPECT_EQ(core->ReadRegister(0x10), row.fOut);
        // Masking with 0x07 keeps only C, DC and Z, so the other STATUS bits take no part in the
        // comparison.
        EXPECT_EQ(core->ReadRegister(0x03) & 0x07, row.flagsOut);
    }
}

TEST(PicInstructions, ResultsAndFlags14Bit) { RunTable("16F84A", "16f84a", true); }
TEST(PicInstructions, ResultsAndFlags12Bit) { RunTable("16C54C", "16c54c", false); }

// Skips: the skipped instruction does not run and the skipping instruction takes two cycles.
struct SkipRow {
    const char* instruction;
    uint8_t f;
    // skips says whether the instruction after it (movlw 0x99) is passed over. fOut is r after the
    // run.
    bool skips;
    uint8_t fOut;
};

// For decfsz r,w with r 0x01, the result 0x00 goes to W and causes the skip, so r stays 0x01 and W
// ends 0x00. btfsc r,3 skips when bit 3 of r is clear, and btfss when it is set.
const std::vector<SkipRow> kSkipRows = {
    {"decfsz r,f", 0x01, true, 0x00},  {"decfsz r,f", 0x02, false, 0x01}, {"decfsz r,w", 0x01, true, 0x01},
    {"incfsz r,f", 0xFF, true, 0x00},  {"incfsz r,f", 0x00, false, 0x01}, {"btfsc r,3", 0x00, true, 0x00},
    {"btfsc r,3", 0x08, false, 0x08},  {"btfss r,3", 0x08, true, 0x08},   {"btfss r,3", 0xF7, false, 0xF7},
};

void RunSkips(const std::string& processor, const std::string& gpasmName) {
    auto core = MakeCore(processor);
    ASSERT_TRUE(core);
    for (const SkipRow& row : kSkipRows) {
        SCOPED_TRACE(std::string(processor) + ": " + row.instruction);
        char buf[512];
        // clrw makes W zero before start, so a skip leaves W at 0x00 while a non-skip leaves 0x99.
        // A decfsz r,w that skips also writes its zero result into W.
        std::snprintf(buf, sizeof buf,
                      "r equ 0x10\n        org 0\n        movlw 0x%02X\n        movwf r\n        clrw\n"
                      "start   %s\n        movlw 0x99\ndone    goto done\n        end\n",
                      row.f, row.instruction);
        Assembled prog = Assemble(buf, gpasmName);
        ASSERT_TRUE(prog.ok) << prog.log;
        Load(*core, prog);
        // The PC is set to 0 on both cores, so the 12-bit part also starts at the program's first
        // word.
        core->SetPc(0);
        uint16_t start = static_cast<uint16_t>(prog.Symbol("start"));
        // This stops with the PC on the skip instruction before it has run, so the next Step
        // measures only that instruction.
        core->RunTo(start, 100);
        uint64_t before = core->Cycles();
        // One Step runs the skip instruction together with the cycle of the word it passes over. A
        // skip therefore costs 2 cycles and moves the PC two words on.
        core->Step();
        EXPECT_EQ(core->Cycles() - before, row.skips ? 2u : 1u);
        EXPECT_EQ(core->Pc(), row.skips ? start + 2 : start + 1);
        ASSERT_TRUE(RunToDone(*core, prog, 100));
        EXPECT_EQ(core->W(), row.skips ? 0x00 : 0x99);
        EXPECT_EQ(core->ReadRegister(0x10), row.fOut);
    }
}

TEST(PicInstructions, Skips14Bit) { RunSkips("16F84A", "16f84a"); }
TEST(PicInstructions, Skips12Bit) { RunSkips("12C508A", "12c508a"); }

}  // namespace
}  // namespace zepa::sim::test
