// The build's sequence with a scripted assembler or language tool: what it logs, which boxes it
// shows, what it asks of run control and the views, and how it acts on the error file and on every
// result of reading the debug file. The debug files are made by gpasm and then damaged on purpose.

#include "BuildTestSupport.h"

#include "core/debug/BuildTexts.h"
#include "core/settings/LanguageTool.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Each test builds project "Blink" in a temporary directory against a fake process and a recording
// host. The debug file's bytes come from a single real gpasm run per suite.
class BuildSequenceTest : public ::testing::Test {
protected:
    // Runs once before the whole suite, so gpasm is invoked once. Its directory is deleted on
    // return, and only the bytes in goodCod_ remain. gpasm must be reachable from the shell.
    static void SetUpTestSuite()
    {
        TempDir dir;
        dir.Write("Blink.ASM", kSmallProgram);
        ASSERT_TRUE(Gpasm(dir.Path(), "Blink.ASM", "16f84a"));
        // gpasm writes the debug file in lower case. The tests write these bytes back as
        // "Blink.COD", the name the build reads.
        goodCod_ = ReadFile(dir.Path() + "Blink.cod");
        // At least two 512-byte blocks. This puts the cuts to 600 and to 100 bytes in
        // EveryDebugFileResult inside the second block and the first block.
        ASSERT_GE(goodCod_.size(), 1024u);
    }

    // Before each test the fixture's directory holds Blink.ASM, which the build checks for before
    // it starts anything.
    void SetUp() override { dir_.Write("Blink.ASM", kSmallProgram); }

    // The assembler or tool leaves this error file (none for nullptr) and debug file (none when empty).
    void QueueTool(const char* errorFile, const std::string& cod, int exitCode = 0)
    {
        FakeProcess::Script script;
        // A local copy, so the lambda captures a string by value and not the fixture.
        const std::string directory = dir_.Path();
        // Captures by value, so the script stays valid after QueueTool returns. errorFile is only
        // a pointer, so its text must live as long as the queue, as the string literals passed
        // here do. The files appear when the fake process starts.
        script.onStart = [directory, errorFile, cod](const ProcessCommand&) {
            // nullptr writes no error file, while "" writes an empty one. The build treats the two
            // differently.
            if (errorFile)
                WriteFile(directory + "Blink.ERR", errorFile);
            if (!cod.empty())
                WriteFile(directory + "Blink.COD", cod);
        };
        script.exitCode = exitCode;
        // The script keeps the process running for three polls. The clean build then counts four
        // polls in all.
        script.pollsUntilExit = 3;
        process_.Queue(std::move(script));
    }

    // Stores the value little-endian, low byte first: for 0x0A8C, cod[offset] gets 0x8C and
    // cod[offset+1] gets 0x0A. cod is taken by value, so the caller's string is left unchanged.
    static std::string Patched(std::string cod, std::size_t offset, uint16_t value)
    {
        cod[offset] = static_cast<char>(value & 0xFF);
        cod[offset + 1] = static_cast<char>(value >> 8);
        return cod;
    }
    // Reads the same layout back. Each byte goes through uint8_t first, so a char above 0x7F does
    // not sign-extend: bytes 0x8C, 0x0A give 0x0A8C.
    static uint16_t Word(const std::string& cod, std::size_t offset)
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(cod[offset]) | static_cast<uint8_t>(cod[offset + 1]) << 8);
    }

    // Shared by every test and filled only in SetUpTestSuite.
    static inline std::string goodCod_;
    TempDir dir_;
    // Must stay declared after dir_, because members initialize in declaration order and bench_
    // reads dir_.Path().
    BuildBench bench_{dir_.Path(), "Blink"};
    FakeProcess process_;
};

