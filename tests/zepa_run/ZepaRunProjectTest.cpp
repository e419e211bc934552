// zepa-run project sessions: the example project copied into a temporary directory, loaded with the
// application directory's assembler front end and HWX files, in DEMO and on the simulated VX Beta.

#include "ZepaRunSupport.h"

#include "core/device/DeviceParams.h"
#include "core/platform/Clock.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/NewProjectSetup.h"
#include "core/settings/LanguageTool.h"
#include "core/settings/ProjectSettings.h"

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

// A project made from the processor's template, as a user starts one: created in a folder that does not
// exist yet, assembled without warnings, loaded and stepped. On the simulated VX Beta the step must land
// where the simulator's own run of the debug file does; a part the VX Beta does not take runs in DEMO
// with equipment that offers it.
TEST_F(ZepaRunProject, NewProjectFromTheTemplateBuildsLoadsAndSteps)
{
    constexpr int kVxBetaEntry = 2;
    int simulated = 0;
    for (const char* part : {"PIC12C508A", "PIC12F675", "PIC16F628", "PIC16F877A", "PIC16C54C"}) {
        const int procType = FindProcessor(part);
        ASSERT_GT(procType, 0) << part;
        int entry = kVxBetaEntry;
        if (PartPosition(PartsForEntry(entry), procType) == kNoSelection) {
            for (entry = 0; entry < static_cast<int>(kEquipmentChoices); ++entry)
                if (PartPosition(PartsForEntry(entry), procType) != kNoSelection)
                    break;
        }
        if (entry == static_cast<int>(kEquipmentChoices))
            entry = 0;  // DEMO takes any processor of the table
        const bool onVxBeta = entry == kVxBetaEntry;
        const std::string kind =
            std::to_string(static_cast<int>(EquipmentChoices()[static_cast<std::size_t>(entry)].kind));

        const fs::path dir = project_ / "pic" / part;
        const std::string file = (dir / "First.ZPP").string();
        std::vector<std::string> args{"--project", file, "--app-dir", app_.string()};
        if (!onVxBeta)
            args.push_back("--demo");
        for (const std::string word : {"new-project", part, kind.c_str(), "build", "reset", "step", "state"})
            args.push_back(word);
        const ProgramRun run = RunZepa(args, project_.string());
        ASSERT_EQ(run.exitCode, 0) << part << run.err << run.out;
        EXPECT_TRUE(Has(run.out, "Device type        : " + std::string(part))) << run.out;
        EXPECT_TRUE(Has(run.out, "Assembled OK.")) << part << run.out;
        std::ifstream errors(dir / "First.ERR");
        const std::string errorText((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(Has(errorText, "Warning")) << part << errorText;
        EXPECT_FALSE(Has(errorText, "Error")) << part << errorText;
        ASSERT_TRUE(fs::exists(dir / "First.ASM")) << part;
        ASSERT_TRUE(fs::exists(dir / "First.COD")) << part;
        EXPECT_TRUE(Has(run.out, "Project loaded     : " + (dir / "First").string())) << run.out;

        const std::vector<State> states = States(run);
        ASSERT_EQ(states.size(), 1u) << part << run.out;
        if (!onVxBeta) {
            EXPECT_TRUE(Has(run.out, "DEMO mode")) << run.out;
            continue;
        }
        ++simulated;
        EXPECT_FALSE(Has(run.out, "DEMO mode selected")) << run.out;
        const ProgramRun reference = RunZepa({(dir / "First.COD").string(), "--steps", "1"}, project_.string());
        const auto expected = FindState(reference.out);
        ASSERT_TRUE(expected) << part << reference.err;
        EXPECT_EQ(states[0].pc, expected->pc) << part;
        EXPECT_EQ(states[0].w, expected->w) << part;
    }
    EXPECT_GE(simulated, 3);
}

TEST_F(ZepaRunProject, NewProjectRefusesWhatTheDialogWouldNotOffer)
{
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"new-project", "PIC99X1", "0"}, "zepa-run: unknown processor PIC99X1"},
        {{"new-project", "PIC16F84A", "5"}, "zepa-run: no equipment of kind 5"},
        {{"new-project", "PIC16F84A", "x"}, "zepa-run: no equipment of kind x"},
        {{"new-project", "PIC16F877A", "4"}, "zepa-run: PIC16F877A is not offered with equipment 4"},
        {{"new-project", "PIC16F84A"}, "zepa-run: new-project needs a processor and an equipment number"},
        {{"state", "new-project", "PIC16F84A", "0"}, "zepa-run: new-project must be the first command"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--project", "Fresh/New.ZPP", "--app-dir", app_.string()};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ProgramRun run = RunZepa(args, project_.string());
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        EXPECT_FALSE(fs::exists(project_ / "Fresh" / "New.ZPP")) << c.message;
    }
}

