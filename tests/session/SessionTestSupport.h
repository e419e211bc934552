/*
 * Shared fixture and helpers for the session tests. SessionTest makes a fresh root with app and
 * work directories for each test, builds a Session over them and removes the root afterwards.
 * FakeShell records each shell call that project loading and shutdown make, and answers the
 * reduced chooser with a preset choice. WriteFile, ReadFile, ProjectFileText and MakeProject let a
 * test create the files the session reads and then compare them byte for byte.
 */
#pragma once
// A session in a temporary installation: an application directory and a work directory under one
// fresh folder, scripted answers, a fake clock and a shell that records what it was asked to show.

#include "core/platform/Clock.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/ProjectShell.h"
#include "core/session/Session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zepa::test {

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    // Creates missing parent directories, so a test can write a file into a folder that does not
    // exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary and trunc replace the whole file with exactly these bytes, "\r\n" included.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the file unchanged; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FakeShell final : public ProjectShell {
public:
    void HideDebugWindows() override { ++hideCalls; }
    void SetMainCaption(const std::string& text) override { caption = text; }
    void ApplyLayout(const WindowLayout& layout) override { applied.push_back(layout); }
    WindowLayout CollectLayout() override { return collected; }
    void SetEquipmentLabel(const std::string& shortName) override { equipmentLabel = shortName; }
    // Answers with whatever the test put in choice (Quit unless changed) and counts the calls.
    ReducedChoice ShowReducedChooser() override
    {
        ++chooserCalls;
        return choice;
    }

    int hideCalls = 0;
    std::string caption;
    std::vector<WindowLayout> applied;
    WindowLayout collected{};
    std::string equipmentLabel;
    ReducedChoice choice = ReducedChoice::Quit;
    int chooserCalls = 0;
};

// The smallest project file that reads: its section and a few keys.
inline std::string ProjectFileText(int equipment = 0, int procType = 2)
{
    // Each value is printed as 0x and eight hex digits, for example equipment 2 gives
    // "Equipment=0x00000002". The whole section is 55 characters, which fits in 96 bytes.
    char hardware[96];
    std::snprintf(hardware, sizeof hardware, "[Hardware]\r\nEquipment=0x%08X\r\nProcType=0x%08X\r\n", equipment,
                  procType);
    return std::string("[ZEPA Project]\r\nVersion=ZEPA v.1.50 (2008-06-27)\r\nProjectType=0\r\n") + hardware;
}

class SessionTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1280;

    SessionTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-session-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in pattern in place. A failure is recorded, but construction
        // goes on.
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary directory";
        // canonical resolves links in the temporary path, so paths built from root match the paths
        // the code under test reports. The trailing slash lets callers append names directly.
        root = std::filesystem::canonical(pattern).string() + "/";
        app = root + "app/";
        work = root + "work/";
        std::filesystem::create_directories(app);
        std::filesystem::create_directories(work);
        // Created last, once both directories exist, with the fixture's own ui and clock.
        session = std::make_unique<Session>(ui, clock, app, work, kScreenWidth);
    }
    ~SessionTest() override
    {
        std::error_code ignored;
        // Leaves root before removing it, in case a test changed into it. Every error code is
        // ignored, so cleanup never throws.
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        // Gives the owner full access to app again, so remove_all can delete what is inside it.
        std::filesystem::permissions(app, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(root, ignored);
    }

    // Writes directory + name + ".ZPP".
    void MakeProject(const std::string& directory, const std::string& name, const std::string& text = ProjectFileText())
    {
        WriteFile(directory + name + ".ZPP", text);
    }

    std::string root, app, work;
    ScriptedUi ui;
    // A fixed start time, so every written time stamp is the same on each run.
    FakeClock clock{123456};
    FakeShell shell;
    std::unique_ptr<Session> session;
};

}  // namespace zepa::test