TEST_F(BuildSequenceTest, CleanAssemblyReadsTheDebugFileAndUploads)
{
    QueueTool("", goodCod_);
    const BuildOutcome outcome = bench_.Run(process_);

    EXPECT_EQ(outcome.end, BuildEnd::DebugFileRead);
    EXPECT_EQ(outcome.cod, CodResult::Read);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(bench_.debugInfoValid);
    ASSERT_EQ(process_.Started().size(), 1u);
    EXPECT_EQ(process_.Polls(), 4);  // waited until the program ended
    const ProcessCommand& started = process_.Started()[0];
    EXPECT_EQ(started.program, std::string(ZEPA_APP_DIR) + "Asm/MPASMWIN");
    // The process gets separate arguments. The console shows them joined in the command-line text
    // below, with its own spacing.
    EXPECT_EQ(started.arguments, (Lines{"Blink.ASM", "/X+", "/C-", "/Q", "/P16F84A"}));
    EXPECT_EQ(started.workingDirectory, dir_.Path());

    const Lines head{"Halt", "Reset", "Assemble...", dir_.Path() + "Blink.ASM", "Command Line:",
                     std::string(ZEPA_APP_DIR) + "Asm/MPASMWIN Blink.ASM  /X+ /C-  /Q /P16F84A", "Assembled OK. ", "",
                     "Reading debugging information from file:", " -> " + dir_.Path() + "Blink.COD"};
    const Lines lines = bench_.Lines();
    // The extra line leaves room for the closing verdict checked after the head.
    ASSERT_GE(lines.size(), head.size() + 1);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(lines.back(), "Debug info file (.COD) is OK.");
    EXPECT_TRUE(bench_.ui.Messages().empty());
    // The order is what is checked: halt first, polling suspended for the whole build, the upload
    // only after a clean read, and polling resumed last.
    EXPECT_EQ(bench_.host.calls, (Calls{"HaltAndReset", "SuspendPolling", "UploadWithReport", "StartUpCodeStep",
                                        "FillBuildResults", "FillCodeViews", "ResumePolling"}));
    // org 0 puts clrf at address 0, so address 1 holds the incf. The label that the debug file
    // gives that address is "loop".
    EXPECT_EQ(bench_.image->words[1], 0x0A8C);  // incf 0x0C,f
    EXPECT_EQ(bench_.info->Label(1), "loop");
}

