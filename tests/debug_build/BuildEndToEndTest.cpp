// Builds with the real assembler front end (Asm/MPASMWIN over gpasm) from the application directory:
// a clean project, one with warnings and messages only, one with an error, and an application
// directory without the assembler.

#include "BuildTestSupport.h"

#include "core/debug/BuildTexts.h"
#include "core/image/BuildResults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Word address -> word of the data records of an Intel HEX file, read independently of the system.
std::map<uint32_t, uint16_t> HexWords(const std::string& path)
{
    std::map<uint32_t, uint16_t> words;
    std::istringstream in(ReadFile(path));
    std::string record;
    while (std::getline(in, record)) {
        // Intel HEX records have the form ":", two count digits, four address digits, two type
        // digits, data and a checksum, so a data record is at least 11 characters long. Any record
        // of another type, including address-extension records, is skipped, so only the 16-bit
        // addresses of the records themselves are used.
        if (record.size() < 11 || record[0] != ':' || record.substr(7, 2) != "00")
            continue;
        const int count = std::stoi(record.substr(1, 2), nullptr, 16);
        const uint32_t address = static_cast<uint32_t>(std::stoi(record.substr(3, 4), nullptr, 16));
        // Data bytes start at offset 9 and are taken as low/high pairs. An odd last byte is
        // dropped because the loop needs i + 1 < count.
        for (int i = 0; i + 1 < count; i += 2) {
            const int lo = std::stoi(record.substr(9 + 2 * i, 2), nullptr, 16);
            const int hi = std::stoi(record.substr(11 + 2 * i, 2), nullptr, 16);
            // The record address counts bytes, so the word address is (address + i) / 2. For
            // example, ":02000A00FF3F…" gives count 2 and address 0x000A, and the pair FF,3F
            // becomes words[5] = 0x3FFF. A later record for the same word overwrites an earlier
            // one.
            words[(address + static_cast<uint32_t>(i)) / 2] = static_cast<uint16_t>(hi << 8 | lo);
        }
    }
    return words;
}

std::string ExampleSource()
{
    // ZEPA_SOURCE_DIR is joined without a separator, so it must already end with one.
    return ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/Example.ASM");
}

