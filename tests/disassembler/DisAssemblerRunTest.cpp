// The DisAssembler program as a user runs it: command file in, exit code, console, log and ASM file out.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zepa {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::WriteFile;

// Fixture giving each test a fresh temporary directory with fixed names for the command file, log,
// HEX input and ASM output. The path members are built from dir in their initializers, so dir must
// stay declared first because members are initialized in declaration order.
class DisAssemblerRun : public testing::Test {
protected:
    test::TempDir dir;
    std::string cmd = dir / "job.TMP";
    std::string log = dir / "job.LOG";
    std::string in = dir / "prog.HEX";
    std::string out = dir / "prog.ASM";

    // Runs before every test so each test starts with a valid input; tests that need other HEX
    // content overwrite in afterwards, and the ones that only vary the command file reuse it as
    // is.
    void SetUp() override
    {
        // goto 0x001 / movlw 0x3F / configuration word
        WriteFile(in, test::HexRecord(0, {0x01, 0x28, 0x3F, 0x30}) + test::HexRecord(0x400E, {0xF1, 0x3F}) +
                          ":00000001FF\n");
    }

    // Writes the command text to job.TMP and starts the DisAssembler with that path as its single
    // quoted argument. The result carries the exit code and the console output, which tests
    // compare separately from the log file.
    test::ProcessResult Run(const std::string& commandFileText)
    {
        WriteFile(cmd, commandFileText);
        return test::RunCommand(test::DisAssemblerPath() + " '" + cmd + "'");
    }
    // Builds a complete command file for the given processor with one Key=Value per line and the
    // fixture's log, input and output paths.
    std::string Job(const std::string& proc) const
    {
        return "ProcType=" + proc + "\nLogFile=" + log + "\nInFile=" + in + "\nOutFile=" + out + "\n";
    }
    // The full log expected when a run stops on an error after the log has been opened: header,
    // underline, the message, the termination line, a blank line and "Done." Whole-log equality
    // against it also shows each run starts a new log rather than appending to the previous one.
    std::vector<std::string> ErrorLog(const std::string& message) const
    {
        return {"DisAssembler", "~~~~~~~~~~~~", message, "Program terminated with error.", "", "Done."};
    }
};

TEST_F(DisAssemblerRun, UsageWithoutParameterOrCommandFile)
{
    // Runs twice: with no argument at all, and with a command file path that does not exist. Both
    // must print the banner and usage and exit 1.
    for (const std::string& args : {std::string(), " '" + (dir / "missing.TMP") + "'"}) {
        const auto r = test::RunCommand(test::DisAssemblerPath() + args);
        EXPECT_EQ(r.exitCode, 1);
        // rfind with position 0 matches only at the very start, so this requires the banner to
        // open the output.
        EXPECT_EQ(r.output.rfind("===============================================================================\n"
                                 "DisAssembler, ver. 1.0\n",
                                 0),
                  0u)
            << r.output;
        EXPECT_NE(r.output.find("Usage: DisAssembler [<Command_File path>]<Command_File>\n"), std::string::npos);
        EXPECT_NE(r.output.find("PIC16C620/A, PIC16C621/A, PIC16C622/A, PIC16C710, PIC16C711, PIC16C715\n"),
                  std::string::npos);
    }
}

