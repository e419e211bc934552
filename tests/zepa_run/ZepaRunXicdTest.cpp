// zepa-run project sessions on the simulated TORNIK with its XICD-TK module (LPT3 of the shipped
// ZEPA.INI): a 16F877 project whose image lacks the debug code, and a chip that sleeps when halted.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace zepa::run::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::vector<State> States(const ProgramRun& run)
{
    std::vector<State> states;
    for (const std::string& line : run.OutLines()) {
        if (const auto state = FindState(line))
            states.push_back(*state);
    }
    return states;
}

// The example project's settings with the in-circuit debugger, a 16F877 and no confirmation dialog.
std::string XicdProject()
{
    std::ifstream in(fs::path(ZEPA_APP_DIR) / "Projects/Examples/Example.ZPP");
    std::string text, line;
    while (std::getline(in, line)) {
        if (line.rfind("Equipment=", 0) == 0)
            line = "Equipment=0x00000001";
        else if (line.rfind("ProcType=", 0) == 0)
            line = "ProcType=0x00000028";
        else if (line.rfind("Project=", 0) == 0)
            line = "Project=Prog.ZPP";
        else if (line.rfind("ShowHeaderInfo=", 0) == 0)
            line = "ShowHeaderInfo=0";
        text += line + "\n";
    }
    return text;
}

std::string Program(const char* loopExtra)
{
    return std::string(R"(    list p=16f877
    #include <p16f877.inc>
    __config _CP_OFF & _DEBUG_ON & _WDT_OFF & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF
counter equ 0x20
    org 0
    goto start
    org 4
    retfie
start:
    clrf counter
loop:
    incf counter, f
)") + loopExtra + R"(    goto loop
    end
)";
}

// A project directory and an application directory with the shipped ZEPA.INI, the built assembler front
// end and, unless told otherwise, every built file of Hardware/.
class ZepaRunXicd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolsPresent())
            GTEST_SKIP() << "gputils not installed";
        std::random_device random;
        root_ = fs::temp_directory_path() / ("zepa_run_xicd_" + std::to_string(random()));
        project_ = root_ / "work";
        app_ = root_ / "app";
        fs::create_directories(project_);
        fs::create_directories(app_ / "Hardware");
        fs::copy_file(fs::path(ZEPA_SOURCE_DIR) / "share/ZEPA.INI.default", app_ / "ZEPA.INI");
        const fs::path shipped = fs::path(ZEPA_APP_DIR);
        for (const char* name : {"Asm", "Info", "Projects", "Template"})
            fs::create_directory_symlink(shipped / name, app_ / name);
        std::ofstream(project_ / "Prog.ZPP") << XicdProject();
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void UseHardwareFiles(bool withDebugCode)
    {
        for (const auto& entry : fs::directory_iterator(fs::path(ZEPA_APP_DIR) / "Hardware")) {
            const std::string name = entry.path().filename().string();
            if (!withDebugCode && name.rfind("ICD", 0) == 0)
                continue;
            fs::create_symlink(entry.path(), app_ / "Hardware" / name);
        }
    }

    ProgramRun Session(const std::string& source, std::vector<std::string> commands)
    {
        std::ofstream(project_ / "Prog.ASM") << source;
        std::vector<std::string> args{"--project", "Prog.ZPP", "--app-dir", app_.string(), "--answer", "yes"};
        args.insert(args.end(), commands.begin(), commands.end());
        return RunZepa(args, project_.string());
    }

    fs::path root_;
    fs::path project_;
    fs::path app_;
};

// Without its debug code the chip would be programmed with a debug vector into nothing: it could never
// halt, Halt left the session running and every state read pc=0. The session goes off-line instead,
// saying why, and the run commands work as they do without equipment.
TEST_F(ZepaRunXicd, WithoutTheDebugCodeTheSessionEndsInDemoWithTheReason)
{
    UseHardwareFiles(false);
    const ProgramRun run = Session(Program(""), {"run", "wait", "100", "halt", "wait", "100", "state", "step", "state"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::string icdFile = (app_ / "Hardware/ICD16F877.HEX").string();
    EXPECT_TRUE(Has(run.err, "zepa-run: warning: Cannot load ICD Code from file:\n" + icdFile + "\n\nHardware access "
                             "was disabled for current project!"))
        << run.err;
    EXPECT_FALSE(Has(run.out, "Reprogram device?")) << run.out;
    EXPECT_FALSE(Has(run.out, "Device is configured for ICD")) << run.out;
    EXPECT_FALSE(Has(run.out, "WHILE RUNNING")) << run.out;
    const std::vector<State> states = States(run);
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[1].pc, states[0].pc + 1);
}

// A sleeping chip halts only when it wakes: Halt says so instead of leaving the user to wonder why the
// chip still runs.
TEST_F(ZepaRunXicd, HaltOfASleepingChipSaysWhyItStillRuns)
{
    UseHardwareFiles(true);
    const ProgramRun run = Session(Program("    sleep\n"), {"run", "wait", "100", "halt", "wait", "100", "step",
                                                            "reset", "wait", "100", "step", "state"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    ASSERT_TRUE(Has(run.out, "Device is configured for ICD")) << run.out;
    EXPECT_TRUE(Has(run.out, "Halt\n -> Warning: The target did not halt (it may be sleeping).")) << run.out;
    EXPECT_EQ(Count(run.out, "CANNOT APPLY \"STEP\" WHILE RUNNING!"), 1) << run.out;
    // After a reset the chip is under control again: one step from the reset vector reaches start.
    const std::vector<State> states = States(run);
    ASSERT_EQ(states.size(), 1u) << run.out;
    EXPECT_EQ(states[0].pc, 5);
}

}  // namespace
}  // namespace zepa::run::test
