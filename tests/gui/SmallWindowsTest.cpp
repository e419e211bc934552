// The stack, stopwatch and monitor windows in a debugging session as the program wires it: the example
// project on the simulated VX Beta (stack and stopwatch), and a 16F877 project on the simulated TORNIK
// with its XICD-TK module (monitor). Projects are assembled with gpasm at test time; the targets are
// paced by a fake clock.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIMonitor.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDIStack.h"
#include "gui/TMDIStopwatch.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QTableWidget>
#include <QtTest>

#include <string>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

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
    ZepaRig rig_;

    void NewPc(int address)
    {
        rig_.window->ProgMem()->SelectAddress(address);
        rig_.window->UpdateAll();
        rig_.Press(Qt::Key_N);
    }
    QString StackLine(int level) const { return rig_.Find<TMDIStack>()->List()->DisplayText(level); }
    std::string StackTags(int level) const { return rig_.Find<TMDIStack>()->List()->Lines()[std::size_t(level)]; }
    QString MonitorCell(int row, int column) const
    {
        const QTableWidgetItem* item = rig_.Find<TMDIMonitor>()->Grid()->item(row, column);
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
    // The build's assembler and equipment files; the shipped settings put the simulated VX Beta on LPT2
    // and the simulated TORNIK on LPT3.
    void init()
    {
        QVERIFY(rig_.Init("zepa-small"));
        QVERIFY(rig_.MakeAppDir());
    }

    void cleanup() { rig_.Cleanup(); }

    void StackShowsTheCallOfEachLevel()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        auto* stack = rig_.Find<TMDIStack>();
        QVERIFY(stack);
        QVERIFY(!stack->isVisible());

        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_7);
        QVERIFY(stack->isVisible());
        QCOMPARE(stack->State(), 1);
        QCOMPARE(stack->List()->LineCount(), 8);  // PIC16F84A
        QCOMPARE(StackLine(0).left(10), QStringLiteral("-> 1: ----"));

        // Step into "call show_pattern": level 1 holds the return, the pointer moved to level 2.
        NewPc(kCallShowPattern);
        rig_.Press(Qt::Key_F7);
        QCOMPARE(rig_.session->Hw().Data().Pc(), kShowPattern);
        QVERIFY2(StackLine(0).startsWith(QStringLiteral("   1: 0013 ")), qPrintable(StackLine(0)));
        QVERIFY2(StackLine(0).contains(QStringLiteral("call    show_pattern")), qPrintable(StackLine(0)));
        QCOMPARE(StackTags(0).substr(0, 55), std::string("<C:$0080FF>   <C:$B0B0B0>1: <C:$00FFFF>0013 <C:$FFFFFF>"));
        QCOMPARE(StackLine(1), QStringLiteral("-> 2: ---- "));  // an empty level has no source text
        QCOMPARE(StackTags(1), std::string("<C:$0080FF>-> <C:$B0B0B0>2: <C:$008080>---- <C:$000000>"));

        // And on into "call ee_read": two levels in use.
        rig_.Press(Qt::Key_F7);
        rig_.Press(Qt::Key_F7);
        rig_.Press(Qt::Key_F7);
        QCOMPARE(rig_.session->Hw().Data().Pc(), kEeRead);
        QVERIFY2(StackLine(0).contains(QStringLiteral("call    show_pattern")), qPrintable(StackLine(0)));
        QVERIFY2(StackLine(1).startsWith(QStringLiteral("   2: 0017 ")), qPrintable(StackLine(1)));
        QVERIFY2(StackLine(1).contains(QStringLiteral("call    ee_read")), qPrintable(StackLine(1)));
        QCOMPARE(StackLine(2).left(10), QStringLiteral("-> 3: ----"));

        // Back from ee_read: its level is free again; the stale address stays, dim, under the pointer.
        for (int i = 0; i < 6; ++i)
            rig_.Press(Qt::Key_F7);
        QCOMPARE(rig_.session->Hw().Data().Pc(), kCallEeRead + 1);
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
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        auto* stopwatch = rig_.Find<TMDIStopwatch>();
        QVERIFY(stopwatch);
        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_9);
        QVERIFY(stopwatch->isVisible());
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("0     "));
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("0"));
        QCOMPARE(stopwatch->Time1()->text(), QStringLiteral("                0.00"));

        rig_.Press(Qt::Key_F7);  // goto start: two cycles
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("2     "));
        QCOMPARE(rig_.window->StatusPanel(8)->text(), QStringLiteral("Cyc1: 2     "));
        QCOMPARE(stopwatch->Time1()->text(), QStringLiteral("                2.44"));  // 2.44140625 us

        // Counter 2 starts again from here; counter 1 goes on.
        rig_.Press(Qt::Key_S, Qt::ShiftModifier);
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("0"));
        QCOMPARE(stopwatch->Time2()->text(), QStringLiteral("                0.00"));
        rig_.Press(Qt::Key_F7);  // clrf PORTB
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("3     "));
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("1"));
        QCOMPARE(stopwatch->Time2()->text(), QStringLiteral("                1.22"));

        // A run of a second of the target's time.
        rig_.Press(Qt::Key_F9);
        rig_.Tick(1000);
        rig_.Press(Qt::Key_F5);
        const double cycles1 = Number(stopwatch->Cycles1());
        QVERIFY2(cycles1 > 100000, qPrintable(stopwatch->Cycles1()->text()));
        QCOMPARE(Number(stopwatch->Cycles2()), cycles1 - 2);
        QCOMPARE(rig_.window->StatusPanel(8)->text(), QStringLiteral("Cyc1: ") + stopwatch->Cycles1()->text());
        QVERIFY(qAbs(Number(stopwatch->Time1()) - ExampleTime(cycles1)) < 0.006);
        QVERIFY(qAbs(Number(stopwatch->Time2()) - ExampleTime(cycles1 - 2)) < 0.006);
        QCOMPARE(stopwatch->Time1()->text().size(), 20);

        // Fixed size: the layout keeps only its place.
        QVERIFY(!stopwatch->HasSize());
        QCOMPARE(stopwatch->minimumSize(), stopwatch->maximumSize());

        // Clearing both counters.
        rig_.Press(Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(stopwatch->Cycles1()->text(), QStringLiteral("0     "));
        QCOMPARE(stopwatch->Cycles2()->text(), QStringLiteral("0"));
    }

    // Nine calls, each into the next routine: after eight the 3-bit pointer is back at level 1 and
    // every level holds a return address; the ninth overwrites level 1.
    void FullAndOverflowedStacksShowEveryLevel()
    {
        std::string source = "        LIST    P=16F84A\n        ORG     0\nmain:\n";
        for (int level = 1; level <= 9; ++level)
            source += "        call    r" + std::to_string(level) + "\n        goto    main\nr" + std::to_string(level) + ":\n";
        source += "stop:   goto    stop\n        END\n";
        QVERIFY(rig_.MakeProject("Example", source));
        QVERIFY(rig_.StartExample());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_7);
        auto* stack = rig_.Find<TMDIStack>();
        QVERIFY(stack->isVisible());

        for (int call = 1; call <= 9; ++call) {
            rig_.Press(Qt::Key_F7);
            const int pointer = call % 8;
            for (int level = 0; level < 8; ++level) {
                const bool inUse = level < call;
                const std::string arrow = level == pointer ? "->" : "  ";
                // The CALL of call n lies at 2 * (n - 1); level 1 holds the ninth call's after it.
                const int callOfLevel = call == 9 && level == 0 ? 9 : level + 1;
                const std::string head = "<C:$0080FF>" + arrow + " <C:$B0B0B0>" + std::to_string(level + 1) + ": " +
                                         (inUse ? "<C:$00FFFF>" : "<C:$008080>");
                QVERIFY2(StackTags(level).rfind(head, 0) == 0,
                         qPrintable(QStringLiteral("after call %1: %2").arg(call).arg(QString::fromStdString(StackTags(level)))));
                if (inUse) {
                    QVERIFY2(StackLine(level).mid(6, 4) ==
                                 QStringLiteral("%1").arg(2 * (callOfLevel - 1), 4, 16, QLatin1Char('0')).toUpper(),
                             qPrintable(StackLine(level)));
                }
            }
        }
    }

    void InCircuitDebuggerShowsItsMonitor()
    {
        QVERIFY(rig_.MakeProject("Example", kMonitorProgram, [](std::string& project) {
            ReplaceKey(project, "Equipment", "0x00000001");
            ReplaceKey(project, "ProcType", "0x" + QByteArray::number(Proc::PIC16F877, 16).toStdString());
            ReplaceKey(project, "MonName0", "Letter");
        }));
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // the chip is not set up for debugging yet: program it
        QVERIFY(rig_.StartExample());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        QCOMPARE(rig_.window->EquipmentLabel()->text(), QStringLiteral("XICD-TK"));

        auto* monitor = rig_.Find<TMDIMonitor>();
        auto* stopwatch = rig_.Find<TMDIStopwatch>();
        QVERIFY(monitor && stopwatch);
        QVERIFY(!monitor->isVisible());
        QCOMPARE(rig_.Item("MenuViewStopwatch")->text(), QStringLiteral("&Monitor"));
        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_9);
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
            rig_.Press(Qt::Key_F7);  // goto start, movlw, movwf, movlw, movwf
        QCOMPARE(rig_.session->Hw().Data().Pc(), 9);
        QCOMPARE(MonitorCell(0, 1), QStringLiteral("41"));
        QCOMPARE(MonitorCell(0, 2), QStringLiteral("65"));
        QCOMPARE(MonitorCell(0, 3), QStringLiteral("01000001"));
        QCOMPARE(MonitorCell(0, 4), QStringLiteral("A"));
        QCOMPARE(MonitorCell(7, 1), QStringLiteral("1F"));
        QCOMPARE(MonitorCell(7, 2), QStringLiteral("31"));
        QCOMPARE(MonitorCell(7, 4), QStringLiteral(" "));
        QCOMPARE(MonitorCell(3, 3), QStringLiteral("00000000"));

        // Saved and loaded again, the monitor comes back open.
        rig_.window->close();
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, rig_.work + "Example"), ProjectFileResult::Read);
        QCOMPARE(saved.Layout[LayoutWindow::Moni].State, 1);
        QCOMPARE(saved.Layout[LayoutWindow::Stpw].State, -1);
    }

    // Before a project's layout sizes it, the monitor's client area is the grid's designed size.
    void MonitorClientAreaAtFirst()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        auto* fresh = new TMDIMonitor(*rig_.session);
        rig_.window->MdiArea()->addSubWindow(fresh);
        fresh->show();
        QCOMPARE(fresh->widget()->size(), QSize(TMDIMonitor::kClientWidth, TMDIMonitor::kClientHeight));
        delete fresh;
    }

    void MonitorStaysClosedOnOtherEquipment()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "MoniState", "1"); }));
        QVERIFY(rig_.StartExample());
        auto* monitor = rig_.Find<TMDIMonitor>();
        QVERIFY(!monitor->isVisible());
        QCOMPARE(monitor->State(), -1);
    }

    void InCircuitDebuggerOnTheVxShowsNothing()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) {
            ReplaceKey(project, "Equipment", "0x00000005");
            ReplaceKey(project, "StpwState", "-1");
        }));
        QVERIFY(rig_.StartExample(/*demo*/ true));
        const std::size_t messages = rig_.ui->Messages().size();
        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_9);
        QVERIFY(!rig_.Find<TMDIStopwatch>()->isVisible());
        QVERIFY(!rig_.Find<TMDIMonitor>()->isVisible());
        QCOMPARE(rig_.ui->Messages().size(), messages);  // not the not-implemented notice either
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::SmallWindowsTest)
#include "SmallWindowsTest.moc"
