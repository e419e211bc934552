// zepa-run's state line and register dump against gpsim for the same assembled program: the debug
// file's own processor for a 14-bit core, a HEX file with --proc for a 12-bit one.
//
// Left out of the comparison, as gpsim's own departures from the chips:
// - PCL: stopped at an execution break, gpsim's dump shows PCL one ahead of its PC.
// - TRISA of the 16F84: gpsim gives it six bits (0x3F after reset) where the port has five (0x1F).

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zepa::run::test {
namespace {

const char* kProgram14 = R"(
        cblock 0x20
        acc, i, cnt, sum, res0, res1, res2, depth
        buf:8
        endc
        org 0
        goto main
table   addwf PCL,f
        retlw 0x11
        retlw 0x22
        retlw 0x44
        retlw 0x88
recurse incf depth,f
        decfsz cnt,f
        call recurse
        return
main    clrf i
        movlw 0x5A
        movwf acc
loop    movf i,w
        addwf acc,f
        movf STATUS,w
        andlw 0x07
        xorwf res0,f
        rlf res0,f
        movf i,w
        subwf acc,w
        sublw 0x37
        movf STATUS,w
        andlw 0x07
        addwf res1,f
        swapf acc,w
        xorwf res1,f
        comf res2,w
        iorwf res0,w
        rrf res2,f
        incfsz i,f
        goto loop
        movlw buf
        movwf FSR
        movlw 8
        movwf cnt
fillp   movf cnt,w
        xorlw 0xA5
        movwf INDF
        incf FSR,f
        decfsz cnt,f
        goto fillp
        clrf i
cg      movf i,w
        call table
        addwf sum,f
        rlf sum,f
        incf i,f
        btfss i,2
        goto cg
        movlw 6
        movwf cnt
        call recurse
        bsf STATUS,RP0
        movlw 0x3C
        movwf 0xA0
        bcf STATUS,RP0
        movf acc,w
done    goto done
)";

const char* kProgram12 = R"(
acc     equ 0x07
i       equ 0x08
cnt     equ 0x09
res0    equ 0x0A
res1    equ 0x0B
sum     equ 0x0C
buf     equ 0x10
        org 0
        goto main
table   addwf PCL,f
        retlw 0x11
        retlw 0x22
        retlw 0x44
        retlw 0x88
main    clrf i
        movlw 0x5A
        movwf acc
loop    movf i,w
        addwf acc,f
        movf STATUS,w
        andlw 0x07
        xorwf res0,f
        rlf res0,f
        movf i,w
        subwf acc,w
        movwf res1
        swapf acc,w
        xorwf res1,f
        incfsz i,f
        goto loop
        movlw buf
        movwf FSR
        movlw 8
        movwf cnt
fillp   movf cnt,w
        xorlw 0xA5
        movwf INDF
        incf FSR,f
        decfsz cnt,f
        goto fillp
        clrf FSR
        clrf i
cg      movf i,w
        call table
        addwf sum,f
        incf i,f
        btfss i,2
        goto cg
        movf acc,w
done    goto done
)";

struct Case {
    const char* gpasm;
    const char* proc;  // empty: the debug file is run, naming its processor
    const char* body;
    std::vector<uint16_t> specials;  // special registers the program leaves a value in
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.gpasm; }

std::string Hex(unsigned v)
{
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

class ZepaRunGpsim : public ::testing::TestWithParam<Case> {};

TEST_P(ZepaRunGpsim, StateAndDumpAgree)
{
    ASSERT_TRUE(ToolsPresent()) << "gpasm and gpsim are needed (scripts/install-deps)";
    const Case& c = GetParam();
    const auto prog = AssembleBody(c.gpasm, "_WDT_OFF & _XT_OSC", c.body);
    ASSERT_TRUE(prog.ok);
    const std::string done = Hex(prog.Address("done"));
    const ProgramRun r = *c.proc ? RunZepa({"--proc", c.proc, HexPath(prog), "--until", done, "--dump"})
                                 : RunZepa({CodPath(prog), "--until", "done", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = FindState(r.out);
    ASSERT_TRUE(state) << r.out;
    const auto dump = ParseDump(r.out);

    const sim::test::GpsimResult g = sim::test::RunGpsim(prog, "done");
    ASSERT_TRUE(g.ok) << g.log;
    EXPECT_EQ(state->pc, g.pc);
    EXPECT_EQ(state->w, g.w);
    EXPECT_EQ(state->status, g.status);
    EXPECT_EQ(state->cycles, g.cycles);

    // Every general-purpose register of the program's processor (gpsim's view of the file).
    const auto core = sim::test::MakeCore(*c.proc ? c.proc : c.gpasm);
    ASSERT_TRUE(core);
    int compared = 0;
    for (const auto& [first, last] : core->Model().gprRanges) {
        for (uint16_t a = first; a <= last; ++a) {
            const auto it = g.ram.find(a);
            if (it == g.ram.end())
                continue;
            ASSERT_TRUE(dump.count(a)) << Hex(a);
            EXPECT_EQ(dump.at(a), it->second) << "register " << Hex(a);
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
    for (const uint16_t a : c.specials) {
        ASSERT_TRUE(g.ram.count(a)) << Hex(a);
        EXPECT_EQ(dump.at(a), g.ram.at(a)) << "register " << Hex(a);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ZepaRunGpsim,
                         ::testing::Values(Case{"16f84", "", kProgram14, {0x03, 0x04, 0x0A, 0x0B, 0x81, 0x86}},
                                           Case{"16f877", "", kProgram14, {0x03, 0x04, 0x0A, 0x0B, 0x81, 0x83}},
                                           Case{"12c508", "12C508A", kProgram12, {0x03, 0x04}}),
                         [](const auto& info) { return std::string(info.param.gpasm); });

}  // namespace
}  // namespace zepa::run::test
