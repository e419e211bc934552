// What the debugger shows after a project session on the simulated VX Beta is what the target did: the
// trace memory window's executed addresses against the simulator's own instruction trace, and the
// EEPROM the program wrote across the bulk break and trace commands.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

namespace zepa::run::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A subroutine nest walked six times: every pass makes CALLs, RETURN/RETLWs, GOTOs and skips, some
// taken and some not; then the EEPROM write of 0xA5 to byte 5, and a spin at `done`.
constexpr const char* kJumpyProgram = R"(
        LIST    P=16F84A, R=DEC
        #include <p16f84a.inc>
        ERRORLEVEL -302
        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC
count   EQU     0x0C
        ORG     0
        movlw   6
        movwf   count
loop:
        call    sub1
        btfsc   count, 0
        call    sub2
        decfsz  count, f
        goto    loop
        goto    write
sub1:
        call    sub2
        retlw   1
sub2:
        nop
        return
write:
        movlw   5
        movwf   EEADR
        movlw   0xA5
        movwf   EEDATA
        bsf     STATUS, RP0
        bsf     EECON1, WREN
        movlw   0x55
        movwf   EECON2
        movlw   0xAA
        movwf   EECON2
        bsf     EECON1, WR
ewait:
        btfsc   EECON1, WR
        goto    ewait
        bcf     EECON1, WREN
        bcf     STATUS, RP0
done:
        goto    done
        ORG     0x2100
        DE      1, 2, 3, 4, 5, 6, 7, 8
        END
)";

class ZepaRunDebugger : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolsPresent())
            GTEST_SKIP() << "gputils not installed";
        std::random_device random;
        root_ = fs::temp_directory_path() / ("zepa_run_debugger_" + std::to_string(random()));
        project_ = root_ / "work";
        app_ = root_ / "app";
        fs::create_directories(project_);
        fs::create_directories(app_);
        const fs::path shipped = fs::path(ZEPA_APP_DIR);
        // The example project (VX Beta, 16F84A) with this test's program as its source.
        fs::copy_file(shipped / "Projects/Examples/Example.ZPP", project_ / "Example.ZPP");
        std::ofstream(project_ / "Example.ASM") << kJumpyProgram;
        fs::copy_file(fs::path(ZEPA_SOURCE_DIR) / "share/ZEPA.INI.default", app_ / "ZEPA.INI");
        for (const char* name : {"Asm", "Hardware", "Info", "Projects", "Template"})
            fs::create_directory_symlink(shipped / name, app_ / name);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    ProgramRun Session(std::vector<std::string> commands)
    {
        std::vector<std::string> args{"--project", "Example.ZPP", "--app-dir", app_.string()};
        args.insert(args.end(), commands.begin(), commands.end());
        return RunZepa(args, project_.string());
    }

    fs::path root_;
    fs::path project_;
    fs::path app_;
};

// The executed address (PC column) of every trace window line that holds a record; "0001: " and the
// marker, cycle, I, O, B, T and C columns come before it.
std::vector<uint16_t> TraceWindowAddresses(const ProgramRun& run, std::size_t& lines)
{
    static const std::regex kLine(R"(^\d{4}: [* ] +(\d+) [0-9A-F]{2} [0-9A-F]{2} \S [01] . ([0-9A-F]{4}) .*$)");
    std::vector<uint16_t> addresses;
    lines = 0;
    for (const std::string& line : run.OutLines()) {
        std::smatch m;
        if (!std::regex_match(line, m, kLine))
            continue;
        ++lines;
        addresses.push_back(static_cast<uint16_t>(std::stoul(m[2].str(), nullptr, 16)));
    }
    return addresses;
}

// The simulator's instruction trace: "%10u 0x%04x ..." lines.
std::vector<uint16_t> SimulatorAddresses(const ProgramRun& run)
{
    static const std::regex kLine(R"(^ *\d+ 0x([0-9a-f]{4}) .*$)");
    std::vector<uint16_t> addresses;
    for (const std::string& line : run.OutLines()) {
        std::smatch m;
        if (std::regex_match(line, m, kLine))
            addresses.push_back(static_cast<uint16_t>(std::stoul(m[1].str(), nullptr, 16)));
    }
    return addresses;
}

TEST_F(ZepaRunDebugger, TraceWindowShowsTheInstructionsTheSimulatorRan)
{
    const ProgramRun session =
        Session({"build", "set-traces", "break", "write", "reset", "run", "wait", "200", "state", "trace-memory"});
    ASSERT_EQ(session.exitCode, 0) << session.err << session.out;
    ASSERT_TRUE(Has(session.out, "BREAK DETECTED!")) << session.out;
    ASSERT_TRUE(Has(session.out, "Set All Trace Requests...")) << session.out;

    const ProgramRun simulator =
        RunZepa({(project_ / "Example.COD").string(), "--until", "write", "--trace"}, project_.string());
    ASSERT_EQ(simulator.exitCode, 0) << simulator.err;
    const std::vector<uint16_t> expected = SimulatorAddresses(simulator);

    // The program is full of jumps: the check means something only with many of them.
    int jumps = 0;
    for (std::size_t i = 1; i < expected.size(); ++i)
        jumps += expected[i] != expected[i - 1] + 1;
    ASSERT_GE(jumps, 20);
    ASSERT_LT(expected.size(), 256u);

    std::size_t lines = 0;
    const std::vector<uint16_t> shown = TraceWindowAddresses(session, lines);
    ASSERT_EQ(lines, 256u) << session.out;  // the window's 256 lines, the newest last
    ASSERT_GE(shown.size(), expected.size());
    const std::vector<uint16_t> newest(shown.end() - static_cast<std::ptrdiff_t>(expected.size()), shown.end());
    EXPECT_EQ(newest, expected);
}

TEST_F(ZepaRunDebugger, BulkRequestCommandsKeepTheEepromTheProgramWrote)
{
    const ProgramRun run = Session({"build", "break", "done", "run", "wait", "300", "eeprom", "clear-breaks",
                                    "eeprom", "set-traces", "clear-traces", "eeprom", "console"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    ASSERT_TRUE(Has(run.out, "BREAK DETECTED!")) << run.out;
    EXPECT_TRUE(Has(run.out, "Clear All Code Break Requests...")) << run.out;
    EXPECT_TRUE(Has(run.out, "Clear All Trace Requests...")) << run.out;

    // Three EEPROM dumps of 64 bytes (4 lines each), all alike: byte 5 as the program wrote it.
    std::vector<std::string> dumps;
    std::string current;
    int rows = 0;
    for (const std::string& line : run.OutLines()) {
        if (!std::regex_match(line, std::regex(R"(^0x[0-9a-f]{3}:( [0-9a-f]{2}){16}$)")))
            continue;
        current += line + "\n";
        if (++rows % 4 == 0) {
            dumps.push_back(current);
            current.clear();
        }
    }
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_TRUE(Has(dumps[0], "0x000: 01 02 03 04 05 a5 07 08 ff ff ff ff ff ff ff ff")) << dumps[0];
    EXPECT_EQ(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[2], dumps[0]);
}

}  // namespace
}  // namespace zepa::run::test
