// The main window over a session: start-up as the program runs it, the console, layout and shutdown.

#include "core/platform/IniFile.h"
#include "core/settings/ProjectSettings.h"
#include "core/settings/WindowLayout.h"
#include "gui/TMDIConsole.h"
#include "gui/TUniButtonBox.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QSet>
#include <QMdiArea>
#include <QPushButton>
#include <QMenu>
#include <QtTest>

#include <string>
#include <sys/stat.h>

namespace zepa::gui {

using namespace test;

namespace {

// Minimal project in CRLF form: main window 900x600 at 10,20 and console 400x200 at 30,40, both
// with state 1; several tests compare the file with this string byte for byte to prove it was not
// rewritten.
constexpr const char* kProject =
    "[ZEPA Project]\r\nProjectType=0\r\n"
    "[Hardware]\r\nEquipment=0x00000000\r\nProcType=0x00000002\r\n"
    "[ProjectLayout]\r\nMainLeft=10\r\nMainTop=20\r\nMainWidth=900\r\nMainHeight=600\r\nMainState=1\r\n"
    "ConsLeft=30\r\nConsTop=40\r\nConsWidth=400\r\nConsHeight=200\r\nConsState=1\r\n";

}  // namespace

class TMainTest : public QObject {
    Q_OBJECT

private:
    // No debug engine is attached, so the target stays off-line.
    ZepaRig rig_{ZepaRig::Engine::None};

    // Start-up in the program's order on project `name` of the work directory.
    bool Start(const std::string& name) { return rig_.Launch({name}) && rig_.window->StartProject(); }

private slots:
    // An application directory with only the help entry page: ZEPA.INI is made at start-up.
    void init()
    {
        // init and cleanup run around every test slot, so each test gets fresh directories and a
        // new Blink.ZPP.
        QVERIFY(rig_.Init("zepa-gui"));
        WriteFile(rig_.app + "Info/Help/Index.htm", "<html></html>");
        // Projects are named without their .ZPP extension, as in Start("Blink").
        WriteFile(rig_.work + "Blink.ZPP", kProject);
    }

    void cleanup() { rig_.Cleanup(); }

    void ComesUpWithCaptionConsoleAndStatus()
    {
        QVERIFY(Start("Blink"));
        QVERIFY(rig_.ui->Messages().empty());
        // The caption carries the full project path without the extension.
        QCOMPARE(rig_.window->windowTitle(), QString::fromStdString("ZEPA: " + rig_.work + "Blink"));

        TMDIConsole* console = rig_.window->Console();
        QVERIFY(console->isVisible());
        // The first four lines are the banner, the two directories and a blank line; the last line
        // reports the loaded project.
        const QStringList lines = console->Text().split('\n');
        QVERIFY(lines.size() >= 8);
        QCOMPARE(lines[0], QStringLiteral("ZEPA - Integrated Development Environment by PELM"));
        QCOMPARE(lines[1], QString::fromStdString("Application directory:  " + rig_.app));
        QCOMPARE(lines[2], QString::fromStdString("Initial work directory: " + rig_.work));
        QCOMPARE(lines[3], QString());
        QCOMPARE(lines[4], QString::fromStdString("Project selected   : " + rig_.work + "Blink"));
        QCOMPARE(lines.last(), QString::fromStdString("Project loaded     : " + rig_.work + "Blink"));

        // For the equipment and processor codes in kProject, the labels read DEMO and PIC16F84A.
        QCOMPARE(rig_.window->EquipmentLabel()->text(), QStringLiteral("DEMO"));
        QCOMPARE(rig_.window->StatusPanel(0)->text(), QStringLiteral("PIC16F84A"));
        // No debug engine is connected: the target is off-line and at rest.
        QCOMPARE(rig_.window->StatusPanel(1)->text(), QStringLiteral("PC: 0x000"));
        QCOMPARE(rig_.window->StateLabel()->text(), QStringLiteral("off-line"));

        // Menus and actions are found by object name; their texts keep the & mnemonics.
        auto* file = rig_.window->findChild<QMenu*>(QStringLiteral("MenuFile"));
        QVERIFY(file);
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(rig_.window->findChild<QAction*>(QStringLiteral("MenuFileQuit"))->text(),
                 QStringLiteral("&Quit without saving"));
        QCOMPARE(rig_.window->findChild<QAction*>(QStringLiteral("MenuFileExit"))->text(),
                 QStringLiteral("E&xit and save enviroment"));
        for (const char* button : {"BtnReset", "BtnRunHalt", "BtnStep", "BtnStepOver", "BtnStepOut", "BtnExit"})
            QVERIFY2(rig_.window->findChild<QAction*>(QString::fromLatin1(button)), button);
    }

