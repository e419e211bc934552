// Every error ends zepa-run with exit code 2, a message on stderr and nothing on stdout.

#include "RunOptions.h"
#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace zepa::run::test {
namespace {

// Each case runs the program with only its own arguments. It must end with exit code 2, a stderr
// text that starts with "zepa-run: " and contains the expected part, and empty stdout.
TEST(ZepaRunErrors, ExitCode2WithAMessage)
{
    // A small 16F84A program whose label done loops on itself. Its debug file and HEX file serve
    // most cases.
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    ASSERT_TRUE(prog.ok);
    // A debug file for a processor that the table lacks, and one for a processor without a model.
    const auto foreign = AssembleBody("16f88", "_WDT_OFF & _XT_OSC", "        org 0\n        nop\n");
    ASSERT_TRUE(foreign.ok);
    const auto unmodelled = AssembleBody("16f876", "_WDT_OFF & _XT_OSC", "        org 0\n        nop\n");
    ASSERT_TRUE(unmodelled.ok);
    // The build's directory is also passed as a program path in one case, which must fail with
    // "cannot read".
    const std::string dir = prog.dir;
    std::ofstream(dir + "/broken.hex") << ":020000000000FE\n:02000200ZZ00FE\n:00000001FF\n";
    // Text far shorter than a debug file, which its case expects to be reported as damaged.
    std::ofstream(dir + "/short.cod") << "not a debug file";
    // A byte-for-byte copy of the debug file under a .bin name. Its case expects a message that
    // mentions *.cod.
    std::ofstream(dir + "/copy.bin") << std::ifstream(CodPath(prog), std::ios::binary).rdbuf();
    // A FIFO or a device in place of the program file is refused at once, never read or waited on.
    ASSERT_EQ(::mkfifo((dir + "/pipe.cod").c_str(), 0600), 0);

    const std::string cod = CodPath(prog);
    const std::string hex = HexPath(prog);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Only the part of each message shown is fixed. For example, "cannot read" alone covers the
    // missing HEX file, whose full text is not checked.
    const Case cases[] = {
        {{}, "no program file given"},
        {{"--proc", "16F999", hex}, "unknown processor 16F999"},
        {{"--proc", "16F999", cod}, "unknown processor 16F999"},
        {{dir + "/missing.cod"}, "cannot read " + dir + "/missing.cod"},
        {{"--proc", "16F84A", dir + "/missing.hex"}, "cannot read"},
        {{dir}, "cannot read"},
        {{dir + "/pipe.cod"}, "cannot read " + dir + "/pipe.cod"},
        {{"--proc", "16F84A", "/dev/zero"}, "cannot read /dev/zero"},
        {{dir + "/short.cod"}, "damaged debug file"},
        {{dir + "/copy.bin"}, "*.cod"},
        {{"--proc", "16F84A", dir + "/broken.hex"}, "bad HEX record in line 2"},
        {{hex}, "--proc is needed"},
        {{CodPath(foreign)}, "names a processor zepa does not know"},
        {{CodPath(unmodelled)}, "no model of PIC16F876"},
        {{"--proc", "16F876", hex}, "no model of PIC16F876"},
        {{cod, "--until", "nowhere"}, "label not found: nowhere"},
        {{"--proc", "16F84A", hex, "--until", "done"}, "label not found: done (a HEX file has no labels"},
        {{cod, "--break", "nowhere"}, "label not found: nowhere"},
        {{cod, "--until", "0x400"}, "address outside program memory: 0x400"},
        {{cod, "--frobnicate"}, "unknown option --frobnicate"},
        {{cod, "--dump=yes"}, "unknown option --dump=yes"},
        {{cod, "--steps"}, "missing value after --steps"},
        {{cod, "--steps", "ten"}, "not a number: ten"},
        {{cod, "--cycles", "-5"}, "not a number: -5"},
        {{cod, "--clock", "0"}, "not a number: 0"},
        {{cod, "--steps", "1", "--cycles", "2"}, "give one"},
        {{cod, "--until", "done", "--until", "done"}, "give one"},
        {{cod, "--until", "done", "--cycles", "5", "--cycles", "6"}, "give one"},
        {{cod, cod}, "only one program file"},
        {{cod, "--pin", "RB0"}, "a pin is set as NAME=0 or NAME=1"},
        {{cod, "--pin", "RB0=high"}, "a pin is set as NAME=0 or NAME=1"},
        {{cod, "--pin", "RC0=1"}, "no such pin on PIC16F84A: RC0"},
        {{cod, "--pin", "RA5=1"}, "no such pin on PIC16F84A: RA5"},
        {{cod, "--pin", "GP0=1"}, "no such pin on PIC16F84A: GP0"},
        {{"--proc", "16C54C", hex, "--eeprom"}, "no data EEPROM on PIC16C54C"},
    };
    for (const Case& c : cases) {
        // The printed argument list is attached to every failure inside the loop, telling which
        // case failed.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProgramRun r = RunZepa(c.args);
        EXPECT_EQ(r.exitCode, 2);
        // rfind from position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(r.err.rfind("zepa-run: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// A debug file built for the 16F84 runs when --proc names PIC16F84A, with exit code 0 and a
// warning on stderr. The PIC prefix is accepted in the --proc name.
TEST(ZepaRunErrors, ForeignProcessorOfADebugFileIsAWarning)
{
    const auto prog = AssembleBody("16f84", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    ASSERT_TRUE(prog.ok);
    const ProgramRun r = RunZepa({"--proc", "PIC16F84A", CodPath(prog), "--until", "done"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("warning: the debug file was built for PIC16F84, running it as PIC16F84A"),
              std::string::npos)
        << r.err;
}

// gpasm names the 12C508 and the 16C54 in a revision the table lacks. With --proc, a debug file of
// another part of the same core runs with a warning (the HEX file of the same build runs too);
// code of the other core is refused, and a name that is no revision of a known part stays unknown.
TEST(ZepaRunErrors, DebugFileOfAnotherPartOfTheSameCoreRunsWithAWarning)
{
    // The program increments register 0x10 once and then spins at done, so the dump at 0x10 must
    // read 1 if it ran.
    const std::string body = "        org 0\n        incf 0x10,f\ndone    goto done\n";
    const auto c508 = AssembleBody("12c508", "_WDT_OFF & _IntRC_OSC", body);
    ASSERT_TRUE(c508.ok) << c508.log;
    const auto c54 = AssembleBody("16c54", "_WDT_OFF & _XT_OSC", body);
    ASSERT_TRUE(c54.ok) << c54.log;
    const auto f84a = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", body);
    ASSERT_TRUE(f84a.ok) << f84a.log;
    const auto f88 = AssembleBody("16f88", "_WDT_OFF & _XT_OSC", body);
    ASSERT_TRUE(f88.ok) << f88.log;

    struct Runs {
        const sim::test::Assembled* program;
        const char* warning;
    };
    // Both the 12C508 build and the 16C54 build run under --proc 12C508A, each with a warning
    // naming the part it was built for.
    for (const Runs& c : {Runs{&c508, "warning: the debug file was built for PIC12C508, running it as PIC12C508A"},
                          Runs{&c54, "warning: the debug file was built for PIC16C54, running it as PIC12C508A"}}) {
        SCOPED_TRACE(c.warning);
        const ProgramRun r = RunZepa({"--proc", "12C508A", CodPath(*c.program), "--until", "done", "--dump"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        EXPECT_EQ(ParseDump(r.out)[0x10], 1) << r.out;
    }

    // A 16F84A build under --proc 12C508A is refused with exit code 2, a core mismatch message and
    // nothing on stdout.
    const ProgramRun other = RunZepa({"--proc", "12C508A", CodPath(f84a), "--until", "done"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find("the debug file was built for PIC16F84A, whose core differs from PIC12C508A"),
              std::string::npos)
        << other.err;
    EXPECT_EQ(other.out, "");

    // The 16F88 debug file stays unknown even when --proc names a known part.
    const ProgramRun unknown = RunZepa({"--proc", "16F84A", CodPath(f88), "--until", "done"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("names a processor zepa does not know"), std::string::npos) << unknown.err;
}

// The one place where the options combine: --cycles limits --until in either order.
TEST(ZepaRunErrors, CyclesLimitUntilInEitherOrder)
{
    // The same options appear in two orders and in both spellings, a separate value and
    // name=value. Each must parse to an Until run limited to 7 cycles, with the file kept apart
    // from the option values.
    for (const auto& args : {std::vector<std::string>{"f.cod", "--until", "x", "--cycles", "7"},
                             std::vector<std::string>{"--cycles=7", "f.cod", "--until=x"}}) {
        const ParsedOptions p = ParseRunOptions(args);
        ASSERT_TRUE(p.Ok()) << p.error;
        EXPECT_EQ(p.options.run, RunKind::Until);
        EXPECT_EQ(p.options.until, "x");
        EXPECT_EQ(p.options.cycleLimit, 7u);
        EXPECT_EQ(p.options.file, "f.cod");
    }
    // ParseNumber takes hex with 0x and plain decimal. A bare 0x and a value too large for the
    // result give no number.
    EXPECT_EQ(ParseNumber("0x1F"), 31u);
    EXPECT_EQ(ParseNumber("31"), 31u);
    EXPECT_EQ(ParseNumber("0x"), std::nullopt);
    EXPECT_EQ(ParseNumber("99999999999999999999999"), std::nullopt);
}

}  // namespace
}  // namespace zepa::run::test
