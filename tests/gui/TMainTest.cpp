// The main window over a session: start-up as the program runs it, the console, layout and shutdown.

#include "core/platform/IniFile.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/TMDIConsole.h"
#include "gui/TMain.h"
#include "gui/TUniButtonBox.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QMenu>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace zepa::gui {

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

constexpr const char* kProject =
    "[ZEPA Project]\r\nProjectType=0\r\n"
    "[Hardware]\r\nEquipment=0x00000000\r\nProcType=0x00000002\r\n"
    "[ProjectLayout]\r\nMainLeft=10\r\nMainTop=20\r\nMainWidth=900\r\nMainHeight=600\r\nMainState=1\r\n"
    "ConsLeft=30\r\nConsTop=40\r\nConsWidth=400\r\nConsHeight=200\r\nConsState=1\r\n";

}  // namespace

class TMainTest : public QObject {
    Q_OBJECT

private:
    std::string root_, app_, work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;

    // Start-up in the program's order on project `name` of the work directory.
    void Start(const std::string& name)
    {
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        CheckHelpFile(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        WriteBanner(*session_);
        QCOMPARE(SelectStartProject(*session_, {name}), StartupResult::Continue);
        window_->show();
        QVERIFY(window_->StartProject());
    }

private slots:
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-gui-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()) != nullptr);
        root_ = std::filesystem::canonical(pattern).string() + "/";
        app_ = root_ + "app/";
        work_ = root_ + "work/";
        WriteFile(app_ + "Info/Help/Index.htm", "<html></html>");
        WriteFile(work_ + "Blink.ZPP", kProject);
        ui_ = std::make_unique<ScriptedUi>();
        clock_ = std::make_unique<FakeClock>(5000);
    }

    void cleanup()
    {
        window_.reset();
        session_.reset();
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    void ComesUpWithCaptionConsoleAndStatus()
    {
        Start("Blink");
        QVERIFY(ui_->Messages().empty());
        QCOMPARE(window_->windowTitle(), QString::fromStdString("ZEPA: " + work_ + "Blink"));

        TMDIConsole* console = window_->Console();
        QVERIFY(console->isVisible());
        const QStringList lines = console->Text().split('\n');
        QVERIFY(lines.size() >= 8);
        QCOMPARE(lines[0], QStringLiteral("ZEPA - Integrated Development Environment by PELM"));
        QCOMPARE(lines[1], QString::fromStdString("Application directory:  " + app_));
        QCOMPARE(lines[2], QString::fromStdString("Initial work directory: " + work_));
        QCOMPARE(lines[3], QString());
        QCOMPARE(lines[4], QString::fromStdString("Project selected   : " + work_ + "Blink"));
        QCOMPARE(lines.last(), QString::fromStdString("Project loaded     : " + work_ + "Blink"));

        QCOMPARE(window_->EquipmentLabel()->text(), QStringLiteral("DEMO"));
        QCOMPARE(window_->StatusPanel(0)->text(), QStringLiteral("PIC16F84A"));
        // No debug engine is connected: the target is off-line and at rest.
        QCOMPARE(window_->StatusPanel(1)->text(), QStringLiteral("PC: 0x000"));
        QCOMPARE(window_->StateLabel()->text(), QStringLiteral("off-line"));

        auto* file = window_->findChild<QMenu*>(QStringLiteral("MenuFile"));
        QVERIFY(file);
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(window_->findChild<QAction*>(QStringLiteral("MenuFileQuit"))->text(),
                 QStringLiteral("&Quit without saving"));
        QCOMPARE(window_->findChild<QAction*>(QStringLiteral("MenuFileExit"))->text(),
                 QStringLiteral("E&xit and save enviroment"));
        for (const char* button : {"BtnReset", "BtnRunHalt", "BtnStep", "BtnStepOver", "BtnStepOut", "BtnExit"})
            QVERIFY2(window_->findChild<QAction*>(QString::fromLatin1(button)), button);
    }

    void LayoutOfTheProjectIsApplied()
    {
        Start("Blink");
        QCOMPARE(window_->size(), QSize(900, 600));
        QCOMPARE(window_->Console()->geometry(), QRect(30, 40, 400, 200));
        QCOMPARE(window_->Console()->State(), 1);
    }

    void ConsoleFollowsTheLogAndHidesOnClose()
    {
        Start("Blink");
        TMDIConsole* console = window_->Console();
        for (int i = 0; i < 100; ++i)
            session_->Console().Add("line " + std::to_string(i));
        window_->UpdateAll();
        const QStringList lines = console->Text().split('\n');
        QCOMPARE(lines.size(), 63);
        QCOMPARE(lines.last(), QStringLiteral("line 99"));

        session_->Console().Add("Copyright \xA9");
        window_->UpdateAll();
        QVERIFY(console->Text().endsWith(QString::fromUtf8("Copyright \u00A9")));

        console->close();
        QVERIFY(!console->isVisible());
        QCOMPARE(console->State(), -1);
        QVERIFY(window_->MdiArea()->subWindowList().contains(console));  // hidden, not destroyed
        console->Zobrazit();
        QVERIFY(console->isVisible());
        QCOMPARE(console->State(), 1);
    }

    void ExitSavesProjectAndHistory()
    {
        Start("Blink");
        window_->Console()->close();
        window_->findChild<QAction*>(QStringLiteral("BtnExit"))->trigger();
        QVERIFY(!window_->isVisible());
        QVERIFY(ui_->Messages().empty());

        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, work_ + "Blink"), ProjectFileResult::Read);
        QCOMPARE(saved.Layout[LayoutWindow::Cons].State, -1);
        QCOMPARE(saved.Layout[LayoutWindow::Main].Width, 900);
        IniFile ini;
        QCOMPARE(ini.Load(app_ + "ZEPA.INI"), IniLoadResult::Ok);
        QCOMPARE(ini.ReadString("Project History", "Project0", ""), work_ + "Blink");
    }

    void QuitWithoutSavingLeavesTheFiles()
    {
        Start("Blink");
        const std::string iniBefore = ReadFile(app_ + "ZEPA.INI");
        window_->Console()->close();
        window_->findChild<QAction*>(QStringLiteral("MenuFileQuit"))->trigger();
        QVERIFY(!window_->isVisible());
        QCOMPARE(ReadFile(work_ + "Blink.ZPP"), std::string(kProject));
        QCOMPARE(ReadFile(app_ + "ZEPA.INI"), iniBefore);
    }

    void UnreadableProjectOffersTheChooser()
    {
        WriteFile(work_ + "Broken.ZPP", "[Something]\r\n");
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        QCOMPARE(SelectStartProject(*session_, {"Broken"}), StartupResult::Continue);
        window_->show();
        QTimer::singleShot(0, this, [] {
            auto* box = qobject_cast<TUniButtonBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Select action..."));
            QCOMPARE(box->Button(3)->text(), QStringLiteral("Quit ZEPA"));
            box->Button(3)->click();
        });
        QVERIFY(!window_->StartProject());
        QCOMPARE(ui_->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        QCOMPARE(ReadFile(work_ + "Broken.ZPP"), std::string("[Something]\r\n"));
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::TMainTest)
#include "TMainTest.moc"
