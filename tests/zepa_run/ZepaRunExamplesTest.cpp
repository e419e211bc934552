// The shipped example programs of the simulated peripherals, run as the README shows them.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zepa::run::test {
namespace {

sim::test::Assembled AssembleExample(const std::string& name)
{
    std::ifstream in(std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/" + name + "/" + name + ".ASM");
    std::ostringstream text;
    text << in.rdbuf();
    return sim::test::Assemble(text.str(), "16f628");
}

// The greeting, then the echo of what comes in (a carriage return comes back as a line break).
TEST(ZepaRunExamples, UartEchoGreetsAndEchoes)
{
    const auto prog = AssembleExample("UartEcho");
    ASSERT_TRUE(prog.ok) << prog.log;
    const ProgramRun r = RunZepa({CodPath(prog), "--uart-in", "abc\r", "--uart-out", "--cycles", "60000"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("pc=")), "hello\r\nabc\r\n");
}

// One Timer1 overflow a second on the 32.768 kHz crystal; the processor sleeps in between.
TEST(ZepaRunExamples, Timer1ClockCountsSeconds)
{
    const auto prog = AssembleExample("Timer1Clock");
    ASSERT_TRUE(prog.ok) << prog.log;
    struct Case {
        const char* cycles;
        uint8_t seconds;
        uint8_t minutes;
    };
    for (const Case& c : {Case{"999000", 0, 0}, Case{"1001000", 1, 0}, Case{"3500000", 3, 0},
                          Case{"61500000", 1, 1}}) {
        SCOPED_TRACE(c.cycles);
        const ProgramRun r = RunZepa({CodPath(prog), "--cycles", c.cycles, "--dump"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto dump = ParseDump(r.out);
        EXPECT_EQ(dump[0x20], c.seconds);
        EXPECT_EQ(dump[0x06] & 0x3F, c.seconds);  // the LEDs on RB5..RB0
        EXPECT_EQ(dump[0x21], c.minutes);
    }
}

}  // namespace
}  // namespace zepa::run::test
