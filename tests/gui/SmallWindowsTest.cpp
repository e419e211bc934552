// The stack, stopwatch and monitor windows in a debugging session as the program wires it: the example
// project on the simulated VX Beta (stack and stopwatch), and a 16F877 project on the simulated TORNIK
// with its XICD-TK module (monitor). Projects are assembled with gpasm at test time; the targets are
// paced by a fake clock.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIMonitor.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDIStack.h"
#include "gui/TMDIStopwatch.h"
#include "gui/TMain.h"
#include "gui/ZepaEngine.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QTableWidget>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

void ReplaceKey(std::string& ini, const std::string& key, const std::string& value)
{
    const std::size_t at = ini.find("\n" + key + "=");
    QVERIFY2(at != std::string::npos, key.c_str());
    const std::size_t end = ini.find('\n', at + 1);
    ini.replace(at + 1, end - at - 1, key + "=" + value + (ini[end - 1] == '\r' ? "\r" : ""));
}

// Addresses in the example program.
constexpr int kCallShowPattern = 0x013;
constexpr int kShowPattern = 0x015;
constexpr int kCallEeRead = 0x017;
constexpr int kEeRead = 0x020;

// A 16F877 program for the in-circuit debugger that reports two values through the monitored registers.
constexpr const char* kMonitorProgram = R"(
    list p=16f877
    #include <p16f877.inc>
    __config _CP_OFF & _DEBUG_ON & _WDT_OFF & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF
    org 0
    goto start
    org 4
    retfie
start:
    movlw 0x41
    movwf 0x78
    movlw 0x1F
    movwf 0x7F
loop:
    goto loop
    end
)";

}  // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