    void LayoutOfTheProjectIsApplied()
    {
        QVERIFY(Start("Blink"));
        // The main window size comes from MainWidth and MainHeight, and the console geometry from
        // the Cons values.
        QCOMPARE(rig_.window->size(), QSize(900, 600));
        QCOMPARE(rig_.window->Console()->geometry(), QRect(30, 40, 400, 200));
        QCOMPARE(rig_.window->Console()->State(), 1);
    }

    void ConsoleFollowsTheLogAndHidesOnClose()
    {
        QVERIFY(Start("Blink"));
        TMDIConsole* console = rig_.window->Console();
        for (int i = 0; i < 100; ++i)
            rig_.session->Console().Add("line " + std::to_string(i));
        // The window shows new session console lines only after UpdateAll.
        rig_.window->UpdateAll();
        const QStringList lines = console->Text().split('\n');
        QCOMPARE(lines.size(), 63);
        QCOMPARE(lines.last(), QStringLiteral("line 99"));

        rig_.session->Console().Add("Copyright \xA9");
        rig_.window->UpdateAll();
        QVERIFY(console->Text().endsWith(QString::fromUtf8("Copyright \u00A9")));

        // Closing only hides the console and sets State to -1; Zobrazit shows it again with State
        // 1.
        console->close();
        QVERIFY(!console->isVisible());
        QCOMPARE(console->State(), -1);
        QVERIFY(rig_.window->MdiArea()->subWindowList().contains(console));  // hidden, not destroyed
        console->Zobrazit();
        QVERIFY(console->isVisible());
        QCOMPARE(console->State(), 1);
    }

    // Values at the ends of the 32-bit range overflowed in the window geometry (an abort under the
    // sanitizer, windows out of reach without it): the whole default arrangement is used instead.
    void LayoutOutOfRangeFallsBackToTheDefault()
    {
        WriteFile(rig_.work + "Blink.ZPP",
                  "[ZEPA Project]\r\nProjectType=0\r\n[Hardware]\r\nEquipment=0x00000000\r\nProcType=0x00000002\r\n"
                  "[ProjectLayout]\r\nMainLeft=-2147483648\r\nMainTop=20\r\nMainWidth=2147483647\r\n"
                  "MainHeight=600\r\nMainState=1\r\nConsLeft=2147483647\r\nConsTop=40\r\nConsWidth=400\r\n"
                  "ConsHeight=-2147483648\r\nConsState=1\r\n");
        QVERIFY(Start("Blink"));
        // The expected geometry is the default console placement, not any of the out-of-range
        // values.
        const WindowPlacement cons = ProjectLayoutReadingDefaults()[LayoutWindow::Cons];
        QCOMPARE(rig_.window->Console()->geometry(), QRect(cons.Left, cons.Top, cons.Width, cons.Height));
        // A width far below 2147483647 shows that the main window values were dropped as well.
        QVERIFY(rig_.window->width() < 100000);
    }

