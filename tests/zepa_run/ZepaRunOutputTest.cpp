// The state line, the register dump and the trace, and where --steps, --cycles and --until stop.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

namespace zepa::run::test {
namespace {

// Eleven one-cycle instructions lead to done at 0x0B, leaving W = 0x3C. The write to 0x8D with RP0
// set lands on 0x0D, and 0x07 keeps reading 0 after its write.
const char* kRegisters = R"(
        org 0
        movlw 0x5A
        movwf 0x0C
        movlw 0xA5
        movwf 0x4F
        bsf STATUS,RP0
        movlw 0x33
        movwf 0x8D              ; bank 1 reaches 0x0D
        bcf STATUS,RP0
        movlw 0x07
        movwf 0x07              ; nothing there
        movlw 0x3C
done    goto done
)";

// Builds the expected dump text: one line per 16 addresses from 0 up to the line that starts at
// last. Each line has a "0x%03x:" prefix followed by " %02x" per register, and registers missing
// from nonZero print as 00.
std::string DumpText(const std::map<uint16_t, uint8_t>& nonZero, unsigned last)
{
    std::string text;
    for (unsigned first = 0; first <= last; first += 16) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%03x:", first);
        text += buf;
        for (unsigned a = first; a < first + 16; ++a) {
            const auto it = nonZero.find(static_cast<uint16_t>(a));
            std::snprintf(buf, sizeof buf, " %02x", it == nonZero.end() ? 0u : it->second);
            text += buf;
        }
        text += "\n";
    }
    return text;
}

TEST(ZepaRunOutput, StateLineAndRegisterDumpOf16F84A)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", kRegisters);
    ASSERT_TRUE(prog.ok);
    const ProgramRun r = RunZepa({CodPath(prog), "--until", "done", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // PCL shows the program counter; the bank-1 registers mirror their bank-0 homes; OPTION, TRISA
    // and TRISB hold their power-on values.
    const std::map<uint16_t, uint8_t> nonZero = {
        {0x02, 0x0B}, {0x03, 0x18}, {0x0C, 0x5A}, {0x0D, 0x33}, {0x4F, 0xA5}, {0x81, 0xFF}, {0x82, 0x0B},
        {0x83, 0x18}, {0x85, 0x1F}, {0x86, 0xFF}, {0x8C, 0x5A}, {0x8D, 0x33}, {0xCF, 0xA5}};
    // STATUS 0x18 has bits 4 and 3 set and no flags from the program. Register 0x4F reappears at
    // 0xCF, its bank-1 mirror.
    EXPECT_EQ(r.out, "pc=0x000b w=0x3c status=0x18 cycles=11\n" + DumpText(nonZero, 0xFF));
    EXPECT_EQ(r.err, "");
}

// The dump covers every bank up to the processor's last register address.
TEST(ZepaRunOutput, DumpCoversEveryBank)
{
    struct Case {
        const char* processor;
        unsigned lastLine;
    };
    // lastLine is the address that starts the final dump line, so the dump ends at lastLine + 15.
    const Case cases[] = {{"16F84A", 0x0F0}, {"16F628", 0x1F0}, {"16F877", 0x1F0}, {"12F675", 0x0F0},
                          {"16C54C", 0x010}, {"12C508A", 0x010}, {"12C509A", 0x030}, {"16C58B", 0x070}};
    const auto scratch = sim::test::Assemble("        end\n", "16f84a");
    const std::string dir = scratch.dir;
    // The HEX file holds only an end-of-file record, so no program is loaded. The directory from
    // the scratch assembly serves only as a place to write it.
    std::ofstream(dir + "/empty.hex") << ":00000001FF\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processor);
        const ProgramRun r = RunZepa({"--proc", c.processor, dir + "/empty.hex", "--dump"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto cells = ParseDump(r.out);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.begin()->first, 0);
        EXPECT_EQ(cells.rbegin()->first, c.lastLine + 15);
        // For example, the 16F84A gives 1 state line + (0x0F0 + 16) / 16 = 17 lines.
        EXPECT_EQ(r.OutLines().size(), 1 + (c.lastLine + 16) / 16);
    }
}

// Addresses: 0 nop, 1 first, 2 goto skip, 3 the skipped nop, 4 skip, and 5 loop1 and done
// together.
const char* kFlow = R"(
        org 0
        nop
first   nop
        goto skip
        nop
skip    nop
loop1
done    goto done
)";

struct StopCase {
    std::vector<std::string> args;
    uint16_t pc;
    uint64_t cycles;
};