// Runs the shipped example through the real front end and follows the result through every stage:
// build status, output files, console lines, the loaded image, the debug info and the build
// results pages.
TEST(BuildEndToEndTest, ExampleProjectAssemblesAndReloads)
{
    TempDir dir;
    dir.Write("Example.ASM", ExampleSource());
    BuildBench bench(dir.Path(), "Example");
    PosixProcess process;
    const BuildOutcome outcome = bench.Run(process);

    // ASSERT rather than EXPECT, because without a read debug file the image and info checks below
    // have nothing to look at. The .ERR text is printed to explain the failure.
    ASSERT_EQ(outcome.end, BuildEnd::DebugFileRead) << ReadFile(dir.Path() + "Example.ERR");
    EXPECT_EQ(outcome.cod, CodResult::Read);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(bench.debugInfoValid);
    // The extension is streamed so that a failure names the missing file.
    for (const char* extension : {".COD", ".HEX", ".LST", ".ERR", ".XRF"})
        EXPECT_TRUE(Exists(dir.Path() + "Example" + extension)) << extension;
    // The source names the project's processor itself: that is no warning.
    EXPECT_EQ(ReadFile(dir.Path() + "Example.ERR"), "");
    EXPECT_TRUE(bench.HasLine("Assembled OK. "));
    // The .COD confirmation must be the very last console line, and a clean build raises no dialog
    // message.
    EXPECT_EQ(bench.Lines().back(), "Debug info file (.COD) is OK.");
    EXPECT_TRUE(bench.ui.Messages().empty());

    // The program the debugger now holds is the assembler's, word for word.
    const auto hex = HexWords(dir.Path() + "Example.HEX");
    // An empty map would let the comparison loop below pass without checking anything.
    ASSERT_FALSE(hex.empty());
    for (const auto& [address, word] : hex) {
        // HEX words below 0x2000 are compared with the program image at the same word address.
        // Words from 0x2100 on, for kEepromBytes words, are compared with eeprom using their low
        // byte only. Addresses in neither range are not compared.
        if (address < 0x2000) {
            EXPECT_EQ(bench.image->words[address], word) << address;
        } else if (address >= 0x2100 && address < 0x2100 + kEepromBytes) {
            EXPECT_EQ(bench.image->eeprom[address - 0x2100], word & 0xFF) << address;
        }
    }
    // These checks depend on Example.ASM putting the label "start" at word 0x05, on a "clrf
    // PORTB" line.
    EXPECT_EQ(bench.info->Label(0x05), "start");
    EXPECT_EQ(bench.info->sourceFiles[0].name, "Example.ASM");
    const int line = bench.info->LineOfAddress(0x05);
    // A negative line would make LineText meaningless, so the test stops here.
    ASSERT_GE(line, 0);
    EXPECT_NE(bench.info->LineText(line).find("clrf    PORTB"), std::string::npos);

    // The build results pages find every file; the cross reference knows where "counter" lives.
    const auto pages = LoadBuildResults(dir.Path(), "Example");
    EXPECT_TRUE(pages[0].found);
    // Page 1 shows the .ERR text, as the error test checks. For this build's empty .ERR it reads
    // "No errors.". Page 2 holds the cross reference.
    EXPECT_EQ(pages[1].text, "No errors.");
    ASSERT_TRUE(pages[2].found);
    std::istringstream xrf(pages[2].text);
    std::string row;
    bool found = false;
    while (std::getline(xrf, row)) {
        // rfind(…, 0) == 0 is a starts-with test. The trailing space keeps a longer symbol such as
        // "counter2" from matching.
        if (row.rfind("counter ", 0) == 0) {
            found = true;
            EXPECT_NE(row.find("0000000C"), std::string::npos) << row;
            EXPECT_NE(row.find("Example.ASM 26"), std::string::npos) << row;
            EXPECT_NE(row.find("Example.ASM 48 53 56"), std::string::npos) << row;
        }
    }
    // Without this check, a missing row would pass, because the expectations inside the loop would
    // never run.
    EXPECT_TRUE(found);
}

TEST(BuildEndToEndTest, WarningsAndMessagesOnlyStillLoad)
{
    TempDir dir;
    dir.Write("Warn.ASM",
              "\tlist p=16f84a\n"
              "\torg 0\n"
              "\tmovlw 0x300\n"          // Warning[202]: argument out of range
              "\tbsf 3,5\n"
              "\tmovwf 0x86\n"           // Message[302]: bank 1 register
              "\tgoto $\n"
              "\tend\n");
    BuildBench bench(dir.Path(), "Warn");
    PosixProcess process;
    const BuildOutcome outcome = bench.Run(process);

    EXPECT_EQ(outcome.end, BuildEnd::DebugFileRead);
    EXPECT_EQ(outcome.errorFile, 3);
    EXPECT_TRUE(bench.HasLine("Assembled OK. WARNINGS AND MESSAGES DETECTED!"));
    EXPECT_EQ(outcome.cod, CodResult::Read);
    const std::string errorFile = ReadFile(dir.Path() + "Warn.ERR");
    // The .ERR must begin with the warning. The message follows on a later line, hence the leading
    // "\n" in the next search.
    EXPECT_EQ(errorFile.rfind("Warning[202] Warn.ASM 3 : ", 0), 0u) << errorFile;
    EXPECT_NE(errorFile.find("\nMessage[302] Warn.ASM 5 : "), std::string::npos) << errorFile;
}

