/*
 * Tests the start-up steps one by one on a fresh session. LoadGlobalOptionsAtStart is run with the
 * options file missing, valid, lacking its section, and below a path that cannot be created.
 * CheckHelpFile is run without and with the help entry page, and on the installed application
 * directory, and WriteBanner is checked for its console lines. Each test checks the messages
 * ScriptedUi recorded and the state left in the session.
 */
#include "core/platform/IniFile.h"
#include "core/session/SessionTexts.h"
#include "core/session/StartUp.h"
#include "SessionTestSupport.h"

namespace zepa::test {
namespace {

using StartUpTest = SessionTest;

TEST_F(StartUpTest, MissingGlobalOptionsFileIsCreatedSilently)
{
    // With no file, the defaults are written without a message; 632 is the default value read back
    // from the new file.
    LoadGlobalOptionsAtStart(*session);
    EXPECT_TRUE(ui.Messages().empty());
    IniFile ini;
    ASSERT_EQ(ini.Load(app + "ZEPA.INI"), IniLoadResult::Ok);
    EXPECT_TRUE(ini.HasSection("ZEPA Global Options"));
    EXPECT_EQ(ini.ReadInt("HardwareSetup", "AlphaBaseLPTx", 0), 632);

    GlobalOptions defaults;
    SetGlobalDefaults(defaults, kScreenWidth);
    // The expected options come from SetGlobalDefaults with the same screen width, and the project
    // layout starts as the default layout.
    EXPECT_EQ(session->Options(), defaults);
    EXPECT_EQ(session->Project().Layout, defaults.DefaultLayout);
}

TEST_F(StartUpTest, ExistingGlobalOptionsAreRead)
{
    WriteFile(app + "ZEPA.INI",
              "[ZEPA Global Options]\r\nVersion=ZEPA v.1.50 (2008-06-27)\r\n"
              "[HardwareSetup]\r\nAlphaBaseLPTx=956\r\n"
              "[Project History]\r\nProject0=/home/user/pic/Blink\r\n");
    LoadGlobalOptionsAtStart(*session);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(session->Options().AlphaBaseLPTx, 956);
    EXPECT_EQ(session->Options().ProjectHistory[0], "/home/user/pic/Blink");
}

TEST_F(StartUpTest, GlobalOptionsWithoutTheirSectionAreReportedAndRewritten)
{
    // Keys without the global options section: the file is handled as missing and rewritten with
    // the defaults.
    WriteFile(app + "ZEPA.INI", "[HardwareSetup]\r\nAlphaBaseLPTx=956\r\n[Project History]\r\nProject0=/x/Y\r\n");
    LoadGlobalOptionsAtStart(*session);

    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Information);
    EXPECT_EQ(ui.Messages()[0].text, "ZEPA Global Options file does not exist:\r" + app +
                                         "ZEPA.INI\rCreating the new one - please review Options -> Global.");
    // Nothing of the unusable file is taken over, and the rewritten file holds the defaults.
    EXPECT_EQ(session->Options().AlphaBaseLPTx, 632);
    // The history in the unusable file is dropped as well, not only the hardware value.
    EXPECT_TRUE(session->Options().ProjectHistory[0].empty());
    IniFile ini;
    ASSERT_EQ(ini.Load(app + "ZEPA.INI"), IniLoadResult::Ok);
    EXPECT_TRUE(ini.HasSection("ZEPA Global Options"));
    EXPECT_EQ(ini.ReadInt("HardwareSetup", "AlphaBaseLPTx", 0), 632);
}

TEST_F(StartUpTest, UnwritableApplicationDirectoryIsReportedOnce)
{
    // A directory below a plain file cannot be written, not even by root.
    WriteFile(root + "plain", "");
    // This directory can never be created because its parent is a plain file, so the options write
    // fails whatever the permissions.
    const std::string unwritable = root + "plain/app/";
    Session blocked(ui, clock, unwritable, work, kScreenWidth);
    LoadGlobalOptionsAtStart(blocked);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error);
    EXPECT_EQ(ui.Messages()[0].text, GlobalOptionsWriteErrorText(unwritable + "ZEPA.INI"));
    GlobalOptions defaults;
    SetGlobalDefaults(defaults, kScreenWidth);
    // Even when the write fails, the session holds the defaults.
    EXPECT_EQ(blocked.Options(), defaults);
}

TEST_F(StartUpTest, HelpNeedsItsEntryPage)
{
    CheckHelpFile(*session);
    EXPECT_FALSE(session->Flags().helpAvailable);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.Messages()[0].text, "On-line help not available. File not found:\r" + app + "Info/Help/Index.htm");

    // Drops the recorded warning, so the second check sees only messages from the second call.
    ui.ClearRecords();
    WriteFile(app + "Info/Help/Index.htm", "<html></html>");
    CheckHelpFile(*session);
    EXPECT_TRUE(session->Flags().helpAvailable);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(StartUpTest, TheShippedApplicationDirectoryHasHelp)
{
    // Uses the application directory named by ZEPA_APP_DIR instead of the temporary one, so it
    // needs the real help page there.
    Session shipped(ui, clock, ZEPA_APP_DIR, work, kScreenWidth);
    CheckHelpFile(shipped);
    EXPECT_TRUE(shipped.Flags().helpAvailable);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(StartUpTest, BannerNamesTheDirectories)
{
    WriteBanner(*session);
    // The application and work directories are shown with their trailing slashes, followed by one
    // empty line.
    const std::deque<std::string> expected = {
        "ZEPA - Integrated Development Environment by PELM",
        "Application directory:  " + app,
        "Initial work directory: " + work,
        "",
    };
    EXPECT_EQ(session->Console().Lines(), expected);
}

}  // namespace
}  // namespace zepa::test
