// zepa-run project sessions: the example project copied into a temporary directory, loaded with the
// application directory's assembler front end and HWX files, in DEMO and on the simulated VX Beta.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace zepa::run::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<State> States(const ProgramRun& run)
{
    std::vector<State> states;
    for (const std::string& line : run.OutLines()) {
        if (const auto state = FindState(line))
            states.push_back(*state);
    }
    return states;
}

// A project directory with Example.ASM/.ZPP and an application directory whose ZEPA.INI is the shipped
// first one (simulated VX Beta on LPT2) and whose Asm/ and Hardware/ are the built ones.
class ZepaRunProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolsPresent())
            GTEST_SKIP() << "gputils not installed";
        std::random_device random;
        root_ = fs::temp_directory_path() / ("zepa_run_project_" + std::to_string(random()));
        project_ = root_ / "work";
        app_ = root_ / "app";
        fs::create_directories(project_);
        fs::create_directories(app_);
        const fs::path shipped = fs::path(ZEPA_APP_DIR);
        for (const char* name : {"Example.ASM", "Example.ZPP"})
            fs::copy_file(shipped / "Projects/Examples" / name, project_ / name);
        fs::copy_file(fs::path(ZEPA_SOURCE_DIR) / "share/ZEPA.INI.default", app_ / "ZEPA.INI");
        for (const char* name : {"Asm", "Hardware", "Info", "Projects", "Template"})
            fs::create_directory_symlink(shipped / name, app_ / name);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    ProgramRun Session(std::vector<std::string> commands, std::vector<std::string> options = {})
    {
        std::vector<std::string> args{"--project", "Example.ZPP", "--app-dir", app_.string()};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), commands.begin(), commands.end());
        return RunZepa(args, project_.string());
    }

    // Where a label of the example lies, from the debug file the session built, through the simulator
    // runner's own label lookup.
    uint16_t LabelAddress(const std::string& label)
    {
        const ProgramRun run = RunZepa({(project_ / "Example.COD").string(), "--until", label}, project_.string());
        const auto state = FindState(run.out);
        EXPECT_TRUE(state) << run.err;
        return state ? state->pc : 0;
    }

    fs::path root_;
    fs::path project_;
    fs::path app_;
};