// A relocatable project built by the gputils language tool preset: the script the preset writes runs
// gpasm and gplink, the debug file it leaves is loaded, and steps on the simulated VX Beta land where the
// simulator's own run of that debug file does.
TEST_F(ZepaRunProject, GputilsPresetBuildsARelocatableProjectThatSteps)
{
    const fs::path dir = project_ / "reloc";
    fs::create_directories(dir);
    std::ofstream(dir / "Rel.ASM") << "        LIST P=16F84A\r\n"
                                      "        #include <p16f84a.inc>\r\n"
                                      "        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC\r\n"
                                      "RESET_VECTOR CODE 0x0000\r\n"
                                      "        goto    main\r\n"
                                      "MAIN    CODE\r\n"
                                      "main:   movlw   0x05\r\n"
                                      "loop:   addlw   1\r\n"
                                      "        goto    loop\r\n"
                                      "        END\r\n";
    ScriptedUi ui;
    FakeClock clock{1};
    ProjectSettings project;
    SetProjectDefaults(project, WindowLayout{});
    project.ProjectType = 1;  // the debug file comes from the language tool
    project.ProcType = static_cast<uint8_t>(FindProcessor("16F84A"));
    project.Equipment = EquipmentKind::VxBeta;
    const LanguageToolPreset preset = LanguageToolDefaults(static_cast<int>(LanguageToolSuite::Gputils), "16F84A",
                                                           dir.string() + "/", "Rel");
    ASSERT_EQ(preset.outcome, LanguageToolPreset::Outcome::Filled);
    project.BldLngToolUse = true;
    project.BldLngToolSuite = static_cast<int>(LanguageToolSuite::Gputils);
    project.BldLngExecutable = *preset.executable;
    project.BldLngCmdLine = *preset.commandLine;
    project.BldLngCtrlFileUse = *preset.useControlFile;
    project.BldLngCtrlFile = *preset.controlFile;
    StoreControlFileLines(project, *preset.controlLines);
    ASSERT_TRUE(WriteProjectFile(project, (dir / "Rel").string(), WindowLayout{}, DebugFileRecord{}, clock, ui));

    const ProgramRun run = RunZepa({"--project", (dir / "Rel.ZPP").string(), "--app-dir", app_.string(), "--trust",
                                    "build", "reset", "step", "step", "state"},
                                   project_.string());
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    ASSERT_TRUE(fs::exists(dir / "Rel.COD")) << run.out;
    EXPECT_TRUE(fs::exists(dir / "Rel.HEX"));
    EXPECT_FALSE(Has(run.out, "DEMO mode selected")) << run.out;
    const std::vector<State> states = States(run);
    ASSERT_EQ(states.size(), 1u) << run.out;
    const ProgramRun simulated = RunZepa({(dir / "Rel.COD").string(), "--steps", "2"}, project_.string());
    const auto expected = FindState(simulated.out);
    ASSERT_TRUE(expected) << simulated.err;
    EXPECT_EQ(states[0].pc, expected->pc);
    EXPECT_EQ(states[0].w, expected->w);
    EXPECT_EQ(states[0].w, 0x05);
}

}  // namespace
}  // namespace zepa::run::test