private:
    std::string root_, app_, work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    PosixProcess process_;
    std::unique_ptr<ZepaEngine> engine_;

    // The example project; `edit` changes its project file, `source` replaces its program.
    void MakeProject(const std::function<void(std::string&)>& edit = nullptr, const std::string& source = "")
    {
        const std::string examples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";
        std::string project = ReadFile(examples + "Example.ZPP");
        ReplaceKey(project, "ShowHeaderInfo", "0");
        if (edit)
            edit(project);
        WriteFile(work_ + "Example.ZPP", project);
        WriteFile(work_ + "Example.ASM", source.empty() ? ReadFile(examples + "Example.ASM") : source);
        const std::string command = "cd '" + work_ + "' && gpasm -q Example.ASM > gpasm.log 2>&1";
        QCOMPARE(std::system(command.c_str()), 0);
    }

    void Start(bool demo = false)
    {
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        CheckHelpFile(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        std::vector<std::string> parameters = {"Example"};
        if (demo)
            parameters.push_back("/DEMO");
        QCOMPARE(SelectStartProject(*session_, parameters), StartupResult::Continue);
        window_->show();
        QVERIFY(window_->StartProject());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->ProgMem()->Zobrazit();
    }

    template <typename Window>
    Window* Find() const
    {
        return window_->findChild<Window*>();
    }
    QAction* Item(const char* name) const { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

    // A key pressed in the program memory window, then the main timer's tick.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window_->ProgMem()->List(), key, modifiers);
        Tick(0);
    }
    void Tick(uint32_t ms)
    {
        clock_->Advance(ms);
        window_->GetAndUpdateAll();
    }
    void NewPc(int address)
    {
        window_->ProgMem()->SelectAddress(address);
        window_->UpdateAll();
        Press(Qt::Key_N);
    }
    QString StackLine(int level) const { return Find<TMDIStack>()->List()->DisplayText(level); }
    std::string StackTags(int level) const { return Find<TMDIStack>()->List()->Lines()[std::size_t(level)]; }
    QString MonitorCell(int row, int column) const
    {
        const QTableWidgetItem* item = Find<TMDIMonitor>()->Grid()->item(row, column);
        return item ? item->text() : QString();
    }

    // Stopwatch field as a number: the counters, or a time with its blank thousands separators.
    static double Number(const QLabel* label)
    {
        QString text = label->text();
        text.remove(QLatin1Char(' '));
        text.remove(QStringLiteral("OFL!"));
        return text.toDouble();
    }
    // The time of a count at the example's 3 276 800 Hz, as shown: four clocks per cycle.
    static double ExampleTime(double cycles) { return cycles * 4000000.0 / 3276800.0; }

private slots:
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-small-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()) != nullptr);
        root_ = std::filesystem::canonical(pattern).string() + "/";
        app_ = root_ + "app/";
        work_ = root_ + "work/";
        // The build's assembler and equipment files; the shipped settings put the simulated VX Beta on
        // LPT2 and the simulated TORNIK on LPT3.
        std::filesystem::create_directories(app_);
        const std::string built = ZEPA_APP_DIR;
        std::filesystem::create_directory_symlink(built + "Asm", app_ + "Asm");
        std::filesystem::create_directory_symlink(built + "Hardware", app_ + "Hardware");
        WriteFile(app_ + "ZEPA.INI", ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
        WriteFile(app_ + "Info/Help/Index.htm", "<html></html>");
        ui_ = std::make_unique<ScriptedUi>();
        clock_ = std::make_unique<FakeClock>(5000);
    }

    void cleanup()
    {
        engine_.reset();
        window_.reset();
        session_.reset();
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    void StackShowsTheCallOfEachLevel()
    {
        MakeProject();
        Start();
        QVERIFY(session_->Hw().HardwareEnabled());
        auto* stack = Find<TMDIStack>();
        QVERIFY(stack);
        QVERIFY(!stack->isVisible());

        QTest::keyClick(window_->ProgMem()->List(), Qt::Key_7);
        QVERIFY(stack->isVisible());
        QCOMPARE(stack->State(), 1);
        QCOMPARE(stack->List()->LineCount(), 8);  // PIC16F84A
        QCOMPARE(StackLine(0).left(10), QStringLiteral("-> 1: ----"));

        // Step into "call show_pattern": level 1 holds the return, the pointer moved to level 2.
        NewPc(kCallShowPattern);
        Press(Qt::Key_F7);
        QCOMPARE(session_->Hw().Data().Pc(), kShowPattern);
        QVERIFY2(StackLine(0).startsWith(QStringLiteral("   1: 0013 ")), qPrintable(StackLine(0)));
        QVERIFY2(StackLine(0).contains(QStringLiteral("call    show_pattern")), qPrintable(StackLine(0)));
        QCOMPARE(StackTags(0).substr(0, 55), std::string("<C:$0080FF>   <C:$B0B0B0>1: <C:$00FFFF>0013 <C:$FFFFFF>"));
        QCOMPARE(StackLine(1), QStringLiteral("-> 2: ---- "));  // an empty level has no source text
        QCOMPARE(StackTags(1), std::string("<C:$0080FF>-> <C:$B0B0B0>2: <C:$008080>---- <C:$000000>"));

        // And on into "call ee_read": two levels in use.
        Press(Qt::Key_F7);
        Press(Qt::Key_F7);
        Press(Qt::Key_F7);
        QCOMPARE(session_->Hw().Data().Pc(), kEeRead);
        QVERIFY2(StackLine(0).contains(QStringLiteral("call    show_pattern")), qPrintable(StackLine(0)));
        QVERIFY2(StackLine(1).startsWith(QStringLiteral("   2: 0017 ")), qPrintable(StackLine(1)));
        QVERIFY2(StackLine(1).contains(QStringLiteral("call    ee_read")), qPrintable(StackLine(1)));
        QCOMPARE(StackLine(2).left(10), QStringLiteral("-> 3: ----"));

        // Back from ee_read: its level is free again; the stale address stays, dim, under the pointer.
        for (int i = 0; i < 6; ++i)
            Press(Qt::Key_F7);
        QCOMPARE(session_->Hw().Data().Pc(), kCallEeRead + 1);
        QVERIFY2(StackLine(0).startsWith(QStringLiteral("   1: 0013 ")), qPrintable(StackLine(0)));
        QVERIFY2(StackLine(1).startsWith(QStringLiteral("-> 2: 0017 ")), qPrintable(StackLine(1)));
        QCOMPARE(StackTags(1).substr(0, 55), std::string("<C:$0080FF>-> <C:$B0B0B0>2: <C:$008080>0017 <C:$000000>"));

        // Hidden, it keeps its state through Ctrl+W and is not refreshed.
        QTest::keyClick(stack->List(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(stack->State(), -1);
        QVERIFY(!stack->isVisible());
    }

    void StopwatchCountsTheCycles()
    {
        MakeProject();
        Start();
        auto* stopwatch = Find<TMDIStopwatch>();
        QVERIFY(stopwatch);
        QTest::keyClick(window_->ProgMem()->List(), Qt::Key_9);
        QVERIFY(stopwatch->isVisible());
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("0     "));
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("0"));
        QCOMPARE(stopwatch->Time1()->text(), QStringLiteral("                0.00"));

        Press(Qt::Key_F7);  // goto start: two cycles
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("2     "));
        QCOMPARE(window_->StatusPanel(8)->text(), QStringLiteral("Cyc1: 2     "));
        QCOMPARE(stopwatch->Time1()->text(), QStringLiteral("                2.44"));  // 2.44140625 us

        // Counter 2 starts again from here; counter 1 goes on.
        Press(Qt::Key_S, Qt::ShiftModifier);
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("0"));
        QCOMPARE(stopwatch->Time2()->text(), QStringLiteral("                0.00"));
        Press(Qt::Key_F7);  // clrf PORTB
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("3     "));
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("1"));
        QCOMPARE(stopwatch->Time2()->text(), QStringLiteral("                1.22"));

        // A run of a second of the target's time.
        Press(Qt::Key_F9);
        Tick(1000);
        Press(Qt::Key_F5);
        const double cycles1 = Number(stopwatch->Cycles1());
        QVERIFY2(cycles1 > 100000, qPrintable(stopwatch->Cycles1()->text()));
        QCOMPARE(Number(stopwatch->Cycles2()), cycles1 - 2);
        QCOMPARE(window_->StatusPanel(8)->text(), QStringLiteral("Cyc1: ") + stopwatch->Cycles1()->text());
        QVERIFY(qAbs(Number(stopwatch->Time1()) - ExampleTime(cycles1)) < 0.006);
        QVERIFY(qAbs(Number(stopwatch->Time2()) - ExampleTime(cycles1 - 2)) < 0.006);
        QCOMPARE(stopwatch->Time1()->text().size(), 20);

        // Fixed size: the layout keeps only its place.
        QVERIFY(!stopwatch->HasSize());
        QCOMPARE(stopwatch->minimumSize(), stopwatch->maximumSize());

        // Clearing both counters.
        Press(Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("0     "));
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("0"));
    }

    void InCircuitDebuggerShowsItsMonitor()
    {
        MakeProject(
            [](std::string& project) {
                ReplaceKey(project, "Equipment", "0x00000001");
                ReplaceKey(project, "ProcType", "0x" + QByteArray::number(Proc::PIC16F877, 16).toStdString());
                ReplaceKey(project, "MonName0", "Letter");
            },
            kMonitorProgram);
        ui_->QueueAnswer(MsgAnswer::Yes);  // the chip is not set up for debugging yet: program it
        Start();
        QVERIFY(session_->Hw().HardwareEnabled());
        QCOMPARE(window_->EquipmentLabel()->text(), QStringLiteral("XICD-TK"));

        auto* monitor = Find<TMDIMonitor>();
        auto* stopwatch = Find<TMDIStopwatch>();
        QVERIFY(monitor && stopwatch);
        QVERIFY(!monitor->isVisible());
        QCOMPARE(Item("MenuViewStopwatch")->text(), QStringLiteral("&Monitor"));
        QTest::keyClick(window_->ProgMem()->List(), Qt::Key_9);
        QVERIFY(monitor->isVisible());
        QVERIFY(!stopwatch->isVisible());
        QTableWidget* grid = monitor->Grid();
        QCOMPARE(grid->columnWidth(0), 112);
        QCOMPARE(grid->columnWidth(3), 54);
        QCOMPARE(grid->verticalHeader()->width(), 12);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
        QCOMPARE(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Ch"));
        QCOMPARE(grid->verticalHeaderItem(7)->text(), QStringLiteral("7"));
        QCOMPARE(MonitorCell(0, 0), QStringLiteral("Letter"));
        QCOMPARE(MonitorCell(1, 0), QStringLiteral("Monitored Value 1"));

        // The program reports its values; each refresh shows what the debugger read.
        for (int i = 0; i < 5; ++i)
            Press(Qt::Key_F7);  // goto start, movlw, movwf, movlw, movwf
        QCOMPARE(session_->Hw().Data().Pc(), 9);
        QCOMPARE(MonitorCell(0, 1), QStringLiteral("41"));
        QCOMPARE(MonitorCell(0, 2), QStringLiteral("65"));
        QCOMPARE(MonitorCell(0, 3), QStringLiteral("01000001"));
        QCOMPARE(MonitorCell(0, 4), QStringLiteral("A"));
        QCOMPARE(MonitorCell(7, 1), QStringLiteral("1F"));
        QCOMPARE(MonitorCell(7, 2), QStringLiteral("31"));
        QCOMPARE(MonitorCell(7, 4), QStringLiteral(" "));
        QCOMPARE(MonitorCell(3, 3), QStringLiteral("00000000"));

        // Saved and loaded again, the monitor comes back open.
        window_->close();
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, work_ + "Example"), ProjectFileResult::Read);
        QCOMPARE(saved.Layout[LayoutWindow::Moni].State, 1);
        QCOMPARE(saved.Layout[LayoutWindow::Stpw].State, -1);
    }

    // Before a project's layout sizes it, the monitor's client area is the grid's designed size.
    void MonitorClientAreaAtFirst()
    {
        MakeProject();
        Start();
        auto* fresh = new TMDIMonitor(*session_);
        window_->MdiArea()->addSubWindow(fresh);
        fresh->show();
        QCOMPARE(fresh->widget()->size(), QSize(TMDIMonitor::kClientWidth, TMDIMonitor::kClientHeight));
        delete fresh;
    }

    void MonitorStaysClosedOnOtherEquipment()
    {
        MakeProject([](std::string& project) { ReplaceKey(project, "MoniState", "1"); });
        Start();
        auto* monitor = Find<TMDIMonitor>();
        QVERIFY(!monitor->isVisible());
        QCOMPARE(monitor->State(), -1);
    }

    void InCircuitDebuggerOnTheVxShowsNothing()
    {
        MakeProject([](std::string& project) {
            ReplaceKey(project, "Equipment", "0x00000005");
            ReplaceKey(project, "StpwState", "-1");
        });
        Start(true);
        const std::size_t messages = ui_->Messages().size();
        QTest::keyClick(window_->ProgMem()->List(), Qt::Key_9);
        QVERIFY(!Find<TMDIStopwatch>()->isVisible());
        QVERIFY(!Find<TMDIMonitor>()->isVisible());
        QCOMPARE(ui_->Messages().size(), messages);  // not the not-implemented notice either
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::SmallWindowsTest)
#include "SmallWindowsTest.moc"