TEST_F(DisAssemblerRun, TranslatesAndLogs)
{
    // A successful run prints nothing to the console; everything goes to the log.
    const auto r = Run(Job("PIC16F84A"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(CrLfLines(ReadFile(log)),
              (std::vector<std::string>{"DisAssembler", "~~~~~~~~~~~~", "* ProcessorType: ", "  PIC16F84A",
                                        "* Input HEX File:    ", "  " + in, "* Output ASM File:   ", "  " + out,
                                        "", "HEX file loaded.", "Creating ASM file.", "", "Done."}));
    const auto asmLines = CrLfLines(ReadFile(out));
    // Guards the fixed indexes below, so a short ASM file fails here instead of reading past the
    // end.
    ASSERT_GT(asmLines.size(), 20u);
    EXPECT_EQ(asmLines[1], "; DISSASSEMBLED FILE: " + out);
    EXPECT_EQ(asmLines[7], "        __CONFIG 0x3FF1");
    EXPECT_EQ(asmLines.back(), "        END     ; end of disassembled code");
    // The label is there because the goto at word 0 jumps to word 1, so the target line carries
    // L_001h.
    EXPECT_NE(std::find(asmLines.begin(), asmLines.end(), "L_001h: movlw   0x3F"), asmLines.end());
}

TEST_F(DisAssemblerRun, AliasInAnyCaseShowsTheCanonicalName)
{
    // Keys are matched regardless of case, and the alias PIC16F84 is accepted.
    const auto r = Run("procType=pic16f84\nlogfile=" + log + "\nINFILE=" + in + "\nOutFile=" + out + "\n");
    EXPECT_EQ(r.exitCode, 0);
    // The alias is reported under the canonical name in the log, the ASM header and the LIST line
    // alike.
    EXPECT_EQ(CrLfLines(ReadFile(log))[3], "  PIC16F84A");
    const auto asmLines = CrLfLines(ReadFile(out));
    EXPECT_EQ(asmLines[3], "; Processor Type:     PIC16F84A");
    EXPECT_EQ(asmLines[6], "        LIST   N=0,  P=PIC16F84A");
}

TEST_F(DisAssemblerRun, MissingLogFileKey)
{
    const auto r = Run("ProcType=PIC16F84A\nInFile=" + in + "\nOutFile=" + out + "\n");
    EXPECT_EQ(r.exitCode, 1);
    // With no log to write to, the error and the hint go to the console.
    EXPECT_EQ(r.output,
              "Log file not specified!\nRun DisAssembler.EXE without parameters to learn about its usage.\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(DisAssemblerRun, LogThatCannotBeCreated)
{
    const auto r = Run("ProcType=PIC16F84A\nLogFile=" + (dir / "no/such/dir/x.LOG") + "\nInFile=" + in +
                       "\nOutFile=" + out + "\n");
    EXPECT_EQ(r.exitCode, 1);
    // When the log itself cannot be created, the program exits 1 without printing anything and
    // without producing output.
    EXPECT_EQ(r.output, "");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(DisAssemblerRun, ErrorsEndTheLogWithDone)
{
    struct Case {
        std::string job;
        std::string message;
    };
    const std::string missing = dir / "missing.HEX";
    const std::string badOut = dir / "no/such/dir/x.ASM";
    // Each case breaks one thing in an otherwise valid job. The trailing space after PIC16F84A
    // shows the value is not trimmed, so it no longer names a known part.
    const Case cases[] = {
        {"ProcType=PIC16F84A\nLogFile=" + log + "\nOutFile=" + out + "\n", "Input file not specified!"},
        {"ProcType=PIC16F84A\nLogFile=" + log + "\nInFile=" + missing + "\nOutFile=" + out + "\n",
         "File not found: " + missing},
        {"ProcType=PIC16F84A \nLogFile=" + log + "\nInFile=" + in + "\nOutFile=" + out + "\n",
         "Unsupported processor type!"},
        {"ProcType=PIC10F200\nLogFile=" + log + "\nInFile=" + in + "\nOutFile=" + out + "\n",
         "Unsupported processor type!"},
        {"ProcType=PIC16F84A\nLogFile=" + log + "\nInFile=" + in + "\n", "Output file not specified!"},
        {"ProcType=PIC16F84A\nLogFile=" + log + "\nInFile=" + in + "\nOutFile=" + badOut + "\n",
         "Cannot create output ASM file: " + badOut},
        // Creating the output must not wipe the input.
        {"ProcType=PIC16F84A\nLogFile=" + log + "\nInFile=" + in + "\nOutFile=" + in + "\n",
         "Cannot create output ASM file: " + in},
    };
    // Taken once before the loop, so every case, including the one whose OutFile is the input, can
    // prove the HEX file is left byte for byte unchanged.
    const std::string hex = ReadFile(in);
    for (const Case& c : cases) {
        const auto r = Run(c.job);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_EQ(CrLfLines(ReadFile(log)), ErrorLog(c.message));
        EXPECT_EQ(ReadFile(in), hex);
    }
}

TEST_F(DisAssemblerRun, BadHexDigitFailsAtItsLine)
{
    WriteFile(in, test::HexRecord(0, {0x01, 0x28}) + "\n:02000200X03028\n:00000001FF\n");
    const auto r = Run(Job("PIC16F628"));
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = CrLfLines(ReadFile(log));
    ASSERT_GE(lines.size(), 5u);
    // Only the last five lines are compared because the header lines before them depend on the
    // paths.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"", "HEX file load failed at line: 3", "Program terminated with error.", "",
                                        "Done."}));
    EXPECT_EQ(ReadFile(out), "");  // created by the early test, never written
}

TEST_F(DisAssemblerRun, RecordsAfterTheEndRecordAndExtendedAddressesAreIgnored)
{
    // The first record has type 4, an extended address record, which must be ignored so that the
    // next record still lands at address 0. The record after the end record must not reach the
    // output.
    WriteFile(in, test::HexRecord(0, {0x00, 0x01}, 4) + test::HexRecord(0, {0x3F, 0x30}) + ":00000001FF\n" +
                      test::HexRecord(2, {0x42, 0x34}));
    ASSERT_EQ(Run(Job("PIC16F84A")).exitCode, 0);
    const auto lines = CrLfLines(ReadFile(out));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "        movlw   0x3F"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "        retlw   0x42"), lines.end());
}

