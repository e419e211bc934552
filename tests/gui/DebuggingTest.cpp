// zepa debugging the example project as the program wires it: the debug engine, the build and the
// equipment behind the main window, on the simulated VX Beta (paced by a fake clock, so a running
// target moves only when the test lets time pass) and in DEMO. The keys go through the main window as a
// user's would; the status bar, the target-state label and the code windows are read back.

#include "core/hw/HwCtrl.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/ColorTagList.h"
#include "gui/QtUi.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMain.h"
#include "gui/TWinDbgEventBrk.h"
#include "gui/TWinValueEdit.h"
#include "gui/ZepaEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>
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

// Runs `act` on the value edit dialog once it is open. A dialog that a failed check left open is closed,
// so the test ends instead of waiting.
void WhenValueDialogOpen(const std::function<void(TWinValueEdit*)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<TWinValueEdit*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Addresses in the example program.
constexpr int kStart = 0x005;
constexpr int kMainLoop = 0x00D;
constexpr int kCallDelay = 0x00F;
constexpr int kEeRead = 0x020;
constexpr int kEeReadReturn = 0x025;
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
    std::string root_, app_, work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    PosixProcess process_;
    std::unique_ptr<ZepaEngine> engine_;

    // The example project in the work directory; `edit` changes its project file. The start-up
    // confirmation of the equipment is switched off unless a test asks for it.
    void MakeProject(bool assemble, const std::function<void(std::string&)>& edit = nullptr)
    {
        const std::string examples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";
        std::string project = ReadFile(examples + "Example.ZPP");
        ReplaceKey(project, "ShowHeaderInfo", "0");
        if (edit)
            edit(project);
        WriteFile(work_ + "Example.ZPP", project);
        WriteFile(work_ + "Example.ASM", ReadFile(examples + "Example.ASM"));
        if (assemble) {
            const std::string command = "cd '" + work_ + "' && gpasm -q Example.ASM > gpasm.log 2>&1";
            QCOMPARE(std::system(command.c_str()), 0);
        }
    }

    // Start-up in the program's order, with the program's engine, build and equipment.
    void Start(bool demo = false, Ui* ui = nullptr)
    {
        Ui& shown = ui ? *ui : *ui_;
        session_ = std::make_unique<Session>(shown, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        CheckHelpFile(*session_);
        window_ = std::make_unique<TMain>(*session_, shown);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        WriteBanner(*session_);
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

    QAction* Item(const char* name) const { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    QString Panel(int index) const { return window_->StatusPanel(index)->text(); }
    QString State() const { return window_->StateLabel()->text(); }
    QString ProgramLine(int address) const { return window_->ProgMem()->List()->DisplayText(address); }
    static QString Hex(int value, int digits)
    {
        return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    }
    static QString PcPanel(int pc) { return QStringLiteral("PC: 0x") + Hex(pc, 3); }

    // A key pressed in the program memory window, and the main timer's next tick: a command refreshes
    // the windows from what the last poll read, the tick reads the target anew.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window_->ProgMem()->List(), key, modifiers);
        Tick(0);
    }

    // What the main timer does on a tick, after `ms` of the target's time.
    void Tick(uint32_t ms)
    {
        clock_->Advance(ms);
        window_->GetAndUpdateAll();
    }

    // Selects a program memory line as a click would, and lets the main window see it.
    void SelectProgramLine(int address)
    {
        window_->ProgMem()->Zobrazit();
        window_->ProgMem()->SelectAddress(address);
        window_->UpdateAll();
        QCOMPARE(window_->Cursor().CursorAddress(), address);
    }

    bool ConsoleHas(const std::string& line) const
    {
        const auto& lines = session_->Console().Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    int ConsoleCount(const std::string& line) const
    {
        const auto& lines = session_->Console().Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // The PC is shown where it should be: both status bars, the "=>" of its program memory line (and of
    // no other), and the source window's red line.
    void ExpectPcShown(int pc, const QString& sourceText)
    {
        QCOMPARE(Panel(1), PcPanel(pc));
        QCOMPARE(window_->ProgMem()->StatusPanel(0)->text(), QStringLiteral("PC: 0x") + Hex(pc, 4));
        QVERIFY2(ProgramLine(pc).mid(10, 2) == QStringLiteral("=>"), qPrintable(ProgramLine(pc)));
        const int count = window_->ProgMem()->List()->LineCount();
        for (int address : {pc - 1, pc + 1})
            if (address >= 0 && address < count)
                QVERIFY2(ProgramLine(address).mid(10, 2) != QStringLiteral("=>"), qPrintable(ProgramLine(address)));
        TMDISrcCode* source = window_->SrcCode();
        const int row = source->List()->CurrentRow();
        QVERIFY(row >= 0);
        QVERIFY2(source->List()->DisplayText(row).contains(sourceText), qPrintable(source->List()->DisplayText(row)));
        QCOMPARE(QString::fromStdString(source->List()->Lines()[std::size_t(row)].substr(0, 11)),
                 QStringLiteral("<c:$0000CC>"));
    }

    int ShownPc() const { return Panel(1).mid(6).toInt(nullptr, 16); }

private slots:
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-debugging-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()) != nullptr);
        root_ = std::filesystem::canonical(pattern).string() + "/";
        app_ = root_ + "app/";
        work_ = root_ + "work/";
        // The application directory: the build's assembler and FPGA files, the simulated VX Beta on LPT2.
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

    void ExampleWithoutDebugFileIsAssembledAtLoad()
    {
        MakeProject(false, [](std::string& project) { ReplaceKey(project, "ShowHeaderInfo", "1"); });
        ui_->QueueAnswer(MsgAnswer::Ok);  // the equipment's confirmation after the download
        Start();
        QVERIFY(std::filesystem::exists(work_ + "Example.COD"));
        QVERIFY(ConsoleHas("Warning: COD file not found!"));
        QVERIFY(ConsoleHas("Assembled OK. "));
        QVERIFY(ConsoleHas("Debug info file (.COD) is OK."));
        QVERIFY(ConsoleHas("FPGA configuration done."));
        QCOMPARE(ui_->MessageTexts(MsgKind::Confirmation).size(), std::size_t(1));
        QVERIFY(ui_->MessageTexts(MsgKind::Warning).empty());
        QVERIFY(ui_->MessageTexts(MsgKind::Error).empty());

        QVERIFY(session_->Hw().HardwareEnabled());
        QCOMPARE(window_->EquipmentLabel()->text(), QStringLiteral("VX Beta"));
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QCOMPARE(Panel(0), QStringLiteral("PIC16F84A"));
        QCOMPARE(Panel(6), QStringLiteral("Frq: 3 276 800 Hz"));
        EXPECT_PC(0, "goto    start");
        QVERIFY(ProgramLine(0).contains(QStringLiteral("goto    start")));
        QVERIFY(window_->TimerMain()->isActive());
    }

    void StepKeysOnTheVxBeta()
    {
        MakeProject(true);
        Start();
        QVERIFY(session_->Hw().HardwareEnabled());
        EXPECT_PC(0, "goto    start");
        QCOMPARE(Panel(8), QStringLiteral("Cyc1: 0     "));

        Press(Qt::Key_F7);  // goto start: two cycles
        EXPECT_PC(kStart, "clrf    PORTB");
        QCOMPARE(Panel(8), QStringLiteral("Cyc1: 2     "));
        QCOMPARE(State(), QStringLiteral("Halted..."));

        for (int i = 0; i < 3; ++i)
            Press(Qt::Key_F7, Qt::AltModifier);  // Single ASM Step: clrf PORTB, bsf RP0, clrf TRISB
        EXPECT_PC(0x008, "movlw   b'10000111'");
        QCOMPARE(Panel(5), QStringLiteral("Bnk: 1"));

        // Run -> Number of Steps: the count comes from the input box.
        ui_->QueueInput("5");
        Item("MenuRunSteps")->trigger();
        Tick(0);
        QCOMPARE(ui_->Inputs().back().prompt, std::string("Enter required number of steps."));
        QVERIFY(ConsoleHas("Done in 5 step(s)."));
        EXPECT_PC(kMainLoop, "movf    counter, W");
        QCOMPARE(Panel(2), QStringLiteral("W: 0x87"));
        QCOMPARE(Panel(5), QStringLiteral("Bnk: 0"));

        session_->Console().Clear();
        Press(Qt::Key_F8);  // Step Over on an instruction that is no call: one step
        QVERIFY(ConsoleHas("Done in 1 step(s)."));
        QCOMPARE(Panel(3), QStringLiteral("Z: 1 Cy: 0"));  // counter is 0
        Press(Qt::Key_F8);
        EXPECT_PC(kCallDelay, "call    delay");

        // Step Over the call: the target runs to the temporary break after it, which the poll reports.
        Press(Qt::Key_F8);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        QCOMPARE(Item("BtnRunHalt")->text(), QStringLiteral("Halt"));
        Tick(1000);
        QVERIFY(ConsoleHas("Stopped."));
        QVERIFY(!ConsoleHas("BREAK DETECTED!"));
        QVERIFY(ui_->BreakWindows().empty());
        Tick(0);  // the refresh after the one that reported the stop
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QCOMPARE(Item("BtnRunHalt")->text(), QStringLiteral("Run"));
        EXPECT_PC(kCallDelay + 1, "incf    counter, F");
        const QString cyclesAfterDelay = Panel(8);

        // New PC into ee_read, then Step Out walks to its return.
        SelectProgramLine(kEeRead);
        Press(Qt::Key_N);
        QVERIFY(ConsoleHas("PC changed to new address: 020"));
        EXPECT_PC(kEeRead, "movwf   EEADR");
        Press(Qt::Key_F8, Qt::AltModifier);
        QVERIFY(ConsoleHas("Done in 5 step(s)."));
        EXPECT_PC(kEeReadReturn, "return");

        // Run, let time pass, Halt: the PC is somewhere in the delay loop, the cycle counter went on.
        SelectProgramLine(kMainLoop);
        Press(Qt::Key_N);
        Press(Qt::Key_F9);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        Tick(200);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        Press(Qt::Key_F5);
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QCOMPARE(Item("BtnRunHalt")->text(), QStringLiteral("Run"));
        const int halted = ShownPc();
        QVERIFY2(halted >= kDelay && halted <= kDelayEnd, qPrintable(Panel(1)));
        QVERIFY(ProgramLine(halted).mid(10, 2) == QStringLiteral("=>"));
        QVERIFY(Panel(8) != cyclesAfterDelay);

        Press(Qt::Key_F6);  // Reset
        QVERIFY(ConsoleHas("Reset"));
        EXPECT_PC(0, "goto    start");

        // Goto Cursor from the program memory window.
        SelectProgramLine(kMainLoop);
        session_->Console().Clear();
        Press(Qt::Key_F4);
        QVERIFY(ConsoleHas("Going to address: 000D"));
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        Tick(50);
        QVERIFY(ConsoleHas("Stopped."));
        Tick(0);
        QCOMPARE(State(), QStringLiteral("Halted..."));
        EXPECT_PC(kMainLoop, "movf    counter, W");
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }

    void StepKeysInDemo()
    {
        MakeProject(true);
        Start(true);
        QVERIFY(!session_->Hw().HardwareEnabled());
        QVERIFY(ui_->MessageTexts(MsgKind::Information).at(0).rfind("DEMO mode request from command line!", 0) == 0);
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
            Press(row.key, row.modifiers);
            QCOMPARE(Panel(1), PcPanel(row.pc));
            QVERIFY2(ProgramLine(row.pc).mid(10, 2) == QStringLiteral("=>"), qPrintable(ProgramLine(row.pc)));
            if (std::string(row.source) != "?") {
                ExpectPcShown(row.pc, QString::fromLatin1(row.source));
                if (QTest::currentTestFailed())
                    return;
            }
            QCOMPARE(State(), QStringLiteral("off-line"));
        }

        Press(Qt::Key_F9);
        QVERIFY(ConsoleHas("Run"));
        QCOMPARE(Item("BtnRunHalt")->text(), QStringLiteral("Halt"));
        Press(Qt::Key_F7);  // refused while running
        QVERIFY(ConsoleHas("CANNOT APPLY \"STEP\" WHILE RUNNING!"));
        QCOMPARE(Panel(1), PcPanel(0));
        Press(Qt::Key_F5);
        QCOMPARE(Item("BtnRunHalt")->text(), QStringLiteral("Run"));

        SelectProgramLine(kMainLoop);
        Press(Qt::Key_F4);
        QVERIFY(ConsoleHas("Going to address: 000D"));
        QCOMPARE(Item("BtnRunHalt")->text(), QStringLiteral("Halt"));
        Press(Qt::Key_F5);

        // A PC above the program top: masked in the program memory panel, whole in the status bar.
        session_->Hw().Data().SetPc(0x1405);
        window_->UpdateAll();
        QCOMPARE(Panel(1), QStringLiteral("PC: 0x1405"));
        QCOMPARE(window_->ProgMem()->StatusPanel(0)->text(), QStringLiteral("PC: 0x0005"));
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
        MakeProject(true);
        Start();
        SelectProgramLine(kDelay);
        Press(Qt::Key_B);
        QVERIFY(ConsoleHas("Toggling Current Address Break Request..."));
        QVERIFY2(ProgramLine(kDelay).startsWith(QStringLiteral("0026: B T")), qPrintable(ProgramLine(kDelay)));

        ui_->QueueBreakAnswer(carryOn ? BreakAnswer::Continue : BreakAnswer::Halt);
        Press(Qt::Key_F9);
        Tick(100);
        QCOMPARE(ui_->BreakWindows(), std::vector<uint8_t>{0});  // a code break
        QVERIFY(ConsoleHas("BREAK DETECTED!"));
        QVERIFY(ConsoleHas(" -> CODE"));
        // The refresh that found the break shows it; the next one shows what the answer made of it.
        QCOMPARE(State(), QStringLiteral("BREAK!"));
        Tick(0);
        if (carryOn) {
            QVERIFY(ConsoleHas("Break cleared."));
            QCOMPARE(State(), QStringLiteral("RUNNING"));
            Press(Qt::Key_F5);
        } else {
            QVERIFY(ConsoleHas("Break cleared, emulation halted."));
            QCOMPARE(State(), QStringLiteral("Halted..."));
            EXPECT_PC(kDelay, "movlw   TICKS_PER_STEP");
        }
        // Reported once: the next ticks show no second break.
        Tick(0);
        Tick(0);
        QCOMPARE(ui_->BreakWindows().size(), std::size_t(1));
    }

    void EditWThroughTheValueDialog()
    {
        MakeProject(true);
        Start();
        QCOMPARE(Panel(2), QStringLiteral("W: 0x00"));

        bool seen = false;
        WhenValueDialogOpen([this, &seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Value of W Register"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("00"));
            QVERIFY(!window_->TimerMain()->isActive());
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("3c"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("60"));
            QCOMPARE(dialog->BinaryEdit()->text(), QStringLiteral("00111100"));
            seen = true;
            QTest::keyClick(dialog->HexEdit(), Qt::Key_Return);
        });
        Item("MenuEditW")->trigger();
        QVERIFY(seen);
        QCOMPARE(Panel(2), QStringLiteral("W: 0x3C"));
        Tick(0);  // read back from the target
        QCOMPARE(Panel(2), QStringLiteral("W: 0x3C"));
        QVERIFY(window_->TimerMain()->isActive());

        // An entry that is not a byte changes nothing.
        seen = false;
        WhenValueDialogOpen([this, &seen](TWinValueEdit* dialog) {
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("1G"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("?"));
            seen = true;
            dialog->accept();
        });
        Item("MenuEditW")->trigger();
        QVERIFY(seen);
        QCOMPARE(ui_->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid data!"});
        Tick(0);
        QCOMPARE(Panel(2), QStringLiteral("W: 0x3C"));

        // The prescaler's dialog has its own title.
        WhenValueDialogOpen([](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Timer0 Prescaler"));
            dialog->reject();
        });
        Item("MenuEditPrescaler")->trigger();
        QCOMPARE(ui_->MessageTexts(MsgKind::Error).size(), std::size_t(1));
    }

    void EventBreakOnARegisterWrite()
    {
        MakeProject(true);
        Start();
        session_->Console().Clear();
        bool seen = false;
        QTimer::singleShot(0, this, [this, &seen] {
            auto* dialog = qobject_cast<TWinDbgEventBrk*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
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
            QCOMPARE(ui_->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid Register Address Value!"});

            dialog->EnableBox(EventBreakBit::RegisterWrite)->setChecked(true);
            dialog->AddressEdit()->setText(QStringLiteral("0C"));  // counter
            WhenValueDialogOpen([](TWinValueEdit* value) {
                QCOMPARE(value->TitleLabel()->text(), QStringLiteral("Edit Register Break Value"));
                QTest::keyClicks(value->HexEdit(), QStringLiteral("2a"));
                value->accept();
            });
            dialog->ChangeValueButton()->click();
            QCOMPARE(dialog->ValueLine()->text(), QStringLiteral("VALUE  H: 2A B: 00101010 D: 42"));
            seen = true;
            dialog->OkButton()->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        Press(Qt::Key_B, Qt::ShiftModifier);
        QVERIFY(seen);
        QVERIFY(!window_->EventBreaks()->isVisible());
        const std::vector<std::string> changes(session_->Console().Lines().begin(), session_->Console().Lines().end());
        QCOMPARE(changes, (std::vector<std::string>{"Changing:", " -> Break Enables", " -> File Break Address",
                                                    " -> File Break Value"}));
        QCOMPARE(session_->Project().BreakEn, 0x002);
        QCOMPARE(session_->Project().FiBrkAdr, 0x00C);
        QCOMPARE(session_->Project().FiBrkVal, 0x2A);

        // The first write to counter (clrf counter at 0x00B) stops the target.
        Item("MenuRunRun")->trigger();
        Tick(100);
        QCOMPARE(ui_->BreakWindows(), std::vector<uint8_t>{0x02});
        QVERIFY(ConsoleHas(" -> Register Write"));
        QVERIFY(!ConsoleHas(" -> CODE"));
        QCOMPARE(State(), QStringLiteral("BREAK!"));
        Tick(0);
        QCOMPARE(State(), QStringLiteral("Halted..."));

        // OK without a change says only that.
        session_->Console().Clear();
        QTimer::singleShot(0, this, [this] {
            auto* dialog = qobject_cast<TWinDbgEventBrk*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(dialog->EnableBox(EventBreakBit::RegisterWrite)->isChecked());
            QCOMPARE(dialog->AddressEdit()->text(), QStringLiteral("00C"));
            dialog->OkButton()->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        Item("MenuDebugEventBreaks")->trigger();
        QCOMPARE(session_->Console().Lines(), std::deque<std::string>{"Changing:"});
    }

    void AnimationStepsOnEveryTick()
    {
        MakeProject(true);
        QtUi qtUi;
        Start(false, &qtUi);
        qtUi.SetParentWindow(window_.get());
        int stepsSeen = 0;
        QTimer::singleShot(0, this, [this, &stepsSeen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Animation running.\nClick [OK] to stop."));
            QVERIFY(session_->Run().animationActive);
            // The poll goes on under the notice: every tick is one step and a refresh.
            QTRY_VERIFY_WITH_TIMEOUT(ShownPc() >= 0x007, 10000);
            stepsSeen = ShownPc();
            box->accept();
        });
        Item("MenuRunAnimate")->trigger();
        QVERIFY(stepsSeen >= 0x007);
        QVERIFY(!session_->Run().animationActive);
        QVERIFY(window_->TimerMain()->isActive());
    }

    void StatusBarHoldsStillWhileADialogIsOpen()
    {
        MakeProject(true);
        Start();
        Press(Qt::Key_F9);
        Tick(10);
        const QString before = Panel(8);

        bool seen = false;
        WhenValueDialogOpen([this, &seen, before](TWinValueEdit* dialog) {
            QVERIFY(!window_->TimerMain()->isActive());
            clock_->Advance(500);  // the target runs on meanwhile
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(Panel(8), before);
            seen = true;
            dialog->reject();
        });
        Item("MenuEditPrescaler")->trigger();
        QVERIFY(seen);
        // The poll runs again and the next tick shows where the target got to.
        QVERIFY(window_->TimerMain()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(Panel(8) != before, 5000);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        Press(Qt::Key_F5);
    }

    void BuildKeyRebuildsTheProject()
    {
        MakeProject(true);
        Start();
        Press(Qt::Key_F7);
        session_->Console().Clear();
        Press(Qt::Key_F10);
        QVERIFY(ConsoleHas("Halt"));
        QVERIFY(ConsoleHas("Assemble..."));
        QVERIFY(ConsoleHas("Assembled OK. "));
        QVERIFY(ConsoleHas("Debug info file (.COD) is OK."));
        EXPECT_PC(0, "goto    start");
        QVERIFY(window_->TimerMain()->isActive());
        QCOMPARE(window_->SrcCode()->Tabs()->count(), 3);

        // Assembly errors: reported, the loaded program stays, the poll goes on.
        std::string source = ReadFile(work_ + "Example.ASM");
        source.replace(source.find("clrf    PORTB"), 13, "clrf    NOWHERE");
        WriteFile(work_ + "Example.ASM", source);
        window_->Console()->Schovat();
        Press(Qt::Key_A);  // A builds too
        const auto errors = ui_->MessageTexts(MsgKind::Error);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY(errors[0].rfind("ERRORS FOUND DURING ASSEMBLY!", 0) == 0);
        QVERIFY(window_->FindDebugWindow(LayoutWindow::Bldr)->isVisible());  // the error file is in front
        QVERIFY(window_->TimerMain()->isActive());
        QVERIFY(ProgramLine(kStart).contains(QStringLiteral("clrf    PORTB")));
    }

    void InitializeEquipmentConfiguresAgain()
    {
        MakeProject(true);
        Start();
        QCOMPARE(ConsoleCount("FPGA configuration done."), 1);
        Press(Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(ConsoleHas("System initialization."));
        QCOMPARE(ConsoleCount("FPGA configuration done."), 2);
        QVERIFY(session_->Hw().HardwareEnabled());
        QCOMPARE(State(), QStringLiteral("Halted..."));
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, work_ + "Example"), ProjectFileResult::Read);
        QVERIFY(saved.Signature != 0);
        QVERIFY(window_->TimerMain()->isActive());
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::DebuggingTest)
#include "DebuggingTest.moc"
