// The MPASM-compatible front end: its command line, and assemblies by the real gpasm behind it.

#include "BuildTestSupport.h"

#include "AssemblerRun.h"
#include "CrossReference.h"
#include "ErrorLines.h"
#include "MpasmOptions.h"

#include "core/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <cerrno>
#include <sys/wait.h>
#include <sys/stat.h>

namespace zepa::test {
namespace {

using mpasm::MpasmOptions;
using Lines = std::vector<std::string>;

// Passes the real file-existence check, which the parser needs to tell a source path beginning
// with "/" from a switch.
MpasmOptions Parse(const Lines& arguments)
{
    return mpasm::ParseMpasmArguments(arguments, [](const std::string& path) { return FileExists(path); });
}

TEST(MpasmOptionsTest, TheSwitchesTheBuildWrites)
{
    // These are exactly the switches the build passes. The other fields show the defaults: INHX8M
    // hex, tab size 8, error and list files on, no object file.
    const MpasmOptions o = Parse({"Blink.ASM", "/X+", "/C-", "/Q", "/P16F628A"});
    EXPECT_TRUE(o.problems.empty());
    EXPECT_EQ(o.source, "Blink.ASM");
    EXPECT_TRUE(o.crossReference.enabled);
    EXPECT_FALSE(o.caseSensitive);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.processor, "16F628A");
    EXPECT_EQ(o.hexFormat, "inhx8m");
    EXPECT_EQ(o.tabSize, 8);
    EXPECT_TRUE(o.errorFile.enabled);
    EXPECT_TRUE(o.listFile.enabled);
    EXPECT_FALSE(o.objectFile.enabled);
}

TEST(MpasmOptionsTest, EverySwitchForm)
{
    // Switch letters work in either case and with "-" as well as "/". The processor keeps its
    // case, and a leading "pic" is dropped, so "ppic12f675" gives "12f675". /T05 gives tab size 5,
    // and the defines are collected in order.
    const MpasmOptions o = Parse({"/rdec", "/W2", "/aINHX32", "/M-", "/x-", "/C+", "/ppic12f675", "/T05",
                                  "/dDEBUG", "-dLEVEL=3", "/E-", "/Lout/list.txt", "/O", "/S-", "prog.asm"});
    // gtest evaluates the streamed message only on failure, so front() is called only when
    // problems is not empty.
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_EQ(o.source, "prog.asm");
    EXPECT_EQ(o.radix, "dec");
    EXPECT_EQ(o.warningLevel, 2);
    EXPECT_EQ(o.hexFormat, "inhx32");
    EXPECT_EQ(o.macroExpansion, false);
    EXPECT_FALSE(o.crossReference.enabled);
    EXPECT_TRUE(o.caseSensitive);
    EXPECT_EQ(o.processor, "12f675");
    EXPECT_EQ(o.tabSize, 5);
    EXPECT_EQ(o.defines, (Lines{"DEBUG", "LEVEL=3"}));
    EXPECT_FALSE(o.errorFile.enabled);
    EXPECT_TRUE(o.listFile.enabled);
    EXPECT_EQ(o.listFile.path, "out/list.txt");
    EXPECT_TRUE(o.objectFile.enabled);
}

TEST(MpasmOptionsTest, BadCommandLines)
{
    struct Case {
        Lines arguments;
        const char* problem;
    };
    // An unknown letter and a known letter with a bad value give different texts. /T0 is refused,
    // while /T05 above is accepted. A second source file and no source file are problems too, and
    // each case yields exactly one problem.
    const Case cases[] = {
        {{"a.asm", "/Z"}, "Unknown command line switch: /Z"},
        {{"a.asm", "/W7"}, "Invalid command line switch: /W7"},
        {{"a.asm", "/RBIN"}, "Invalid command line switch: /RBIN"},
        {{"a.asm", "/T0"}, "Invalid command line switch: /T0"},
        {{"a.asm", "/C*"}, "Invalid command line switch: /C*"},
        {{"a.asm", "b.asm"}, "More than one source file: b.asm"},
        {{"/Q"}, "No source file given."},
    };
    for (const Case& c : cases) {
        const MpasmOptions o = Parse(c.arguments);
        ASSERT_EQ(o.problems.size(), 1u) << c.problem;
        EXPECT_EQ(o.problems[0], c.problem);
    }
    EXPECT_TRUE(Parse({"/?"}).help);
}

TEST(MpasmOptionsTest, AbsoluteSourcePathIsNoSwitch)
{
    TempDir dir;
    const std::string source = dir.Write("Tiny.ASM", "\tend\n");
    // The file exists, so its absolute path, which starts with "/", is taken as the source and not
    // as a switch.
    const MpasmOptions o = Parse({source, "/Q"});
    EXPECT_TRUE(o.problems.empty());
    EXPECT_EQ(o.source, source);
}

TEST(ErrorLinesTest, DiagnosticsAndProcessorDirectives)
{
    // The file name may contain spaces. It runs up to the line number that precedes " : ".
    const mpasm::Diagnostic d = mpasm::ParseDiagnostic("Warning[215] My Dir/Prog.ASM 14 : Processor superseded.");
    EXPECT_EQ(d.kind, mpasm::DiagnosticKind::Warning);
    EXPECT_EQ(d.number, 215);
    EXPECT_EQ(d.file, "My Dir/Prog.ASM");
    EXPECT_EQ(d.line, 14);
    // With no file part the file is empty, and text without a diagnostic prefix parses as Other.
    EXPECT_EQ(mpasm::ParseDiagnostic("Error[000]   : Unknown").file, "");
    EXPECT_EQ(mpasm::ParseDiagnostic("plain text").kind, mpasm::DiagnosticKind::Other);

    // The processor comes from p= in a list directive, wherever it stands among the options, or
    // from a processor directive. A p= after ";" is comment and is ignored. Names come back in
    // upper case, without a "p" or "pic" prefix.
    EXPECT_EQ(mpasm::DeclaredProcessor("\tLIST\tP=16F84A, R=DEC ; x"), "16F84A");
    EXPECT_EQ(mpasm::DeclaredProcessor("  list r=dec,p=p16f628a"), "16F628A");
    EXPECT_EQ(mpasm::DeclaredProcessor("\tprocessor pic12f675"), "12F675");
    EXPECT_EQ(mpasm::DeclaredProcessor("\tlist r=dec ; p=16f84"), std::nullopt);
    EXPECT_EQ(mpasm::NormalProcessorName("p16f84a"), "16F84A");
}

// Runs the front end with a real process behind it but with a fake clock.
class FrontEndRunTest : public ::testing::Test {
protected:
    // The fake clock runs far ahead of a real gpasm (every poll is 5 ms of it), so only the runs that
    // are about the time-out have one.
    int Run(const Lines& arguments, const std::string& gpasm = "gpasm", uint32_t timeoutMs = 0)
    {
        // Each run starts with empty captured output.
        out_.str("");
        err_.str("");
        mpasm::AssemblerEnvironment environment{gpasm, process_, clock_, out_, err_};
        environment.timeoutMs = timeoutMs;
        return mpasm::RunAssembler(Parse(arguments), environment);
    }
    std::string At(const std::string& name) const { return dir_.Path() + name; }

