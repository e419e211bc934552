/*
 * Checks where options and projects are kept, depending on whether the application directory is a
 * build tree or an installed copy. DecideUserDirectories picks the directories from the
 * application directory and the XDG_CONFIG_HOME and HOME values. LoadGlobalOptionsAtStart copies
 * the shipped options file into the user's configuration, keeps a file already there, or writes
 * defaults. Shutdown saves history there, and ApplyStartChoice points the project dialogs at the
 * user's project folder. The fixture marks the application directory as installed, points both
 * variables at fresh directories under root, and only then builds the session.
 */
#include "core/platform/IniFile.h"
#include "core/session/ProjectCommands.h"
#include "core/session/Shutdown.h"
#include "core/session/StartUp.h"
#include "core/session/UserDirectories.h"
#include "SessionTestSupport.h"

#include <optional>

#include <sys/stat.h>

namespace zepa::test {
namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied at once, because a later setenv may invalidate the pointer getenv
    // returned. name_ is kept as a pointer, so the name must outlive the object, as the string
    // literals used here do.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset before is removed again rather than set to an empty value.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The tests expect this text byte for byte in the user's file, CRLF line ends included. Its values
// are expected to read back as AlphaModeLPT 1, BetaModeLPT 2 and SimulateVxAlpha On.
constexpr const char* kShipped =
    "[ZEPA Global Options]\r\nVersion=ZEPA v.1.50 (2008-06-27)\r\n"
    "[HardwareSetup]\r\nAlphaModeLPT=0x00000001\r\nBetaModeLPT=0x00000002\r\n"
    "[Simulation]\r\nVxAlpha=1\r\n";

// An installed application directory (marked, with the shipped ZEPA.INI.default) and a user whose
// configuration and home directories are fresh.
class InstalledApplicationTest : public SessionTest {
protected:
    // The session is replaced only after the marker, the shipped file and both variables are in
    // place, so it is built under the installed layout.
    InstalledApplicationTest()
        : home(root + "home/"), config(root + "config/"), homeEnv("HOME", home), configEnv("XDG_CONFIG_HOME", config)
    {
        WriteFile(app + kInstalledMarkerFile, "installed\n");
        WriteFile(app + kShippedGlobalOptionsFile, kShipped);
        std::filesystem::create_directories(home);
        session = std::make_unique<Session>(ui, clock, app, work, kScreenWidth);
    }