// A first good build loads kSmallProgram. A second build of broken source must fail without
// touching what is loaded.
TEST(BuildEndToEndTest, AssemblyErrorShowsTheErrorsPageAndKeepsTheOldProgram)
{
    TempDir dir;
    dir.Write("Bad.ASM", kSmallProgram);
    BuildBench bench(dir.Path(), "Bad");
    PosixProcess process;
    ASSERT_EQ(bench.Run(process).cod, CodResult::Read);
    // The word is remembered so the test can show that the failed build leaves the loaded program
    // as it was.
    const uint16_t loaded = bench.image->words[1];

    dir.Write("Bad.ASM", "\tlist p=16f84a\n\torg 0\nstart:\tgoto nowhere\n\tfoo 1\n\tend\n");
    // The console and the host call log are cleared so that the checks, including calls.back(),
    // see only the second run.
    bench.console.Clear();
    bench.host.calls.clear();
    const BuildOutcome outcome = bench.Run(process);

    EXPECT_EQ(outcome.end, BuildEnd::AssemblyErrors);
    EXPECT_EQ(outcome.errorFile, -2);
    EXPECT_FALSE(bench.debugInfoValid);
    EXPECT_EQ(bench.ui.MessageTexts(MsgKind::Error), Lines{build_texts::kErrorsFound});
    EXPECT_EQ(bench.LinesFrom("ERRORS FOUND DURING ASSEMBLY!").size(), 3u);
    // Polling is resumed as the last host call even though the build failed.
    EXPECT_EQ(bench.host.calls.back(), "ResumePolling");
    EXPECT_EQ(bench.image->words[1], loaded);
    // No debug file or HEX is left that could pass for the failed build's.
    EXPECT_FALSE(Exists(dir.Path() + "Bad.COD"));
    EXPECT_FALSE(Exists(dir.Path() + "Bad.HEX"));
    const std::string errorFile = ReadFile(dir.Path() + "Bad.ERR");
    EXPECT_NE(errorFile.find("Error[113]   Bad.ASM 3 : Symbol not previously defined"), std::string::npos)
        << errorFile;
    EXPECT_NE(errorFile.find("Error[181]   Bad.ASM 4 : "), std::string::npos) << errorFile;
    const auto pages = LoadBuildResults(dir.Path(), "Bad");
    // The errors page shows the .ERR text exactly as written.
    EXPECT_EQ(pages[1].text, errorFile);
}

TEST(BuildEndToEndTest, LowerCaseSourceNameIsAssembled)
{
    TempDir dir;
    dir.Write("blink.asm", kSmallProgram);
    BuildBench bench(dir.Path(), "blink");
    PosixProcess process;
    const BuildOutcome outcome = bench.Run(process);
    EXPECT_EQ(outcome.cod, CodResult::Read);
    // The source name is passed as found, in lower case, while the outputs keep upper-case
    // extensions. The options are the default " /X+ /C- /P /Q" with "/P" left out and "/P16F84A"
    // appended, which accounts for the doubled spaces.
    EXPECT_EQ(outcome.commandLine, std::string(ZEPA_APP_DIR) + "Asm/MPASMWIN blink.asm  /X+ /C-  /Q /P16F84A");
    EXPECT_TRUE(Exists(dir.Path() + "blink.COD"));
    EXPECT_EQ(bench.info->sourceFiles[0].name, "blink.asm");
}

TEST(BuildEndToEndTest, MissingAssemblerIsReportedWithoutWaiting)
{
    TempDir dir;
    TempDir emptyApplication;
    dir.Write("Example.ASM", ExampleSource());
    BuildBench bench(dir.Path(), "Example");
    // The application directory points at an empty directory, so Asm/MPASMWIN cannot be found
    // there.
    bench.applicationDirectory = emptyApplication.Path();
    PosixProcess process;
    const BuildOutcome outcome = bench.Run(process);

    EXPECT_EQ(outcome.end, BuildEnd::CannotStart);
    const std::string commandLine = emptyApplication.Path() + "Asm/MPASMWIN Example.ASM  /X+ /C-  /Q /P16F84A";
    // The error message joins the command line and the system error text with CR LF.
    EXPECT_EQ(bench.ui.MessageTexts(MsgKind::Error),
              Lines{"ERROR: Cannot run the command line:\r\n" + commandLine +
                    "\r\n>>> System error message:\r\nNo such file or directory"});
    EXPECT_EQ(bench.Lines().back(), "No such file or directory");
    // The bench clock sums the time slept. Staying under 1000 shows the build did not wait on a
    // process that never started.
    EXPECT_LT(bench.clock.TotalSlept(), 1000u);
}

}  // namespace
}  // namespace zepa::test