TEST(ZepaRunOutput, StepsCyclesAndUntil)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", kFlow);
    ASSERT_TRUE(prog.ok);
    // Worked example for seven steps: nop (1 cycle), nop (2), goto (4), nop at skip (5), then done
    // three times (7, 9, 11), so the run ends at pc 5 with 11 cycles. Whichever of --until and
    // --cycles is met first ends the run, whatever their order on the command line.
    const StopCase cases[] = {
        {{}, 0x0000, 0},                          // the state after the reset
        {{"--steps", "0"}, 0x0000, 0},
        {{"--steps", "3"}, 0x0004, 4},            // the GOTO takes two cycles
        {{"--steps", "7"}, 0x0005, 11},
        {{"--cycles", "2"}, 0x0002, 2},
        {{"--cycles", "3"}, 0x0004, 4},           // a run ends after the instruction it is in
        {{"--until", "first"}, 0x0001, 1},
        {{"--until", "done"}, 0x0005, 5},
        {{"--until", "loop1"}, 0x0005, 5},        // two labels on one address
        {{"--until", "0x4"}, 0x0004, 4},
        {{"--until", "4"}, 0x0004, 4},
        {{"--until", "0"}, 0x0000, 0},            // already there
        {{"--until", "done", "--cycles", "100"}, 0x0005, 5},
        {{"--cycles", "100", "--until", "done"}, 0x0005, 5},
        {{"--until=done"}, 0x0005, 5},
    };
    for (const StopCase& c : cases) {
        std::vector<std::string> args = {CodPath(prog)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        const ProgramRun r = RunZepa(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto state = FindState(r.out);
        ASSERT_TRUE(state) << r.out;
        EXPECT_EQ(state->pc, c.pc);
        EXPECT_EQ(state->cycles, c.cycles);
        EXPECT_EQ(r.OutLines().size(), 1u);
    }
}

TEST(ZepaRunOutput, UntilNotReachedAndBreaksEndWithExitCode1)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", kFlow);
    ASSERT_TRUE(prog.ok);
    // Address 3 is jumped over, so the run goes on to the 50-cycle limit and reports that 3 was
    // not reached.
    ProgramRun r = RunZepa({CodPath(prog), "--until", "3", "--cycles", "50"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("did not reach 3"), std::string::npos) << r.err;
    ASSERT_TRUE(FindState(r.out));
    EXPECT_GE(FindState(r.out)->cycles, 50u);

    // A code break stops the run before the instruction at its address executes.
    r = RunZepa({CodPath(prog), "--break", "skip", "--cycles", "50"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("stopped by a code break at 0x0004"), std::string::npos) << r.err;
    ASSERT_TRUE(FindState(r.out));
    EXPECT_EQ(FindState(r.out)->pc, 0x0004);

    // A break on the way to --until stops the run there.
    r = RunZepa({CodPath(prog), "--break", "0x2", "--until", "done"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_TRUE(FindState(r.out));
    EXPECT_EQ(FindState(r.out)->pc, 0x0002);

    // Steps pass code breaks.
    r = RunZepa({CodPath(prog), "--break", "0x2", "--steps", "4"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(FindState(r.out));
    EXPECT_EQ(FindState(r.out)->pc, 0x0005);
}

TEST(ZepaRunOutput, BreakLabelsOfTheDebugFileStopARun)
{
    // The BREAKHERE_1 label sits at address 2. A run from the debug file stops there with exit
    // code 1, short of done.
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        nop
        nop
BREAKHERE_1
        nop
done    goto done
)");
    ASSERT_TRUE(prog.ok);
    ProgramRun r = RunZepa({CodPath(prog), "--until", "done"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_TRUE(FindState(r.out));
    EXPECT_EQ(FindState(r.out)->pc, 0x0002);
    // Only a debug file carries them.
    r = RunZepa({"--proc", "16F84A", HexPath(prog), "--until", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ZepaRunOutput, TraceLinePerInstruction)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        movlw 0x42
        goto next
        nop
next    addlw 0xC0
done    goto done
)");
    ASSERT_TRUE(prog.ok);
    const ProgramRun r = RunZepa({CodPath(prog), "--steps", "3", "--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = r.OutLines();
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // The capture groups are the starting cycle, the address, the instruction word, the
    // disassembly, W and STATUS.
    const std::regex trace(R"(^\s*(\d+) 0x([0-9a-f]{4}) ([0-9a-f]{4})  (\S.*\S)\s+w=0x([0-9a-f]{2}) status=0x([0-9a-f]{2})$)");
    struct Expected {
        uint64_t cycle;
        const char* address;
        const char* word;
        const char* mnemonic;
        const char* w;
        const char* status;
    };
    // 0x42 + 0xC0 = 0x102: carry, no digit carry (2 + 0), not zero.
    const Expected expected[] = {{0, "0000", "3042", "movlw", "42", "18"},
                                 {1, "0001", "2803", "goto", "42", "18"},
                                 {3, "0003", "3ec0", "addlw", "02", "19"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, trace));
        EXPECT_EQ(std::stoull(m[1]), expected[i].cycle);
        EXPECT_EQ(m[2], expected[i].address);
        EXPECT_EQ(m[3], expected[i].word);
        // Only the start of the disassembly is checked, so the format of the operands is left
        // open.
        EXPECT_EQ(m[4].str().rfind(expected[i].mnemonic, 0), 0u);
        EXPECT_EQ(m[5], expected[i].w);
        EXPECT_EQ(m[6], expected[i].status);
    }
    EXPECT_EQ(lines[3], "pc=0x0004 w=0x02 status=0x19 cycles=4");
}

TEST(ZepaRunOutput, HelpTellsTheOptions)
{
    const ProgramRun r = RunZepa({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Each listed option must appear in the help text.
    for (const char* option : {"--proc", "--steps", "--cycles", "--until", "--dump", "--eeprom", "--trace", "--pin",
                               "--break", "--clock"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace zepa::run::test