TEST_F(BuildSequenceTest, ErrorFileVerdicts)
{
    struct Case {
        const char* errorFile;  // nullptr: the assembler left none
        const char* okLine;     // nullptr: the build stops with errors
    };
    // Message, Warning and Error prefixes count in either case. Any Error line fails the build,
    // even among warnings and messages, and a missing error file fails it too.
    const Case cases[] = {
        {"", "Assembled OK. "},
        {"Warning[202] Blink.ASM 5 : Argument out of range.\n", "Assembled OK. WARNINGS DETECTED!"},
        {"Message[302] Blink.ASM 4 : Register in operand not in bank 0.\n", "Assembled OK. MESSAGES DETECTED!"},
        {"Message[302] a\nWarning[202] b\n", "Assembled OK. WARNINGS AND MESSAGES DETECTED!"},
        {"warning[202] lower case counts too\n", "Assembled OK. WARNINGS DETECTED!"},
        {"error[113]   Blink.ASM 3 : Symbol not previously defined (cnt)\n", nullptr},
        {"Warning[202] a\nError[181] b\nMessage[302] c\n", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh directory, bench and process for each case, so no file, log or queue carries
        // over.
        TempDir dir;
        dir.Write("Blink.ASM", kSmallProgram);
        BuildBench bench(dir.Path(), "Blink");
        FakeProcess process;
        FakeProcess::Script script;
        // Capturing by reference holds because the script runs inside Run in the same iteration. A
        // good debug file is written even in failing cases, which shows that errors stop the build
        // before that file is read.
        script.onStart = [&](const ProcessCommand&) {
            if (c.errorFile)
                WriteFile(dir.Path() + "Blink.ERR", c.errorFile);
            WriteFile(dir.Path() + "Blink.COD", goodCod_);
        };
        process.Queue(script);
        const BuildOutcome outcome = bench.Run(process);
        // A null pointer cannot be streamed into the failure message, so it gets a readable label.
        const std::string label = c.errorFile ? c.errorFile : "(no error file)";
        if (c.okLine) {
            EXPECT_EQ(outcome.end, BuildEnd::DebugFileRead) << label;
            EXPECT_TRUE(bench.HasLine(c.okLine)) << label;
            EXPECT_TRUE(bench.ui.Messages().empty()) << label;
            continue;
        }
        EXPECT_EQ(outcome.end, BuildEnd::AssemblyErrors) << label;
        EXPECT_FALSE(bench.debugInfoValid) << label;
        EXPECT_EQ(bench.LinesFrom("ERRORS FOUND DURING ASSEMBLY!"),
                  (Lines{"ERRORS FOUND DURING ASSEMBLY!", "",
                         "You have to check assembler output files and correct the source code."}))
            << label;
        EXPECT_FALSE(bench.HasLine("Reading debugging information from file:")) << label;
        EXPECT_EQ(bench.ui.MessageTexts(MsgKind::Error), Lines{build_texts::kErrorsFound}) << label;
        // After assembly errors the results page is shown and there is no upload and no refill of
        // the views.
        EXPECT_EQ(bench.host.calls, (Calls{"HaltAndReset", "SuspendPolling", "BringMainWindowToFront",
                                           "ShowBuildResults(1)", "ResumePolling"}))
            << label;
        EXPECT_EQ(bench.info->Label(1), AddressName(1)) << label;  // the old program stays
    }
}

TEST_F(BuildSequenceTest, EveryDebugFileResult)
{
    // Stores one less than the word at 0x1B2 into 0x1B4: if that word were 20, 19 would be
    // written. The case labelled "reversed line table" expects this file to give
    // LineTableReversed.
    const std::string noLines = Patched(goodCod_, 0x1B4, static_cast<uint16_t>(Word(goodCod_, 0x1B2) - 1));
    // The same change on another pair of words: the word at 0x1AE minus one goes into 0x1B0, for
    // the case labelled "reversed name table".
    const std::string reversedNames = Patched(goodCod_, 0x1B0, static_cast<uint16_t>(Word(goodCod_, 0x1AE) - 1));
    std::string unknownProcessor = goodCod_;
    // Seven bytes are replaced by seven: a count byte of 6 followed by the six characters
    // "16X999". The file keeps its length.
    unknownProcessor.replace(0x1C5, 7, std::string("\x06") + "16X999");
    // Every failed read except UnknownProcessor logs this line and then its own text.
    const std::string prefix = "ERROR during COD file generation! Error code: ";

    struct Case {
        const char* label;
        std::string cod;  // empty: no debug file at all
        CodResult result;
        Lines lines;            // the lines after the reader's own
        MsgKind boxKind;
        bool box;
    };
    // "missing" logs but shows no box. The unknown processor logs nothing under the prefix and
    // shows a warning. The too-short file shows an information box, and the others show an error
    // box.
    const Case cases[] = {
        {"missing", "", CodResult::FileMissing,
         {prefix, "Warning: COD file not found!", " => Going to assemble source file(s)."}, MsgKind::Error, false},
        {"cut short", goodCod_.substr(0, 600), CodResult::BlockUnreadable,
         {prefix, "Error2: Error in BlockRead (size <> 512)!"}, MsgKind::Error, true},
        {"reversed name table", reversedNames, CodResult::NameTableNotOneBlock,
         {prefix, "Error3: Too many source files specified!"}, MsgKind::Error, true},
        {"reversed line table", noLines, CodResult::LineTableReversed,
         {prefix, "Error6: Error during assignment location in code mem to src file line!"}, MsgKind::Error, true},
        {"unknown processor", unknownProcessor, CodResult::UnknownProcessor, {}, MsgKind::Warning, true},
        {"tiny", goodCod_.substr(0, 100), CodResult::FileTooShort, {prefix, "Error8: Invalid COD file (size < 512 B)."},
         MsgKind::Information, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("Blink.ASM", kSmallProgram);
        BuildBench bench(dir.Path(), "Blink");
        bench.project.ProcType = 11;  // not the debug file's: result 7 must put PIC16F84A in
        // Must be selected again, because the BuildBench constructor chose the processor from the
        // default ProcType.
        bench.processor = SelectProcessor(11);
        FakeProcess process;
        FakeProcess::Script script;
        script.onStart = [&](const ProcessCommand&) {
            // An empty error file lets every case pass the error check and reach the debug file
            // read.
            WriteFile(dir.Path() + "Blink.ERR", "");
            if (!c.cod.empty())
                WriteFile(dir.Path() + "Blink.COD", c.cod);
        };
        process.Queue(script);
        const BuildOutcome outcome = bench.Run(process);

        // The build ends at the read step, whatever result the reader returns.
        EXPECT_EQ(outcome.end, BuildEnd::DebugFileRead) << c.label;
        EXPECT_EQ(outcome.cod, c.result) << c.label;
        EXPECT_FALSE(bench.debugInfoValid) << c.label;
        // LinesFrom returns every line when the prefix is absent, so an empty expectation checks
        // for absence with HasLine instead.
        if (!c.lines.empty())
            EXPECT_EQ(bench.LinesFrom(prefix), c.lines) << c.label;
        else
            EXPECT_FALSE(bench.HasLine(prefix)) << c.label;
        if (c.box) {
            ASSERT_EQ(bench.ui.Messages().size(), 1u) << c.label;
            EXPECT_EQ(bench.ui.Messages()[0].kind, c.boxKind) << c.label;
            // The box joins the prefix and the result text with CR LF. The unknown-processor box
            // carries its own fixed text.
            const std::string expected = c.result == CodResult::UnknownProcessor
                                             ? std::string(build_texts::kUnsupportedProcessor)
                                             : prefix + "\r\n" + build_texts::CodResultText(c.result);
            EXPECT_EQ(bench.ui.Messages()[0].text, expected) << c.label;
        } else {
            EXPECT_TRUE(bench.ui.Messages().empty()) << c.label;
        }
        // Only the unknown-processor case changes the project's processor. All the other cases
        // keep the 11 set above.
        EXPECT_EQ(bench.project.ProcType, c.result == CodResult::UnknownProcessor ? 2 : 11) << c.label;
        EXPECT_EQ(bench.processor.index, bench.project.ProcType) << c.label;
        // No upload without a clean read; the views are refilled either way.
        EXPECT_EQ(bench.host.calls, (Calls{"HaltAndReset", "SuspendPolling", "FillBuildResults", "FillCodeViews",
                                           "ResumePolling"}))
            << c.label;
    }
}

TEST_F(BuildSequenceTest, MissingSourceStopsBeforeRunningAnything)
{
    // Only Blink.ASM exists in the directory, so Other.ASM is missing.
    BuildBench bench(dir_.Path(), "Other");
    const BuildOutcome outcome = bench.Run(process_);
    EXPECT_EQ(outcome.end, BuildEnd::SourceMissing);
    EXPECT_TRUE(process_.Started().empty());
    EXPECT_EQ(bench.Lines(),
              (Lines{"Halt", "Reset", "Assemble...", dir_.Path() + "Other.ASM", "ERROR: Cannot find the ASM source file."}));
    EXPECT_EQ(bench.ui.MessageTexts(MsgKind::Error),
              Lines{"ERROR: Cannot find the ASM source file.\r\n\r\n" + dir_.Path() + "Other.ASM"});
    // Halt and suspend still come before the source check, and polling is resumed on the way out.
    EXPECT_EQ(bench.host.calls, (Calls{"HaltAndReset", "SuspendPolling", "ResumePolling"}));
}

TEST_F(BuildSequenceTest, UnknownProjectTypeDoesNothingElse)
{
    bench_.project.ProjectType = 2;
    const BuildOutcome outcome = bench_.Run(process_);
    EXPECT_EQ(outcome.end, BuildEnd::UnknownProjectType);
    EXPECT_EQ(bench_.Lines(), Lines{"ERROR: Cannot find appropriate language tool for this project type!"});
    EXPECT_EQ(bench_.ui.MessageTexts(MsgKind::Error), bench_.Lines());
    // Not even HaltAndReset is called: the project type is checked before anything else.
    EXPECT_TRUE(bench_.host.calls.empty());
    EXPECT_TRUE(process_.Started().empty());
    EXPECT_TRUE(bench_.debugInfoValid);  // untouched: nothing was built
}

TEST_F(BuildSequenceTest, ProgramThatCannotStartIsReportedWithTheSystemText)
{
    FakeProcess::Script script;
    // Makes the start fail. Its text appears after the ">>> System error message:" line.
    script.startError = "Permission denied";
    process_.Queue(script);
    WriteFile(dir_.Path() + "Blink.COD", goodCod_);  // an old debug file must not be taken for a new one
    WriteFile(dir_.Path() + "Blink.ERR", "");
    const BuildOutcome outcome = bench_.Run(process_);

    EXPECT_EQ(outcome.end, BuildEnd::CannotStart);
    // The same command-line text as in the clean run, double spaces included.
    const std::string commandLine = std::string(ZEPA_APP_DIR) + "Asm/MPASMWIN Blink.ASM  /X+ /C-  /Q /P16F84A";
    EXPECT_EQ(bench_.ui.MessageTexts(MsgKind::Error),
              Lines{"ERROR: Cannot run the command line:\r\n" + commandLine +
                    "\r\n>>> System error message:\r\nPermission denied"});
    EXPECT_EQ(bench_.LinesFrom("ERROR: Cannot run the command line:"),
              (Lines{"ERROR: Cannot run the command line:", commandLine, ">>> System error message:",
                     "Permission denied"}));
    // Cleared although a valid debug file was on disk, so the old file is not read.
    EXPECT_FALSE(bench_.debugInfoValid);
    EXPECT_EQ(bench_.host.calls, (Calls{"HaltAndReset", "SuspendPolling", "ResumePolling"}));
}

TEST_F(BuildSequenceTest, CodProjectWithoutToolRunsNothingAndChecksTheErrorFile)
{
    struct Case {
        const char* errorFile;  // nullptr: none
        const char* line;
        bool shown;
    };
    const Case cases[] = {
        {nullptr, "Error file not found.", false},
        {"", "Error file is empty, probably no errors found.", false},
        {"main.c:12: undefined identifier\n", "Error file is contains information and will be shown.", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        BuildBench bench(dir.Path(), "Blink");
        // Type 1 without BldLngToolUse: the build starts no process and reads the debug file
        // already in the directory.
        bench.project.ProjectType = 1;
        dir.Write("Blink.ASM", kSmallProgram);
        WriteFile(dir.Path() + "Blink.COD", goodCod_);
        if (c.errorFile)
            WriteFile(dir.Path() + "Blink.ERR", c.errorFile);
        FakeProcess process;
        const BuildOutcome outcome = bench.Run(process);

        EXPECT_TRUE(process.Started().empty()) << c.line;
        EXPECT_EQ(outcome.cod, CodResult::Read) << c.line;  // the build goes on in every case
        EXPECT_TRUE(bench.debugInfoValid) << c.line;
        Lines expected{"Halt", "Reset", "Reading External Language Tool generated COD file...",
                       "Checking language tool error file", " -> " + dir.Path() + "Blink.ERR", c.line};
        if (c.shown) {
            expected.insert(expected.end(), {"ERRORS FOUND DURING ASSEMBLY!", "",
                                             "You have to check assembler output files and correct the source code."});
        }
        const Lines lines = bench.Lines();
        ASSERT_GE(lines.size(), expected.size()) << c.line;
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected) << c.line;
        EXPECT_TRUE(bench.ui.Messages().empty()) << c.line;  // no box for a tool's error file
        // The upload follows in every case: a tool's error file does not stop the build.
        Calls calls{"HaltAndReset", "SuspendPolling"};
        if (c.shown)
            calls.insert(calls.end(), {"BringMainWindowToFront", "ShowBuildResults(1)"});
        calls.insert(calls.end(), {"UploadWithReport", "StartUpCodeStep", "FillBuildResults", "FillCodeViews",
                                   "ResumePolling"});
        EXPECT_EQ(bench.host.calls, calls) << c.line;
    }
}

TEST_F(BuildSequenceTest, LanguageToolWritesItsControlFileAndRunsInTheProjectDirectory)
{
    bench_.project.ProjectType = 1;
    bench_.project.BldLngToolUse = true;
    bench_.project.BldLngExecutable = "/opt/ht-pic/bin/picl";
    bench_.project.BldLngCmdLine = "-16F84A \"main file.c\" -ASMLIST";
    bench_.project.BldLngCtrlFileUse = true;
    bench_.project.BldLngCtrlFile = "make.ctl";
    StoreControlFileLines(bench_.project, {"@echo off", "", "picl main.c", "", ""});
    std::string controlFileAtStart;
    FakeProcess::Script script;
    // Reads the control file when the tool starts, which shows it was written before the tool ran.
    script.onStart = [&](const ProcessCommand&) {
        controlFileAtStart = ReadFile(dir_.Path() + "make.ctl");
        WriteFile(dir_.Path() + "Blink.COD", goodCod_);
        WriteFile(dir_.Path() + "Blink.ERR", "");
    };
    // The script ends with exit code 3, and the build still reads the debug file and reports it as
    // Read.
    script.exitCode = 3;  // a tool's exit code does not decide anything; its files do
    process_.Queue(script);
    const BuildOutcome outcome = bench_.Run(process_);

    // Lines are joined with CR LF and the trailing empty lines are dropped, so five stored lines
    // become three written ones.
    EXPECT_EQ(controlFileAtStart, "@echo off\r\n\r\npicl main.c\r\n");
    ASSERT_EQ(process_.Started().size(), 1u);
    // The quoted "main file.c" stays one argument, without its quotes, and the tool runs in the
    // project directory.
    EXPECT_EQ(process_.Started()[0],
              (ProcessCommand{"/opt/ht-pic/bin/picl", {"-16F84A", "main file.c", "-ASMLIST"}, dir_.Path(), {}, true}));
    // The logged form puts the executable in quotes.
    EXPECT_EQ(outcome.commandLine, "\"/opt/ht-pic/bin/picl\" -16F84A \"main file.c\" -ASMLIST");
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.cod, CodResult::Read);
    const Lines lines = bench_.Lines();
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
              (Lines{"Halt", "Reset", "Starting External Language Tool...",
                     "Creating external language tool control file...", "Checking language tool error file",
                     " -> " + dir_.Path() + "Blink.ERR", "Error file is empty, probably no errors found."}));
    EXPECT_TRUE(bench_.ui.Messages().empty());
}

TEST_F(BuildSequenceTest, ControlFileThatCannotBeWrittenIsReportedAndTheToolStillRuns)
{
    bench_.project.ProjectType = 1;
    bench_.project.BldLngToolUse = true;
    bench_.project.BldLngExecutable = "tool";
    bench_.project.BldLngCtrlFileUse = true;
    // The directory does not exist, so writing the control file fails.
    bench_.project.BldLngCtrlFile = "no/such/dir/make.ctl";
    StoreControlFileLines(bench_.project, {"x"});
    QueueTool("", goodCod_);
    bench_.Run(process_);

    const std::string text = "ERROR: Cannot create control file for external language tool!\r\nno/such/dir/make.ctl";
    EXPECT_EQ(bench_.ui.MessageTexts(MsgKind::Error), Lines{text});
    // The path is logged on the line after the error.
    EXPECT_EQ(bench_.LinesFrom("ERROR: Cannot create control file for external language tool!")[1],
              "no/such/dir/make.ctl");
    // The tool still starts, exactly once.
    EXPECT_EQ(process_.Started().size(), 1u);
}

}  // namespace
}  // namespace zepa::test
