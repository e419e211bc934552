// zepa debugging the example project as the program wires it: the debug engine, the build and the
// equipment behind the main window, on the simulated VX Beta (paced by a fake clock, so a running
// target moves only when the test lets time pass) and in DEMO. The keys go through the main window as a
// user's would; the status bar, the target-state label and the code windows are read back.

#include "core/hw/HwCtrl.h"
#include "gui/ColorTagList.h"
#include "gui/QtUi.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TWinDbgEventBrk.h"
#include "gui/TWinValueEdit.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QTabBar>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

// Addresses in the example program.
constexpr int kStart = 0x005;
constexpr int kMainLoop = 0x00D;
constexpr int kCallDelay = 0x00F;
constexpr int kEeRead = 0x020;
constexpr int kDelay = 0x026;
constexpr int kDelayEnd = 0x02D;

}  // namespace

// A failed check inside a helper ends the test too.
#define EXPECT_PC(pc, text)                          \
    do {                                             \
        ExpectPcShown(pc, QStringLiteral(text));     \
        if (QTest::currentTestFailed())              \
            return;                                  \
    } while (false)

class DebuggingTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;

    QString Panel(int index) const { return rig_.window->StatusPanel(index)->text(); }
    QString State() const { return rig_.window->StateLabel()->text(); }
    QString ProgramLine(int address) const { return rig_.window->ProgMem()->List()->DisplayText(address); }
    static QString Hex(int value, int digits)
    {
        return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    }
    static QString PcPanel(int pc) { return QStringLiteral("PC: 0x") + Hex(pc, 3); }

    // Selects a program memory line as a click would, and lets the main window see it.
    void SelectProgramLine(int address)
    {
        rig_.window->ProgMem()->Zobrazit();
        rig_.window->ProgMem()->SelectAddress(address);
        rig_.window->UpdateAll();
        QCOMPARE(rig_.window->Cursor().CursorAddress(), address);
    }

    int ConsoleCount(const std::string& line) const
    {
        const auto& lines = rig_.session->Console().Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // The PC is shown where it should be: both status bars, the "=>" of its program memory line (and of
    // no other), and the source window's red line.
    void ExpectPcShown(int pc, const QString& sourceText)
    {
        QCOMPARE(Panel(1), PcPanel(pc));
        QCOMPARE(rig_.window->ProgMem()->StatusPanel(0)->text(), QStringLiteral("PC: 0x") + Hex(pc, 4));
        QVERIFY2(ProgramLine(pc).mid(10, 2) == QStringLiteral("=>"), qPrintable(ProgramLine(pc)));
        const int count = rig_.window->ProgMem()->List()->LineCount();
        for (int address : {pc - 1, pc + 1})
            if (address >= 0 && address < count)
                QVERIFY2(ProgramLine(address).mid(10, 2) != QStringLiteral("=>"), qPrintable(ProgramLine(address)));
        TMDISrcCode* source = rig_.window->SrcCode();
        const int row = source->List()->CurrentRow();
        QVERIFY(row >= 0);
        QVERIFY2(source->List()->DisplayText(row).contains(sourceText), qPrintable(source->List()->DisplayText(row)));
        QCOMPARE(QString::fromStdString(source->List()->Lines()[std::size_t(row)].substr(0, 11)),
                 QStringLiteral("<c:$0000CC>"));
    }

    int ShownPc() const { return Panel(1).mid(6).toInt(nullptr, 16); }

private slots:
    // The application directory: the build's assembler and FPGA files, the simulated VX Beta on LPT2.
    void init()
    {
        QVERIFY(rig_.Init("zepa-debugging"));
        QVERIFY(rig_.MakeAppDir());
    }

    void cleanup() { rig_.Cleanup(); }

    void ExampleWithoutDebugFileIsAssembledAtLoad()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "ShowHeaderInfo", "1"); },
                                 /*assemble*/ false));
        rig_.ui->QueueAnswer(MsgAnswer::Ok);  // the equipment's confirmation after the download
        QVERIFY(rig_.StartExample());
        QVERIFY(std::filesystem::exists(rig_.work + "Example.COD"));
        QVERIFY(rig_.ConsoleHas("Warning: COD file not found!"));
        QVERIFY(rig_.ConsoleHas("Assembled OK. "));
        QVERIFY(rig_.ConsoleHas("Debug info file (.COD) is OK."));
        QVERIFY(rig_.ConsoleHas("FPGA configuration done."));
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Confirmation).size(), std::size_t(1));
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Warning).empty());
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Error).empty());

        QVERIFY(rig_.session->Hw().HardwareEnabled());
        QCOMPARE(rig_.window->EquipmentLabel()->text(), QStringLiteral("VX Beta"));
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QCOMPARE(Panel(0), QStringLiteral("PIC16F84A"));
        QCOMPARE(Panel(6), QStringLiteral("Frq: 3 276 800 Hz"));
        EXPECT_PC(0, "goto    start");
        QVERIFY(ProgramLine(0).contains(QStringLiteral("goto    start")));
        QVERIFY(rig_.window->TimerMain()->isActive());
    }

    void StepKeysOnTheVxBeta()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        EXPECT_PC(0, "goto    start");
        QCOMPARE(Panel(8), QStringLiteral("Cyc1: 0     "));

        rig_.Press(Qt::Key_F7);  // goto start: two cycles
        EXPECT_PC(kStart, "clrf    PORTB");
        QCOMPARE(Panel(8), QStringLiteral("Cyc1: 2     "));
        QCOMPARE(State(), QStringLiteral("Halted..."));

        for (int i = 0; i < 3; ++i)
            rig_.Press(Qt::Key_F7, Qt::AltModifier);  // Single ASM Step: clrf PORTB, bsf RP0, clrf TRISB
        EXPECT_PC(0x008, "movlw   b'10000111'");
        QCOMPARE(Panel(5), QStringLiteral("Bnk: 1"));

        // Run -> Number of Steps: the count comes from the input box.
        rig_.ui->QueueInput("5");
        rig_.Item("MenuRunSteps")->trigger();
        rig_.Tick(0);
        QCOMPARE(rig_.ui->Inputs().back().prompt, std::string("Enter required number of steps."));
        QVERIFY(rig_.ConsoleHas("Done in 5 step(s)."));
        EXPECT_PC(kMainLoop, "movf    counter, W");
        QCOMPARE(Panel(2), QStringLiteral("W: 0x87"));
        QCOMPARE(Panel(5), QStringLiteral("Bnk: 0"));

        rig_.session->Console().Clear();
        rig_.Press(Qt::Key_F8);  // Step Over on an instruction that is no call: one step
        QVERIFY(rig_.ConsoleHas("Done in 1 step(s)."));
        QCOMPARE(Panel(3), QStringLiteral("Z: 1 Cy: 0"));  // counter is 0
        rig_.Press(Qt::Key_F8);
        EXPECT_PC(kCallDelay, "call    delay");

        // Step Over the call: the target runs to the temporary break after it, which the poll reports.
        rig_.Press(Qt::Key_F8);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Halt"));
        rig_.Tick(1000);
        QVERIFY(rig_.ConsoleHas("Stopped."));
        QVERIFY(!rig_.ConsoleHas("BREAK DETECTED!"));
        QVERIFY(rig_.ui->BreakWindows().empty());
        rig_.Tick(0);  // the refresh after the one that reported the stop
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Run"));
        EXPECT_PC(kCallDelay + 1, "incf    counter, F");
        const QString cyclesAfterDelay = Panel(8);

        // New PC into ee_read, then Step Out walks through its return. Nothing called ee_read: the return
        // takes an unused level of the stack, which holds 0.
        SelectProgramLine(kEeRead);
        rig_.Press(Qt::Key_N);
        QVERIFY(rig_.ConsoleHas("PC changed to new address: 020"));
        EXPECT_PC(kEeRead, "movwf   EEADR");
        rig_.Press(Qt::Key_F8, Qt::AltModifier);
        QVERIFY(rig_.ConsoleHas("Done in 6 step(s)."));
        EXPECT_PC(0, "goto    start");

        // Run, let time pass, Halt: the PC is somewhere in the delay loop, the cycle counter went on.
        SelectProgramLine(kMainLoop);
        rig_.Press(Qt::Key_N);
        rig_.Press(Qt::Key_F9);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        rig_.Tick(200);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        rig_.Press(Qt::Key_F5);
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Run"));
        const int halted = ShownPc();
        QVERIFY2(halted >= kDelay && halted <= kDelayEnd, qPrintable(Panel(1)));
        QVERIFY(ProgramLine(halted).mid(10, 2) == QStringLiteral("=>"));
        QVERIFY(Panel(8) != cyclesAfterDelay);

        rig_.Press(Qt::Key_F6);  // Reset
        QVERIFY(rig_.ConsoleHas("Reset"));
        EXPECT_PC(0, "goto    start");

        // Goto Cursor from the program memory window.
        SelectProgramLine(kMainLoop);
        rig_.session->Console().Clear();
        rig_.Press(Qt::Key_F4);
        QVERIFY(rig_.ConsoleHas("Going to address: 000D"));
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        rig_.Tick(50);
        QVERIFY(rig_.ConsoleHas("Stopped."));
        rig_.Tick(0);
        QCOMPARE(State(), QStringLiteral("Halted..."));
        EXPECT_PC(kMainLoop, "movf    counter, W");
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    // B, L, N and F4 act on the line selected when the key is pressed, even when no refresh of the
    // main window's timer came in between.
    void KeysTakeTheLineSelectedNow()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample(/*demo*/ true));
        SelectProgramLine(kStart);
        rig_.session->Console().Clear();
        const auto attributes = [this](int address) { return rig_.session->Image().addressAttributes[address]; };
        const uint8_t before = attributes(kMainLoop);

        rig_.window->ProgMem()->SelectAddress(kMainLoop);
        rig_.Press(Qt::Key_B);
        QCOMPARE(attributes(kMainLoop) & AddressAttribute::Break, (before & AddressAttribute::Break) ^ AddressAttribute::Break);
        rig_.window->ProgMem()->SelectAddress(kCallDelay);
        rig_.Press(Qt::Key_L);
        QVERIFY(((attributes(kCallDelay) ^ attributes(kStart)) & AddressAttribute::Trace) != 0);

        rig_.window->ProgMem()->SelectAddress(kEeRead);
        rig_.Press(Qt::Key_N);
        QVERIFY(rig_.ConsoleHas("PC changed to new address: 020"));
        QCOMPARE(Panel(1), PcPanel(kEeRead));

        rig_.window->ProgMem()->SelectAddress(kDelay);
        rig_.Press(Qt::Key_F4);
        QVERIFY(rig_.ConsoleHas("Going to address: 0026"));
        QCOMPARE(Panel(1), PcPanel(kDelay));
        QCOMPARE(State(), QStringLiteral("off-line"));
    }

    void StepKeysInDemo()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample(/*demo*/ true));
        QVERIFY(!rig_.session->Hw().HardwareEnabled());
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Information).at(0).starts_with("DEMO mode request from command line!"));
        QCOMPARE(State(), QStringLiteral("off-line"));

        struct Row {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int pc;
            const char* source;  // text of the source line marked red
        };
        // DEMO moves only the PC: a step by one, Step Over by 8, Step Out by 4.
        const Row rows[] = {
            {Qt::Key_F7, Qt::NoModifier, 0x001, "?"},
            {Qt::Key_F7, Qt::AltModifier, 0x002, "?"},
            {Qt::Key_F8, Qt::NoModifier, 0x00A, "bcf     STATUS, RP0"},
            {Qt::Key_F8, Qt::AltModifier, 0x00E, "movwf   PORTB"},
            {Qt::Key_F6, Qt::NoModifier, 0x000, "goto    start"},
        };
        for (const Row& row : rows) {
            rig_.Press(row.key, row.modifiers);
            QCOMPARE(Panel(1), PcPanel(row.pc));
            QVERIFY2(ProgramLine(row.pc).mid(10, 2) == QStringLiteral("=>"), qPrintable(ProgramLine(row.pc)));
            if (std::string(row.source) != "?") {
                ExpectPcShown(row.pc, QString::fromLatin1(row.source));
                if (QTest::currentTestFailed())
                    return;
            }
            QCOMPARE(State(), QStringLiteral("off-line"));
        }

        rig_.Press(Qt::Key_F9);
        QVERIFY(rig_.ConsoleHas("Run"));
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Halt"));
        rig_.Press(Qt::Key_F7);  // refused while running
        QVERIFY(rig_.ConsoleHas("CANNOT APPLY \"STEP\" WHILE RUNNING!"));
        QCOMPARE(Panel(1), PcPanel(0));
        rig_.Press(Qt::Key_F5);
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Run"));

        // Goto Cursor in DEMO puts the PC on the line, as the other DEMO steps move it.
        SelectProgramLine(kMainLoop);
        rig_.Press(Qt::Key_F4);
        QVERIFY(rig_.ConsoleHas("Going to address: 000D"));
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Run"));
        QCOMPARE(Panel(1), PcPanel(kMainLoop));
        rig_.Press(Qt::Key_F5);

        // A PC above the program top: masked in the program memory panel, whole in the status bar.
        rig_.session->Hw().Data().SetPc(0x1405);
        rig_.window->UpdateAll();
        QCOMPARE(Panel(1), QStringLiteral("PC: 0x1405"));
        QCOMPARE(rig_.window->ProgMem()->StatusPanel(0)->text(), QStringLiteral("PC: 0x0005"));
        QVERIFY(ProgramLine(5).mid(10, 2) == QStringLiteral("=>"));
    }

    void CodeBreakShowsTheBreakWindow_data()
    {
        QTest::addColumn<bool>("carryOn");
        QTest::newRow("halt") << false;
        QTest::newRow("continue") << true;
    }

    void CodeBreakShowsTheBreakWindow()
    {
        QFETCH(bool, carryOn);
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        SelectProgramLine(kDelay);
        rig_.Press(Qt::Key_B);
        QVERIFY(rig_.ConsoleHas("Toggling Current Address Break Request..."));
        QVERIFY2(ProgramLine(kDelay).startsWith(QStringLiteral("0026: B T")), qPrintable(ProgramLine(kDelay)));

        rig_.ui->QueueBreakAnswer(carryOn ? BreakAnswer::Continue : BreakAnswer::Halt);
        rig_.Press(Qt::Key_F9);
        rig_.Tick(100);
        QCOMPARE(rig_.ui->BreakWindows(), std::vector<uint8_t>{0});  // a code break
        QVERIFY(rig_.ConsoleHas("BREAK DETECTED!"));
        QVERIFY(rig_.ConsoleHas(" -> CODE"));
        // The refresh that found the break shows it; the next one shows what the answer made of it.
        QCOMPARE(State(), QStringLiteral("BREAK!"));
        rig_.Tick(0);
        if (carryOn) {
            QVERIFY(rig_.ConsoleHas("Break cleared."));
            QCOMPARE(State(), QStringLiteral("RUNNING"));
            rig_.Press(Qt::Key_F5);
        } else {
            QVERIFY(rig_.ConsoleHas("Break cleared, emulation halted."));
            QCOMPARE(State(), QStringLiteral("Halted..."));
            EXPECT_PC(kDelay, "movlw   TICKS_PER_STEP");
        }
        // Reported once: the next ticks show no second break.
        rig_.Tick(0);
        rig_.Tick(0);
        QCOMPARE(rig_.ui->BreakWindows().size(), std::size_t(1));
    }

    void EditWThroughTheValueDialog()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        QCOMPARE(Panel(2), QStringLiteral("W: 0x00"));

        bool seen = false;
        WhenModalOpen<TWinValueEdit>([this, &seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Value of W Register"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("00"));
            QVERIFY(!rig_.window->TimerMain()->isActive());
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("3c"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("60"));
            QCOMPARE(dialog->BinaryEdit()->text(), QStringLiteral("00111100"));
            seen = true;
            QTest::keyClick(dialog->HexEdit(), Qt::Key_Return);
        });
        rig_.Item("MenuEditW")->trigger();
        QVERIFY(seen);
        QCOMPARE(Panel(2), QStringLiteral("W: 0x3C"));
        rig_.Tick(0);  // read back from the target
        QCOMPARE(Panel(2), QStringLiteral("W: 0x3C"));
        QVERIFY(rig_.window->TimerMain()->isActive());

        // An entry that is not a byte changes nothing.
        seen = false;
        WhenModalOpen<TWinValueEdit>([this, &seen](TWinValueEdit* dialog) {
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("1G"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("?"));
            seen = true;
            dialog->accept();
        });
        rig_.Item("MenuEditW")->trigger();
        QVERIFY(seen);
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid data!"});
        rig_.Tick(0);
        QCOMPARE(Panel(2), QStringLiteral("W: 0x3C"));

        // The prescaler's dialog has its own title.
        WhenModalOpen<TWinValueEdit>([](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Timer0 Prescaler"));
            dialog->reject();
        });
        rig_.Item("MenuEditPrescaler")->trigger();
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).size(), std::size_t(1));
    }

    void EventBreakOnARegisterWrite()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        rig_.session->Console().Clear();
        bool seen = false;
        WhenModalOpen<TWinDbgEventBrk>([this, &seen](TWinDbgEventBrk* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Debug -> Event Breaks"));
            QVERIFY(!dialog->EnableBox(EventBreakBit::RegisterWrite)->isChecked());
            QVERIFY(dialog->RisingEdge()->isChecked());
            QCOMPARE(dialog->AddressEdit()->text(), QStringLiteral("000"));
            QCOMPARE(dialog->ValueLine()->text(), QStringLiteral("VALUE  H: 00 B: 00000000 D: 0"));
            QCOMPARE(dialog->MaskLine()->text(), QStringLiteral("MASK   H: FF B: 11111111 D: 255"));

            // A register address that is not one keeps the dialog open.
            dialog->AddressEdit()->setText(QStringLiteral("XYZ"));
            dialog->OkButton()->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error),
                     std::vector<std::string>{"Invalid Register Address Value!"});

            dialog->EnableBox(EventBreakBit::RegisterWrite)->setChecked(true);
            dialog->AddressEdit()->setText(QStringLiteral("0C"));  // counter
            WhenModalOpen<TWinValueEdit>([](TWinValueEdit* value) {
                QCOMPARE(value->TitleLabel()->text(), QStringLiteral("Edit Register Break Value"));
                QTest::keyClicks(value->HexEdit(), QStringLiteral("2a"));
                value->accept();
            });
            dialog->ChangeValueButton()->click();
            QCOMPARE(dialog->ValueLine()->text(), QStringLiteral("VALUE  H: 2A B: 00101010 D: 42"));
            seen = true;
            dialog->OkButton()->click();
        }, this);
        rig_.Press(Qt::Key_B, Qt::ShiftModifier);
        QVERIFY(seen);
        QVERIFY(!rig_.window->EventBreaks()->isVisible());
        const auto& lines = rig_.session->Console().Lines();
        const std::vector<std::string> changes(lines.begin(), lines.end());
        QCOMPARE(changes, (std::vector<std::string>{"Changing:", " -> Break Enables", " -> File Break Address",
                                                    " -> File Break Value"}));
        QCOMPARE(rig_.session->Project().BreakEn, 0x002);
        QCOMPARE(rig_.session->Project().FiBrkAdr, 0x00C);
        QCOMPARE(rig_.session->Project().FiBrkVal, 0x2A);

        // The first write to counter (clrf counter at 0x00B) stops the target.
        rig_.Item("MenuRunRun")->trigger();
        rig_.Tick(100);
        QCOMPARE(rig_.ui->BreakWindows(), std::vector<uint8_t>{0x02});
        QVERIFY(rig_.ConsoleHas(" -> Register Write"));
        QVERIFY(!rig_.ConsoleHas(" -> CODE"));
        QCOMPARE(State(), QStringLiteral("BREAK!"));
        rig_.Tick(0);
        QCOMPARE(State(), QStringLiteral("Halted..."));

        // OK without a change says only that.
        rig_.session->Console().Clear();
        WhenModalOpen<TWinDbgEventBrk>([](TWinDbgEventBrk* dialog) {
            QVERIFY(dialog->EnableBox(EventBreakBit::RegisterWrite)->isChecked());
            QCOMPARE(dialog->AddressEdit()->text(), QStringLiteral("00C"));
            dialog->OkButton()->click();
        }, this);
        rig_.Item("MenuDebugEventBreaks")->trigger();
        QCOMPARE(rig_.session->Console().Lines(), std::deque<std::string>{"Changing:"});
    }

    void AnimationStepsOnEveryTick()
    {
        QVERIFY(rig_.MakeExample());
        QtUi qtUi;
        QVERIFY(rig_.StartExample(/*demo*/ false, &qtUi));
        qtUi.SetParentWindow(rig_.window.get());
        int stepsSeen = 0;
        WhenModalOpen<QMessageBox>([this, &stepsSeen](QMessageBox* box) {
            QCOMPARE(box->text(), QStringLiteral("Animation running.\nClick [OK] to stop."));
            QVERIFY(rig_.session->Run().animationActive);
            // The poll goes on under the notice: every tick is one step and a refresh.
            QTRY_VERIFY_WITH_TIMEOUT(ShownPc() >= 0x007, 10000);
            stepsSeen = ShownPc();
            box->accept();
        }, this);
        rig_.Item("MenuRunAnimate")->trigger();
        QVERIFY(stepsSeen >= 0x007);
        QVERIFY(!rig_.session->Run().animationActive);
        QVERIFY(rig_.window->TimerMain()->isActive());
    }

    void StatusBarHoldsStillWhileADialogIsOpen()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        rig_.Press(Qt::Key_F9);
        rig_.Tick(10);
        const QString before = Panel(8);

        bool seen = false;
        WhenModalOpen<TWinValueEdit>([this, &seen, before](TWinValueEdit* dialog) {
            QVERIFY(!rig_.window->TimerMain()->isActive());
            rig_.clock->Advance(500);  // the target runs on meanwhile
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(Panel(8), before);
            seen = true;
            dialog->reject();
        });
        rig_.Item("MenuEditPrescaler")->trigger();
        QVERIFY(seen);
        // The poll runs again and the next tick shows where the target got to.
        QVERIFY(rig_.window->TimerMain()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(Panel(8) != before, 5000);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        rig_.Press(Qt::Key_F5);
    }

    void BuildKeyRebuildsTheProject()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        rig_.Press(Qt::Key_F7);
        rig_.session->Console().Clear();
        rig_.Press(Qt::Key_F10);
        QVERIFY(rig_.ConsoleHas("Halt"));
        QVERIFY(rig_.ConsoleHas("Assemble..."));
        QVERIFY(rig_.ConsoleHas("Assembled OK. "));
        QVERIFY(rig_.ConsoleHas("Debug info file (.COD) is OK."));
        EXPECT_PC(0, "goto    start");
        QVERIFY(rig_.window->TimerMain()->isActive());
        QCOMPARE(rig_.window->SrcCode()->Tabs()->count(), 3);

        // Assembly errors: reported, the loaded program stays, the poll goes on.
        std::string source = ReadFile(rig_.work + "Example.ASM");
        source.replace(source.find("clrf    PORTB"), 13, "clrf    NOWHERE");
        WriteFile(rig_.work + "Example.ASM", source);
        rig_.window->Console()->Schovat();
        rig_.Press(Qt::Key_A);  // A builds too
        const auto errors = rig_.ui->MessageTexts(MsgKind::Error);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY(errors[0].rfind("ERRORS FOUND DURING ASSEMBLY!", 0) == 0);
        QVERIFY(rig_.window->FindDebugWindow(LayoutWindow::Bldr)->isVisible());  // the error file is in front
        QVERIFY(rig_.window->TimerMain()->isActive());
        QVERIFY(ProgramLine(kStart).contains(QStringLiteral("clrf    PORTB")));
    }

    void InitializeEquipmentConfiguresAgain()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        QCOMPARE(ConsoleCount("FPGA configuration done."), 1);
        rig_.Press(Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(rig_.ConsoleHas("System initialization."));
        QCOMPARE(ConsoleCount("FPGA configuration done."), 2);
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        QCOMPARE(State(), QStringLiteral("Halted..."));
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, rig_.work + "Example"), ProjectFileResult::Read);
        QVERIFY(saved.Signature != 0);
        QVERIFY(rig_.window->TimerMain()->isActive());
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::DebuggingTest)
#include "DebuggingTest.moc"