    // A project shared read-only is left as it is on exit, with the message that it could not be saved.
    void ReadOnlyProjectIsReportedAndKeptOnExit()
    {
        QVERIFY(Start("Blink"));
        // chmod returns 0 on success, after which the project file is read-only.
        QCOMPARE(::chmod((rig_.work + "Blink.ZPP").c_str(), 0444), 0);
        // Closing the console changes the layout, so any write would differ from kProject and the
        // comparison below would catch it.
        rig_.window->Console()->close();
        rig_.window->findChild<QAction*>(QStringLiteral("BtnExit"))->trigger();
        QCOMPARE(ReadFile(rig_.work + "Blink.ZPP"), std::string(kProject));
        // Exactly one error, whose text is the one ProjectFileWriteErrorText builds for the
        // project path.
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error),
                 std::vector<std::string>({ProjectFileWriteErrorText(rig_.work + "Blink")}));
    }

    void ExitSavesProjectAndHistory()
    {
        QVERIFY(Start("Blink"));
        // Closing the console first makes the saved console state -1, which the read-back checks.
        rig_.window->Console()->close();
        rig_.window->findChild<QAction*>(QStringLiteral("BtnExit"))->trigger();
        QVERIFY(!rig_.window->isVisible());
        QVERIFY(rig_.ui->Messages().empty());

        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, rig_.work + "Blink"), ProjectFileResult::Read);
        QCOMPARE(saved.Layout[LayoutWindow::Cons].State, -1);
        QCOMPARE(saved.Layout[LayoutWindow::Main].Width, 900);
        IniFile ini;
        // ZEPA.INI, created at start-up, records the full project path as the first history entry.
        QCOMPARE(ini.Load(rig_.app + "ZEPA.INI"), IniLoadResult::Ok);
        QCOMPARE(ini.ReadString("Project History", "Project0", ""), rig_.work + "Blink");
    }

    // Each key of the menus belongs to one action: two actions on the same keys make Qt refuse both
    // (Ctrl+O is offered by the File and the Project menu).
    void EveryMenuShortcutBelongsToOneAction()
    {
        QVERIFY(Start("Blink"));
        // Every key the menus must offer, in QKeySequence string form.
        const QStringList table = {
            "Ctrl+O", "Shift+Ctrl+O", "Shift+Q", "Q", "Shift+Ctrl+R", "Ctrl+N", "Shift+F3", "Shift+F4", "Shift+F5",
            "Shift+F10", "F10", "F12", "F11", "Ctrl+F12", "Ctrl+F", "F3", "1", "2", "3", "4", "5", "6", "7", "8", "9",
            "C", "K", "U", "F9", "G", "F4", "F5", "F6", "F7", "Alt+F7", "F8", "Alt+F8", "B", "Ctrl+B", "Shift+B", "L",
            "Ctrl+L", "Shift+L", "Alt+B", "Ctrl+F7", "N", "Alt+Home", "Shift+Ctrl+S", "Shift+S", "Shift+Ctrl+I",
            "Shift+Ctrl+P", "Shift+Ctrl+L", "Shift+F8", "Shift+D", "Shift+Ctrl+W", "F1", "Ctrl+K"};
        // Every item of the menu bar, submenus included.
        QMap<QString, QStringList> holders;
        // Breadth-first walk: actions of a submenu are appended to the queue when the action that
        // holds the menu is taken.
        QList<QAction*> items = rig_.window->menuBar()->actions();
        // An action reached a second time is skipped, so its shortcuts count once.
        QSet<QAction*> seen;  // a submenu shown in two menus is one action
        while (!items.isEmpty()) {
            QAction* action = items.takeFirst();
            if (seen.contains(action))
                continue;
            seen.insert(action);
            if (action->menu() != nullptr)
                items += action->menu()->actions();
            for (const QKeySequence& keys : action->shortcuts())
                holders[keys.toString(QKeySequence::PortableText)] << action->objectName();
        }
        for (auto it = holders.cbegin(); it != holders.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key() + " is held by " + it.value().join(", ")));
        for (const QString& keys : table) {
            const QString portable = QKeySequence(keys).toString(QKeySequence::PortableText);
            QVERIFY2(holders.contains(portable), qPrintable(keys + " opens nothing"));
        }
        // The Project menu's Open Project shows the keys it shares with the File menu's.
        const auto* again = rig_.window->findChild<QAction*>(QStringLiteral("MenuProjectOpen"));
        // Open Project in the Project menu only shows Ctrl+O after a tab in its text; it holds no
        // shortcut of its own.
        QVERIFY(again->text().endsWith(QLatin1Char('\t') + QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText)));

        // Shortcuts fire only in the active window.
        rig_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig_.window.get()));
        // The queued empty answer cancels the dialog; exactly one file dialog proves that Ctrl+O
        // reaches a single action.
        rig_.ui->QueueFileName(std::nullopt);
        rig_.Press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(rig_.ui->FileDialogs().size(), std::size_t(1));
    }

    void QuitWithoutSavingLeavesTheFiles()
    {
        QVERIFY(Start("Blink"));
        // Snapshot taken after start-up, which has already written ZEPA.INI.
        const std::string iniBefore = ReadFile(rig_.app + "ZEPA.INI");
        rig_.window->Console()->close();
        rig_.window->findChild<QAction*>(QStringLiteral("MenuFileQuit"))->trigger();
        QVERIFY(!rig_.window->isVisible());
        QCOMPARE(ReadFile(rig_.work + "Blink.ZPP"), std::string(kProject));
        QCOMPARE(ReadFile(rig_.app + "ZEPA.INI"), iniBefore);
    }

    void UnreadableProjectOffersTheChooser()
    {
        // A project file without the sections the project reader looks for.
        WriteFile(rig_.work + "Broken.ZPP", "[Something]\r\n");
        QVERIFY(rig_.Launch({"Broken"}));
        // The handler is registered before StartProject, which opens the chooser modally; button 3
        // quits.
        WhenModalOpen<TUniButtonBox>([](TUniButtonBox* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Select action..."));
            QCOMPARE(box->Button(3)->text(), QStringLiteral("Quit ZEPA"));
            box->Button(3)->click();
        }, this);
        // Quitting from the chooser makes StartProject fail after one error message and leaves the
        // broken file as it was.
        QVERIFY(!rig_.window->StartProject());
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        QCOMPARE(ReadFile(rig_.work + "Broken.ZPP"), std::string("[Something]\r\n"));
    }
};

}  // namespace zepa::gui

// QTEST_MAIN provides main with a QApplication; the moc include follows because the class is
// declared in this .cpp.
QTEST_MAIN(zepa::gui::TMainTest)
#include "TMainTest.moc"