TEST_F(DisAssemblerRun, AnyHexContentEndsCleanly)
{
    // Fixed seed 7 makes the 25 random inputs the same on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(7);
    const std::string alphabet = ":0123456789ABCDEF\n\r x";
    for (int round = 0; round < 25; ++round) {
        std::string text;
        // Length ranges from 0 to 1999 characters; 0 gives an empty HEX file, which must also end
        // cleanly.
        const std::size_t len = rng() % 2000;
        for (std::size_t i = 0; i < len; ++i)
            text += alphabet[rng() % alphabet.size()];
        WriteFile(in, text);
        const auto r = Run(Job("PIC16F628"));
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode;
        // Whatever the input, the run ends with exit 0 or 1 and a log whose last line is "Done."
        EXPECT_EQ(CrLfLines(ReadFile(log)).back(), "Done.");
    }
}

// A log on the output once wrote "Done." into the middle of the ASM file and exited 0; a log on the
// command file destroyed it. Both are refused before anything is written, like a log on the input.
TEST_F(DisAssemblerRun, LogFileEqualToAnotherFileIsRefused)
{
    const std::string hex = ReadFile(in);
    WriteFile(out, "; kept\r\n");
    const std::string cases[] = {
        "ProcType=PIC16F84A\nLogFile=" + out + "\nInFile=" + in + "\nOutFile=" + out + "\n",
        "ProcType=PIC16F84A\nLogFile=" + (dir / "sub/../prog.ASM") + "\nInFile=" + in + "\nOutFile=" + out + "\n",
        "ProcType=PIC16F84A\nLogFile=" + cmd + "\nInFile=" + in + "\nOutFile=" + out + "\n",
        "ProcType=PIC16F84A\nLogFile=" + in + "\nInFile=" + in + "\nOutFile=" + out + "\n",
    };
    // sub must exist for sub/../prog.ASM to be resolved, so that case checks that the log is
    // compared with the output by the file it resolves to, not by its spelling.
    std::filesystem::create_directory(dir / "sub");
    for (const std::string& job : cases) {
        const auto r = Run(job);
        EXPECT_EQ(r.exitCode, 1) << job;
        EXPECT_EQ(r.output, "Log file must differ from the command file, the input file and the output file!\n");
        EXPECT_EQ(ReadFile(out), "; kept\r\n") << job;
        // The command file still holds exactly the job text, so the refused log was not written
        // over it.
        EXPECT_EQ(ReadFile(cmd), job);
        EXPECT_EQ(ReadFile(in), hex);
    }
    // The output not created yet is compared by its name.
    std::filesystem::remove(out);
    const auto r = Run("ProcType=PIC16F84A\nLogFile=" + out + "\nInFile=" + in + "\nOutFile=" + out + "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A command file saved by an editor with a UTF-8 byte order mark lost its first key; a HEX file with one
// lost its first record.
TEST_F(DisAssemblerRun, ByteOrderMarksAreNotPartOfTheFirstKeyOrRecord)
{
    WriteFile(in, "\xEF\xBB\xBF" + ReadFile(in));
    const auto r = Run("\xEF\xBB\xBF" + Job("PIC16F84A"));
    EXPECT_EQ(r.exitCode, 0) << ReadFile(log);
    const auto lines = CrLfLines(ReadFile(out));
    // Finding the goto shows the first record was read even with the byte order mark in front of
    // it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "        goto    L_001h"), lines.end()) << ReadFile(out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "        LIST   N=0,  P=PIC16F84A"), lines.end());
}

// A FIFO or a device in place of a file once blocked the program for good (or read it until memory ran out).
TEST_F(DisAssemblerRun, FifoAndDeviceFilesAreRefusedAtOnce)
{
    const std::string fifo = dir / "pipe";
    // Mode 0600 limits the FIFO to the current user; the test stops if it cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    auto r = test::RunCommand(test::DisAssemblerPath() + " '" + fifo + "'");
    EXPECT_EQ(r.exitCode, 1);
    // The FIFO given as the command file is refused on the console, and the message must open the
    // output.
    EXPECT_EQ(r.output.rfind("Not a regular file: " + fifo + "\n", 0), 0u) << r.output;

    // /dev/zero is a device with endless content; like the FIFO, it must be refused as input with
    // the error written to the log.
    for (const std::string& input : {fifo, std::string("/dev/zero")}) {
        r = Run("ProcType=PIC16F84A\nLogFile=" + log + "\nInFile=" + input + "\nOutFile=" + out + "\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(CrLfLines(ReadFile(log)), ErrorLog("Not a regular file: " + input));
    }
    // A FIFO as the output or as the log only has its exit code checked.
    r = Run("ProcType=PIC16F84A\nLogFile=" + log + "\nInFile=" + in + "\nOutFile=" + fifo + "\n");
    EXPECT_EQ(r.exitCode, 1);
    r = Run("ProcType=PIC16F84A\nLogFile=" + fifo + "\nInFile=" + in + "\nOutFile=" + out + "\n");
    EXPECT_EQ(r.exitCode, 1);
}

// What the HEX file holds beyond the part was dropped without a word.
TEST_F(DisAssemblerRun, DataTheAsmFileCannotHoldIsWarnedAbout)
{
    struct Case {
        const char* part;
        std::string hex;
        std::vector<std::string> warnings;
    };
    // Case 1: byte address 0x800 is word 0x400 and 0x900 is word 0x480, so 2 + 1 = 3 words lie
    // past the top 0x3FF, the first at 0x0400. Case 2: the 4 bytes at 0x4200 give 2 EEPROM bytes,
    // one per word. The last two cases must produce no warning.
    const Case cases[] = {
        {"PIC16F84A", test::HexRecord(0x800, {0x01, 0x28, 0x02, 0x28}) + test::HexRecord(0x900, {0x00, 0x00}),
         {"Warning: code past the program top (0x3FF) is not disassembled: 3 word(s), the first at 0x0400."}},
        {"PIC16C554", test::HexRecord(0x4200, {0x12, 0x00, 0x34, 0x00}),
         {"Warning: PIC16C554 has no EEPROM; its data is not disassembled: 2 byte(s)."}},
        {"PIC16F84A", test::HexRecord(0x4280, {0x12, 0x00}),
         {"Warning: EEPROM data past the EEPROM top is not disassembled: 1 byte(s)."}},
        // ID locations and the configuration word of a 12-bit part are no code past the top.
        {"PIC12C508A", test::HexRecord(0x400, {0x01, 0x00, 0x02, 0x00}) + test::HexRecord(0x1FFE, {0xEA, 0x0F}), {}},
        {"PIC16F84A", test::HexRecord(0x4000, {0x01, 0x00}) + test::HexRecord(0x4200, {0x12, 0x00}), {}},
    };
    for (const Case& c : cases) {
        // Every case gets a goto at address 0 ahead of its own records and the end record after
        // them.
        WriteFile(in, test::HexRecord(0, {0x01, 0x28}) + c.hex + ":00000001FF\n");
        const auto r = Run(Job(c.part));
        EXPECT_EQ(r.exitCode, 0) << c.part;
        const auto lines = CrLfLines(ReadFile(log));
        const auto loaded = std::find(lines.begin(), lines.end(), "HEX file loaded.");
        ASSERT_NE(loaded, lines.end());
        const auto creating = std::find(lines.begin(), lines.end(), "Creating ASM file.");
        // Warnings sit exactly between "HEX file loaded." and "Creating ASM file.", so the slice
        // between them is compared with the expected list.
        EXPECT_EQ(std::vector<std::string>(loaded + 1, creating), c.warnings) << c.part;
    }
}

}  // namespace
}  // namespace zepa