TEST_F(ZepaRunProject, DemoStepsMoveThePcAsTheMenusDo)
{
    const ProgramRun run = Session({"step", "state", "step-over", "state", "step-out", "state", "new-pc", "0x20",
                                    "step-asm", "state", "steps", "5", "state"},
                                   {"--demo"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A project without a debug file is assembled while it loads.
    EXPECT_TRUE(Has(run.out, "Assembled OK.")) << run.out;
    EXPECT_TRUE(fs::exists(project_ / "Example.COD"));
    EXPECT_TRUE(Has(run.err, "zepa-run: information: DEMO mode request from command line!")) << run.err;
    const std::vector<State> states = States(run);
    ASSERT_EQ(states.size(), 5u) << run.out;
    EXPECT_EQ(states[0].pc, 1);       // one step
    EXPECT_EQ(states[1].pc, 1 + 8);   // step over skips eight
    EXPECT_EQ(states[2].pc, 9 + 4);   // step out four
    EXPECT_EQ(states[3].pc, 0x21);    // new PC, then a step
    EXPECT_EQ(states[4].pc, 0x26);
    // Console lines come in the order they were written, between the state lines.
    const std::vector<std::string> lines = run.OutLines();
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Step"), at("Step Over"));
    EXPECT_LT(at("Step Over"), at("Step Out"));
    EXPECT_TRUE(Has(run.out, "Done in 5 step(s).")) << run.out;
    EXPECT_TRUE(Has(run.err, "zepa-run: input: ") && Has(run.err, " -> 5")) << run.err;
}

// A count the step dialog refuses used to leave only "Invalid input!" in the console and end with
// success, as if the steps had been made; now it ends the session as an error before anything runs.
TEST_F(ZepaRunProject, CountedStepInputGoesThroughTheInputChecks)
{
    const ProgramRun run = Session({"steps", "abc", "state"}, {"--demo"});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(Has(run.err, "zepa-run: the count must be a number from 1 to 1000000: abc")) << run.err;
    EXPECT_TRUE(States(run).empty());

    const ProgramRun counted = Session({"steps", "3", "state"}, {"--demo"});
    ASSERT_EQ(counted.exitCode, 0) << counted.err;
    EXPECT_FALSE(Has(counted.out, "Invalid input!")) << counted.out;
    ASSERT_EQ(States(counted).size(), 1u);
}

TEST_F(ZepaRunProject, VxBetaBuildsRunsToALabelAndDumps)
{
    const ProgramRun run = Session({"build", "break", "delay", "run", "wait", "100", "state", "dump", "console"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_TRUE(Has(run.out, "FPGA configuration done.")) << run.out;
    EXPECT_FALSE(Has(run.out, "DEMO mode selected")) << run.out;
    // The hardware confirmation is a question answered yes (OK).
    EXPECT_TRUE(Has(run.err, "zepa-run: confirmation: Please, ensure that you use the proper hardware:")) << run.err;
    EXPECT_TRUE(Has(run.err, "[Cancel] to disable hardware -> ok")) << run.err;
    EXPECT_TRUE(Has(run.out, "BREAK DETECTED!")) << run.out;
    EXPECT_TRUE(Has(run.err, "zepa-run: break window: cause 0x00 -> halt")) << run.err;

    const std::vector<State> states = States(run);
    ASSERT_EQ(states.size(), 1u) << run.out;
    const uint16_t delay = LabelAddress("delay");
    EXPECT_NE(delay, 0);
    EXPECT_EQ(states[0].pc, delay);
    EXPECT_GT(states[0].cycles, 0u);

    const std::map<uint16_t, uint8_t> dump = ParseDump(run.out);
    ASSERT_EQ(dump.size(), 0x90u);  // 16F84A: up to the bank 1 registers
    EXPECT_EQ(dump.at(0x02), delay & 0xFF);   // PCL
    EXPECT_EQ(dump.at(0x81), 0x87);           // OPTION_REG as the program set it
    EXPECT_EQ(dump.at(0x86), 0x00);           // TRISB: all outputs

    // "console" repeats the console window, so its last line appears twice.
    const std::vector<std::string> lines = run.OutLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Break cleared, emulation halted."), 2) << run.out;
}

TEST_F(ZepaRunProject, AnswerNoDisablesTheHardware)
{
    const ProgramRun run = Session({"state"}, {"--answer", "no"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "[Cancel] to disable hardware -> cancel")) << run.err;
    EXPECT_TRUE(Has(run.err, "zepa-run: warning: Disabling hardware access!")) << run.err;
    EXPECT_TRUE(Has(run.out, "Disabling hardware access!")) << run.out;
}

TEST_F(ZepaRunProject, ErrorsEndWithExitCode2)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::string app = app_.string();
    const std::vector<Case> cases = {
        {{"--project", "Missing.ZPP", "--app-dir", app, "state"}, "zepa-run: no such project file: Missing.ZPP"},
        {{"--project", "Example.ZPP", "--app-dir", app, "state", "jump"}, "zepa-run: unknown command jump"},
        {{"--project", "Example.ZPP", "--app-dir", app, "goto"}, "zepa-run: the command needs a value: goto"},
        {{"--project", "Example.ZPP", "--app-dir", app, "wait", "soon"}, "zepa-run: not a number: soon"},
        // Counts the step dialog refuses once did nothing and still ended with success.
        {{"--project", "Example.ZPP", "--app-dir", app, "steps", "1000001", "state"},
         "zepa-run: the count must be a number from 1 to 1000000: 1000001"},
        {{"--project", "Example.ZPP", "--app-dir", app, "steps", "state"},
         "zepa-run: the count must be a number from 1 to 1000000: state"},
        {{"--project", "Example.ZPP", "--app-dir", app, "cycles", "0", "state"},
         "zepa-run: the count must be a number from 1 to 1000000: 0"},
        {{"--project", "Example.ZPP", "--app-dir", app, "steps"}, "zepa-run: the command needs a value: steps"},
        {{"--project", "Example.ZPP", "--answer", "maybe", "state"}, "zepa-run: --answer takes yes or no, not maybe"},
        {{"--project", "Example.ZPP", "--app-dir", app}, "zepa-run: no commands given after the project"},
        {{"--demo", "prog.cod"}, "zepa-run: --demo and --app-dir go with --project"},
        {{"--project", "Example.ZPP", "--app-dir", app, "--demo", "break", "nowhere", "state"},
         "zepa-run: no such label or address in the project: nowhere"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunZepa(c.args, project_.string());
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        // Nothing runs after an error: no state line.
        EXPECT_TRUE(States(run).empty()) << c.message;
    }
}

}  // namespace
}  // namespace zepa::run::test
