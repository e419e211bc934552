// What the stack window and the watches show in a zepa-run project session on the simulated VX Beta:
// the example's project file (PIC16F84A, its watches) over programs written here and assembled by the
// session's own build.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace zepa::run::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader =
    "        LIST    P=16F84A, R=DEC\n"
    "        #include <p16f84a.inc>\n"
    "        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC\n";

// Calls nested `depth` deep: c1 calls r1, whose c2 calls r2, ... the innermost routine loops at "stop".
std::string NestedCalls(int depth)
{
    std::string text = std::string(kHeader) + "        ORG     0\nmain:\n";
    for (int level = 1; level <= depth; ++level) {
        text += "c" + std::to_string(level) + ":     call    r" + std::to_string(level) + "\n";
        text += level == 1 ? "        goto    main\n" : "        return\n";
        text += "r" + std::to_string(level) + ":\n";
    }
    text += "stop:   nop\n        goto    stop\n        END\n";
    return text;
}

// A program that stores 90 into "counter", which lies `offset` bytes into the registers from 0x0C.
std::string CounterAt(int offset)
{
    std::string text = std::string(kHeader) + "        CBLOCK  0x0C\n";
    for (int i = 0; i < offset; ++i)
        text += "          pad" + std::to_string(i) + "\n";
    text += "          counter\n        ENDC\n"
            "        ORG     0\n"
            "        movlw   90\n"
            "        movwf   counter\n"
            "stop:   goto    stop\n"
            "        END\n";
    return text;
}

std::string Hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

class ZepaRunDebugViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolsPresent())
            GTEST_SKIP() << "gputils not installed";
        std::random_device random;
        root_ = fs::temp_directory_path() / ("zepa_run_views_" + std::to_string(random()));
        project_ = root_ / "work";
        app_ = root_ / "app";
        fs::create_directories(project_);
        fs::create_directories(app_);
        const fs::path shipped = fs::path(ZEPA_APP_DIR);
        fs::copy_file(shipped / "Projects/Examples/Example.ZPP", project_ / "Example.ZPP");
        fs::copy_file(fs::path(ZEPA_SOURCE_DIR) / "share/ZEPA.INI.default", app_ / "ZEPA.INI");
        for (const char* name : {"Asm", "Hardware", "Info", "Projects", "Template"})
            fs::create_directory_symlink(shipped / name, app_ / name);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void WriteSource(const std::string& text)
    {
        std::ofstream(project_ / "Example.ASM", std::ios::binary | std::ios::trunc) << text;
    }

    ProgramRun Session(std::vector<std::string> commands)
    {
        std::vector<std::string> args{"--project", "Example.ZPP", "--app-dir", app_.string()};
        args.insert(args.end(), commands.begin(), commands.end());
        return RunZepa(args, project_.string());
    }

    // Where a label lies, from the session's debug file, by the simulator runner's label lookup.
    uint16_t LabelAddress(const std::string& label)
    {
        const ProgramRun run = RunZepa({(project_ / "Example.COD").string(), "--until", label}, project_.string());
        const auto state = FindState(run.out);
        EXPECT_TRUE(state) << label << ": " << run.err;
        return state ? state->pc : 0;
    }

    // The lines of the "stack" command: those with the pointer's colour tag in front.
    static std::vector<std::string> StackLines(const ProgramRun& run)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.OutLines())
            if (line.rfind("<C:$0080FF>", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    fs::path root_;
    fs::path project_;
    fs::path app_;
};

TEST_F(ZepaRunDebugViews, FullAndOverflowedStacksShowEveryLevelInUse)
{
    struct Case {
        int depth;
        int pointer;                // where the 14-bit core's pointer stands after the calls
        std::vector<int> callOfLevel;  // the call (c1..) whose return address each level holds
    };
    const Case cases[] = {
        {8, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {9, 1, {9, 2, 3, 4, 5, 6, 7, 8}},  // the ninth call overwrote the first one's level
    };
    for (const Case& c : cases) {
        WriteSource(NestedCalls(c.depth));
        const ProgramRun run = Session({"build", "break", "stop", "run", "wait", "100", "stack"});
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        ASSERT_TRUE(run.out.find("BREAK DETECTED!") != std::string::npos) << run.out;
        const std::vector<std::string> lines = StackLines(run);
        ASSERT_EQ(lines.size(), 8u) << run.out;
        for (std::size_t level = 0; level < lines.size(); ++level) {
            const uint16_t call = LabelAddress("c" + std::to_string(c.callOfLevel[level]));
            const std::string head = std::string("<C:$0080FF>") + (static_cast<int>(level) == c.pointer ? "->" : "  ") +
                                     " <C:$B0B0B0>" + std::to_string(level + 1) + ": <C:$00FFFF>" + Hex4(call) +
                                     " <C:$FFFFFF>";
            EXPECT_EQ(lines[level].substr(0, head.size()), head) << "depth " << c.depth << ", level " << level + 1;
        }
    }
}

TEST_F(ZepaRunDebugViews, StackOfAShallowCallShowsOneLevel)
{
    WriteSource(NestedCalls(1));
    const ProgramRun run = Session({"build", "break", "stop", "run", "wait", "100", "stack"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::vector<std::string> lines = StackLines(run);
    ASSERT_EQ(lines.size(), 8u) << run.out;
    const std::string head = "<C:$0080FF>   <C:$B0B0B0>1: <C:$00FFFF>" + Hex4(LabelAddress("c1")) + " <C:$FFFFFF>";
    EXPECT_EQ(lines[0].substr(0, head.size()), head);
    EXPECT_EQ(lines[1], "<C:$0080FF>-> <C:$B0B0B0>2: <C:$008080>---- <C:$000000>");
}

// The example's project keeps the watch "counter" at 0x0C; programs that put it elsewhere show the
// value at the symbol's new address, on load and after a rebuild.
TEST_F(ZepaRunDebugViews, NamedWatchFollowsItsSymbol)
{
    WriteSource(CounterAt(4));
    ProgramRun run = Session({"break", "stop", "run", "wait", "100", "watch", "counter", "watch", "eeAddr"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    std::vector<std::string> lines = run.OutLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "90") << run.out;  // decimal, as the project sets it up
    EXPECT_EQ(lines.back(), "?");  // the program has no eeAddr

    // The debug file of the load still has counter at 0x10; the build moves it to 0x0E.
    WriteSource(CounterAt(2));
    run = Session({"build", "break", "stop", "run", "wait", "100", "watch", "counter"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    lines = run.OutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "90") << run.out;

    run = Session({"watch", "nothing"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no watch of that name in the project: nothing"), std::string::npos) << run.err;
}

// More source files than the source window has tabs, and labels that share their first 12 characters
// (gpasm keeps them only in its long symbol table): the project loads, and each label is its own.
TEST_F(ZepaRunDebugViews, ProjectWithManySourcesAndLongLabelsIsDebugged)
{
    constexpr int kIncludes = 10;
    std::string main = std::string(kHeader) + "        ORG     0\nmain:\n";
    for (int i = 1; i <= kIncludes; ++i) {
        char label[32];
        std::snprintf(label, sizeof label, "page1_label_%03d", i);
        main += std::string("        call    ") + label + "\n";
        std::ofstream(project_ / ("part" + std::to_string(i) + ".inc"), std::ios::binary)
            << label << ":\n        nop\n        return\n";
    }
    main += "        goto    main\n";
    for (int i = 1; i <= kIncludes; ++i)
        main += "        #include \"part" + std::to_string(i) + ".inc\"\n";
    main += "        END\n";
    WriteSource(main);

    // The load builds the project and reads its debug file; a second session reads it as it is.
    ProgramRun run = Session({"state"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    run = Session({"break", "page1_label_010", "run", "wait", "100", "state", "console"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("Too many source files"), std::string::npos) << run.out;
    const std::vector<std::string> lines = run.OutLines();
    const auto leftOut =
        std::find(lines.begin(), lines.end(), "More than 8 source files: the source window shows the first 8; left out:");
    ASSERT_NE(leftOut, lines.end()) << run.out;
    // The first 8 are the main file, the processor's include file and part1.inc to part6.inc.
    ASSERT_LT(leftOut + 4, lines.end());
    EXPECT_EQ(std::vector<std::string>(leftOut + 1, leftOut + 5),
              (std::vector<std::string>{" -> part7.inc", " -> part8.inc", " -> part9.inc", " -> part10.inc"}));

    const auto state = FindState(run.out);
    ASSERT_TRUE(state) << run.out;
    EXPECT_EQ(state->pc, LabelAddress("page1_label_010"));
    EXPECT_NE(LabelAddress("page1_label_010"), LabelAddress("page1_label_001"));
}

}  // namespace
}  // namespace zepa::run::test