    TempDir dir_;
    PosixProcess process_;
    FakeClock clock_;
    std::ostringstream out_, err_;
};

TEST_F(FrontEndRunTest, CleanSourceLeavesUpperCaseOutputsAndAnEmptyErrorFile)
{
    const std::string source = dir_.Write("Blink.ASM", kSmallProgram);
    // Made stale before the run. /X- then makes the front end delete it.
    dir_.Write("Blink.XRF", "stale");  // removed: /X- asks for none
    EXPECT_EQ(Run({source, "/X-", "/C-", "/Q", "/P16F84A"}), mpasm::kExitClean) << err_.str();
    for (const char* name : {"Blink.COD", "Blink.HEX", "Blink.LST", "Blink.ERR"})
        EXPECT_TRUE(Exists(At(name))) << name;
    EXPECT_FALSE(Exists(At("Blink.XRF")));
    // No lower-case debug file is left beside the upper-case one.
    EXPECT_FALSE(Exists(At("Blink.cod")));
    EXPECT_EQ(ReadFile(At("Blink.ERR")), "");
    EXPECT_EQ(out_.str(), "");  // quiet
    // INHX8M, as MPASM writes by default: no extended address record.
    EXPECT_EQ(ReadFile(At("Blink.HEX")).find(":02000004"), std::string::npos);
    // Nothing else is left in the directory.
    int files = 0;
    // Counts every entry. The source plus COD, HEX, LST and ERR make five, so nothing temporary or
    // stale remains.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        ++files;
    EXPECT_EQ(files, 5);
}

TEST_F(FrontEndRunTest, ProcessorWarningOnlyWhenTheSourceAsksForAnother)
{
    const std::string source = dir_.Write("Blink.ASM", kSmallProgram);  // list p=16f84a
    EXPECT_EQ(Run({source, "/P16F84A", "/Q"}), mpasm::kExitClean);
    EXPECT_EQ(ReadFile(At("Blink.ERR")), "");
    EXPECT_EQ(Run({source, "/P16F628A", "/Q"}), mpasm::kExitClean);
    const std::string errors = ReadFile(At("Blink.ERR"));
    // rfind with position 0 only matches at the start, so this tests the prefix.
    EXPECT_EQ(errors.rfind("Warning[215] ", 0), 0u) << errors;
    EXPECT_NE(errors.find(source + " 1 : "), std::string::npos) << errors;
}

TEST_F(FrontEndRunTest, ErrorsLeaveNoProgramBehind)
{
    const std::string source = dir_.Write("Blink.ASM", kSmallProgram);
    // A first clean run leaves a COD, so the failing run can be shown to remove it.
    ASSERT_EQ(Run({source, "/Q"}), mpasm::kExitClean);
    ASSERT_TRUE(Exists(At("Blink.COD")));
    // "missing" is never defined, which gives Error[113].
    dir_.Write("Blink.ASM", "\tlist p=16f84a\n\tgoto missing\n\tend\n");
    // Run without /Q, so the report also goes to standard output.
    EXPECT_EQ(Run({source}), mpasm::kExitErrors);
    EXPECT_FALSE(Exists(At("Blink.COD")));
    EXPECT_FALSE(Exists(At("Blink.HEX")));
    EXPECT_TRUE(Exists(At("Blink.LST")));
    const std::string errors = ReadFile(At("Blink.ERR"));
    EXPECT_NE(errors.find("Error[113]"), std::string::npos) << errors;
    // Not quiet: the report and a summary on standard output.
    EXPECT_NE(out_.str().find(errors), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("1 errors, 0 warnings, 0 messages"), std::string::npos) << out_.str();
}

TEST_F(FrontEndRunTest, FailuresOfItsOwnGoToTheErrorFile)
{
    const std::string source = dir_.Write("Blink.ASM", kSmallProgram);
    // The front end's own failures (a bad switch, an assembler that cannot start, the time-out)
    // exit with kExitFailure. A missing source or a failing gpasm counts as assembly errors.
    EXPECT_EQ(Run({source, "/Q", "/Z"}), mpasm::kExitFailure);
    EXPECT_EQ(ReadFile(At("Blink.ERR")), "Error[000]   : Unknown command line switch: /Z\n");

    EXPECT_EQ(Run({source, "/Q"}, "/nonexistent/gpasm"), mpasm::kExitFailure);
    EXPECT_EQ(ReadFile(At("Blink.ERR")),
              "Error[000]   : Cannot run the assembler /nonexistent/gpasm: No such file or directory\n");
    EXPECT_FALSE(Exists(At("Blink.COD")));

    EXPECT_EQ(Run({At("Gone.ASM"), "/Q"}), mpasm::kExitErrors);
    EXPECT_EQ(ReadFile(At("Gone.ERR")), "Error[105]   : Cannot open file. Source file \"" + At("Gone.ASM") +
                                            "\" not found.\n");

    // A gpasm that fails without saying why still makes an error of it.
    dir_.Write("fails.sh", "#!/bin/sh\nexit 4\n");
    ASSERT_EQ(::chmod(At("fails.sh").c_str(), 0755), 0);
    // The script exits with 4 and prints nothing. The run still counts as errors and writes an
    // Error[000] line naming the exit code.
    EXPECT_EQ(Run({source, "/Q"}, At("fails.sh")), mpasm::kExitErrors);
    EXPECT_NE(ReadFile(At("Blink.ERR")).find("Error[000]   : The assembler " + At("fails.sh") +
                                             " ended with exit code 4."),
              std::string::npos);
}

TEST_F(FrontEndRunTest, GpasmThatNeverEndsIsEndedAfterTheTimeOut)
{
    const std::string source = dir_.Write("Blink.ASM", kSmallProgram);
    dir_.Write("hang.sh", "#!/bin/sh\nexec sleep 1000\n");
    ASSERT_EQ(::chmod(At("hang.sh").c_str(), 0755), 0);
    // At 5 ms per poll, the fake clock reaches 20 000 ms after about 4000 polls, long before the
    // script's sleep ends. The message states this as 20 s.
    EXPECT_EQ(Run({source, "/Q"}, At("hang.sh"), 20'000), mpasm::kExitFailure);
    EXPECT_EQ(ReadFile(At("Blink.ERR")),
              "Error[000]   : The assembler " + At("hang.sh") + " did not finish within 20 s and was ended.\n");
    EXPECT_GE(clock_.TotalSlept(), 20'000u);
    // Ended and collected: no child of ours is left, running or not.
    int status = 0;
    // waitpid for any child with WNOHANG returns -1 with ECHILD only when this process has no
    // children left. So the ended script was also collected.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(Exists(At("Blink.COD")));
}

TEST_F(FrontEndRunTest, OutputSwitchesAndListingTabs)
{
    const std::string source = dir_.Write("Blink.ASM", kSmallProgram);
    // /E- turns the error file off, /L and /X with a path set the listing and cross-reference file
    // names, and /T4 sets tab stops every 4 columns.
    EXPECT_EQ(Run({source, "/Q", "/E-", "/L" + At("list.txt"), "/T4", "/X" + At("refs.txt")}), mpasm::kExitClean);
    EXPECT_FALSE(Exists(At("Blink.ERR")));
    EXPECT_FALSE(Exists(At("Blink.LST")));
    const std::string listing = ReadFile(At("list.txt"));
    EXPECT_EQ(listing.find('\t'), std::string::npos);
    // "start:" is 6 characters, so its tab pads to column 8 with two spaces. "clrf" ends exactly
    // at column 12, so the next tab pads four spaces to 16.
    EXPECT_NE(listing.find("start:  clrf    count"), std::string::npos) << listing;  // tab stops of 4
    EXPECT_NE(ReadFile(At("refs.txt")).find("loop"), std::string::npos);
    // "a" plus 3 spaces reaches column 4, and a tab at the start of a line becomes 4 spaces.
    EXPECT_EQ(mpasm::ExpandTabs("a\tb\n\tc", 4), "a   b\n    c");
}

TEST_F(FrontEndRunTest, CrossReferenceNamesDefinitionsAndUses)
{
    dir_.Write("defs.inc", "LED_PORT equ 6\n#define LED LED_PORT,0\n");
    const std::string source = dir_.Write("Xref.ASM",
                                          "\tlist p=16f84a\n"              // 1
                                          "#include \"defs.inc\"\n"        // 2
                                          "\tcblock 0x0c\n"                 // 3
                                          "\t  cnt, flags\n"                // 4
                                          "\tendc\n"                        // 5
                                          "pulse\tmacro n\n"                // 6
                                          "\tmovlw n\n"                     // 7
                                          "\tendm\n"                        // 8
                                          "\torg 0\n"                       // 9
                                          "start:\tbsf LED\n"               // 10
                                          "loop\tpulse b'0101'\n"           // 11
                                          "\tincf cnt, f ; not flags\n"     // 12
                                          "\tmovf cnt, w\n"                 // 13
                                          "\tgoto loop\n"                   // 14
                                          "\tend\n");
    ASSERT_EQ(Run({source, "/Q", "/X+"}), mpasm::kExitClean) << ReadFile(At("Xref.ERR"));
    // Rows are keyed by their first word, the symbol name. A later row with the same name replaces
    // an earlier one.
    std::map<std::string, std::string> rows;
    std::istringstream in(ReadFile(At("Xref.XRF")));
    std::string row;
    while (std::getline(in, row)) {
        std::istringstream words(row);
        std::string name;
        words >> name;
        rows[name] = row;
    }
    const auto has = [&](const std::string& name, const std::string& part) {
        EXPECT_NE(rows[name].find(part), std::string::npos) << name << ": " << rows[name];
    };
    has("cnt", "0000000C");
    has("cnt", "Xref.ASM 4 ");
    has("cnt", "Xref.ASM 12 13");
    has("flags", "Xref.ASM 4");
    EXPECT_EQ(rows["flags"].find("12"), std::string::npos) << rows["flags"];  // only in a comment
    has("loop", "Xref.ASM 11 ");
    has("loop", "Xref.ASM 14");
    has("pulse", "(macro)");
    has("pulse", "Xref.ASM 6 ");
    // A #define's value is its text. Names from defs.inc are listed under that file.
    has("LED", "LED_PORT,0");
    has("LED", "defs.inc 2 ");
    has("LED", "Xref.ASM 10");
    has("LED_PORT", "defs.inc 1 ");
    has("LED_PORT", "defs.inc 2");
    EXPECT_EQ(rows.count("__CODE_END"), 0u);  // predefined and unused
}

TEST(CrossReferenceTest, SymbolTableAcrossPagesAndDependencyLists)
{
    // Two symbol-table pages are separated by a form feed and a repeated header. Reading stops at
    // the memory usage map, so NOTASYMBOL is not taken, and mac, which has no value, gets an empty
    // one.
    const std::string listing =
        "LOC  LINE  SOURCE\n"
        "SYMBOL TABLE\n  LABEL                             VALUE\n\n"
        "ALPHA                             00000001\n"
        "\fgpasm-1.4.0 #1107   x.asm   PAGE  2\n\n\n"
        "SYMBOL TABLE\n  LABEL                             VALUE \n\n"
        "LED                               PORTB,0\n"
        "mac                               \n\n\n"
        "MEMORY USAGE MAP ('X' = Used,  '-' = Unused)\n"
        "NOTASYMBOL                        00000002\n";
    const auto symbols = mpasm::ReadListingSymbols(listing);
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].name, "ALPHA");
    EXPECT_EQ(symbols[1].value, "PORTB,0");
    EXPECT_EQ(symbols[2].name, "mac");
    EXPECT_EQ(symbols[2].value, "");

    EXPECT_EQ(mpasm::ReadDependencyFiles("out/x.hex :  \\\n  x.asm \\\n  My\\ Dir/a.inc \\\n  /usr/b.inc\n"),
              (Lines{"x.asm", "My Dir/a.inc", "/usr/b.inc"}));
}

}  // namespace
}  // namespace zepa::test