    // The two strings must be declared before the ScopedEnv members, because members are
    // initialised in declaration order and homeEnv and configEnv read home and config.
    std::string home, config;
    ScopedEnv homeEnv, configEnv;
};

TEST(UserDirectoriesTest, WhereSettingsAndProjectsGo)
{
    // mkdtemp fills in the XXXXXX in place, giving this test its own directory outside the
    // fixture's root.
    std::string pattern = (std::filesystem::temp_directory_path() / "zepa-userdirs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string built = pattern + "/built/";
    const std::string installed = pattern + "/installed/";
    // "built" carries only the shipped defaults file and "installed" carries only the marker. That
    // difference alone decides whether the cases below count as installed.
    WriteFile(built + "ZEPA.INI.default", "");
    WriteFile(installed + "INSTALLED", "");

    struct Case {
        std::string app;
        const char* xdg;
        const char* home;
        bool installed;
        std::string config;
        std::string projects;
    };
    // Each case lists the application directory, XDG_CONFIG_HOME and HOME (nullptr means unset),
    // followed by the expected results. The configuration directory always ends in "zepa/" and the
    // projects directory in "ZEPA Projects/". A trailing slash in the input is not doubled.
    const Case cases[] = {
        // A build tree keeps everything in the application directory, whatever the environment says.
        {built, "/cfg", "/home/u", false, built, built + "Projects/"},
        {installed, "/cfg", "/home/u", true, "/cfg/zepa/", "/home/u/ZEPA Projects/"},
        {installed, "/cfg/", "/home/u/", true, "/cfg/zepa/", "/home/u/ZEPA Projects/"},
        {installed, nullptr, "/home/u", true, "/home/u/.config/zepa/", "/home/u/ZEPA Projects/"},
        // Relative values are no base directories; without any, the application directory serves.
        {installed, "cfg", "/home/u", true, "/home/u/.config/zepa/", "/home/u/ZEPA Projects/"},
        {installed, "", nullptr, true, installed, installed + "Projects/"},
        {installed, nullptr, "home", true, installed, installed + "Projects/"},
    };
    for (const Case& c : cases) {
        const UserDirectories dirs = DecideUserDirectories(c.app, c.xdg, c.home);
        EXPECT_EQ(dirs.installed, c.installed) << c.app;
        EXPECT_EQ(dirs.config, c.config) << c.app << " " << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(dirs.projects, c.projects) << c.app << " " << (c.home ? c.home : "(unset)");
    }
    std::filesystem::remove_all(pattern);
}

TEST_F(InstalledApplicationTest, FirstStartCopiesTheShippedOptionsIntoTheUsersConfiguration)
{
    LoadGlobalOptionsAtStart(*session);

    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(session->GlobalOptionsFile(), config + "zepa/ZEPA.INI");
    // The user's file is an exact copy of the shipped text, and the options are read from that
    // copy.
    EXPECT_EQ(ReadFile(config + "zepa/ZEPA.INI"), kShipped);
    EXPECT_EQ(session->Options().AlphaModeLPT, 1);
    EXPECT_EQ(session->Options().BetaModeLPT, 2);
    EXPECT_EQ(session->Options().SimulateVxAlpha, SimulationChoice::On);
    // The shared directory gets nothing.
    EXPECT_FALSE(std::filesystem::exists(app + "ZEPA.INI"));
    struct stat st {};
    ASSERT_EQ(::stat((config + "zepa").c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits, leaving the permissions, which must give access
    // to the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstalledApplicationTest, UsersOwnOptionsAreKept)
{
    WriteFile(config + "zepa/ZEPA.INI",
              "[ZEPA Global Options]\r\nVersion=ZEPA v.1.50 (2008-06-27)\r\n[Project History]\r\nProject0=/p/Blink\r\n");
    LoadGlobalOptionsAtStart(*session);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(session->Options().ProjectHistory[0], "/p/Blink");
    // AlphaModeLPT stays 0 rather than the shipped 1, so the shipped file is not merged into an
    // existing user file.
    EXPECT_EQ(session->Options().AlphaModeLPT, 0);
}

TEST_F(InstalledApplicationTest, WithoutTheShippedFileTheDefaultsAreWritten)
{
    std::filesystem::remove(app + kShippedGlobalOptionsFile);
    LoadGlobalOptionsAtStart(*session);
    EXPECT_TRUE(ui.Messages().empty());
    IniFile ini;
    ASSERT_EQ(ini.Load(config + "zepa/ZEPA.INI"), IniLoadResult::Ok);
    EXPECT_TRUE(ini.HasSection("ZEPA Global Options"));
    EXPECT_EQ(session->Options().AlphaModeLPT, 0);
}

TEST_F(InstalledApplicationTest, DamagedUserOptionsAreReportedWithTheirOwnPath)
{
    // The file lacks the "ZEPA Global Options" section, so it is treated like a missing one,
    // reported under the user's path, and rewritten.
    WriteFile(config + "zepa/ZEPA.INI", "[HardwareSetup]\r\nAlphaBaseLPTx=956\r\n");
    LoadGlobalOptionsAtStart(*session);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "ZEPA Global Options file does not exist:\r" + config +
                                         "zepa/ZEPA.INI\rCreating the new one - please review Options -> Global.");
    IniFile ini;
    ASSERT_EQ(ini.Load(config + "zepa/ZEPA.INI"), IniLoadResult::Ok);
    EXPECT_TRUE(ini.HasSection("ZEPA Global Options"));
}

TEST_F(InstalledApplicationTest, HistoryAndDisplayOptionsGoToTheUsersConfiguration)
{
    LoadGlobalOptionsAtStart(*session);
    MakeProject(work, "Blink");
    session->Dirs().project = work;
    session->Dirs().projectName = "Blink";
    // Marking the project open makes Shutdown record it in the history.
    session->SetProjectOpen(true);
    Shutdown(*session, shell);

    IniFile ini;
    ASSERT_EQ(ini.Load(config + "zepa/ZEPA.INI"), IniLoadResult::Ok);
    // The history entry is the directory and name without any extension.
    EXPECT_EQ(ini.ReadString("Project History", "Project0", ""), work + "Blink");
    EXPECT_EQ(session->DisplayOptionsFile(), config + "zepa/ZEPADISP.INI");
    EXPECT_FALSE(std::filesystem::exists(app + "ZEPA.INI"));
}

TEST_F(InstalledApplicationTest, ProjectDialogsStartInTheUsersProjectFolder)
{
    for (const int answer : {static_cast<int>(StartChoice::OpenProject), static_cast<int>(StartChoice::NewProject)}) {
        // Removing the folder before each answer makes ApplyStartChoice show that it creates the
        // folder, not merely that it finds one.
        std::filesystem::remove_all(home + "ZEPA Projects");
        ApplyStartChoice(*session, answer);
        EXPECT_EQ(session->Dirs().project, home + "ZEPA Projects/") << answer;
        EXPECT_TRUE(std::filesystem::is_directory(home + "ZEPA Projects")) << answer;
    }
    // The example stays where it was installed.
    ApplyStartChoice(*session, static_cast<int>(StartChoice::UseExample));
    EXPECT_EQ(session->Dirs().project, app + "Projects/Examples/");
}

TEST_F(SessionTest, BuildTreeKeepsOptionsAndProjectsInTheApplicationDirectory)
{
    // The variable is set to show that a build tree ignores it.
    ScopedEnv config("XDG_CONFIG_HOME", root + "config/");
    WriteFile(app + "ZEPA.INI.default", kShipped);
    session = std::make_unique<Session>(ui, clock, app, work, kScreenWidth);
    LoadGlobalOptionsAtStart(*session);

    EXPECT_EQ(session->GlobalOptionsFile(), app + "ZEPA.INI");
    // A build tree's missing file is written with the defaults, not copied.
    EXPECT_EQ(session->Options().AlphaModeLPT, 0);
    EXPECT_TRUE(std::filesystem::exists(app + "ZEPA.INI"));
    EXPECT_FALSE(std::filesystem::exists(root + "config/zepa/ZEPA.INI"));
    ApplyStartChoice(*session, static_cast<int>(StartChoice::OpenProject));
    EXPECT_EQ(session->Dirs().project, app + "Projects/");
}

}  // namespace
}  // namespace zepa::test
