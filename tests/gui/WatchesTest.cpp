// The watches window and its dialogs on the example project, assembled at test time and debugged on the
// simulated VX Beta (paced by a fake clock): a watch set up through the dialog follows the target, an
// edited value reaches the target, Shift+digit picks the page, Delete empties a slot, a watch whose
// symbol a rebuild removed turns undefined, and Space in the watches window never halts the target.

#include "core/hw/HwCtrl.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "core/views/WatchDescriptor.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDIWatches.h"
#include "gui/TMain.h"
#include "gui/TWinWatchEdit.h"
#include "gui/TWinWatchSetup.h"
#include "gui/ZepaEngine.h"
#include "gui/ColorTagList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>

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
constexpr int kIncCounter = 0x010;  // incf counter, F
constexpr uint16_t kCounter = 0x0C;
constexpr uint16_t kTicks = 0x0D;
constexpr uint16_t kEeAddr = 0x0E;

}  // namespace

class WatchesTest : public QObject {
    Q_OBJECT

private:
    std::string root_, app_, work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    PosixProcess process_;
    std::unique_ptr<ZepaEngine> engine_;

    void MakeProject()
    {
        const std::string examples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";
        std::string project = ReadFile(examples + "Example.ZPP");
        ReplaceKey(project, "ShowHeaderInfo", "0");
        WriteFile(work_ + "Example.ZPP", project);
        // gpasm types the names of a CBLOCK as c_short, which the debug information does not take as data
        // symbols; declared with EQU they are constants, as the symbol watches need them.
        const std::string source = std::regex_replace(ReadFile(examples + "Example.ASM"),
                                                      std::regex("[ \\t]*CBLOCK[\\s\\S]*?ENDC"),
                                                      "counter EQU 0x0C\nticks EQU 0x0D\neeAddr EQU 0x0E");
        QVERIFY(source.find("CBLOCK") == std::string::npos);
        WriteFile(work_ + "Example.ASM", source);
        const std::string command = "cd '" + work_ + "' && gpasm -q Example.ASM > gpasm.log 2>&1";
        QCOMPARE(std::system(command.c_str()), 0);
    }

    void Start()
    {
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        QCOMPARE(SelectStartProject(*session_, {"Example"}), StartupResult::Continue);
        window_->show();
        QVERIFY(window_->StartProject());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(session_->Hw().HardwareEnabled());
    }

    TMDIWatches* Watches() const { return window_->findChild<TMDIWatches*>(); }
    QTableWidget* Grid() const { return Watches()->Grid(); }
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = Grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QString State() const { return window_->StateLabel()->text(); }
    WatchEntry& Slot(int group, int slot) const
    {
        return session_->Project().Watches[static_cast<std::size_t>(group)][static_cast<std::size_t>(slot)];
    }

    // What the main timer does on a tick, after `ms` of the target's time.
    void Tick(uint32_t ms)
    {
        clock_->Advance(ms);
        window_->GetAndUpdateAll();
    }

    // The offscreen platform leaves a closed dialog the active window; a window manager would give the
    // activation back to the main window, where the keys go.
    void Activate()
    {
        if (QApplication::activeWindow() != window_.get())
            QApplication::setActiveWindow(window_.get());
        QCOMPARE(QApplication::activeWindow(), window_.get());
    }

    // Runs `act` on the modal dialog of type T once the next key or command opened it. A dialog that a
    // failed check left open is closed, so the test ends instead of waiting.
    template <typename T>
    void WhenOpen(const std::function<void(T*)>& act)
    {
        Activate();
        // Tied to the main window: a timer the test's end leaves pending dies with it.
        QTimer::singleShot(0, window_.get(), [act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            act(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // A key in the watches window with the given slot of the shown page selected.
    void PressInWatches(int slot, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Activate();
        Watches()->Zobrazit();
        Grid()->setCurrentCell(slot, 1);
        QCOMPARE(Watches()->SelectedSlot(), slot);
        QTest::keyClick(Grid(), key, modifiers);
        Tick(0);
    }

    void PressInProgramMemory(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Activate();
        window_->ProgMem()->Zobrazit();
        QTest::keyClick(window_->ProgMem()->List(), key, modifiers);
        Tick(0);
    }

private slots:
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-watches-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()) != nullptr);
        root_ = std::filesystem::canonical(pattern).string() + "/";
        app_ = root_ + "app/";
        work_ = root_ + "work/";
        std::filesystem::create_directories(app_);
        const std::string built = ZEPA_APP_DIR;
        std::filesystem::create_directory_symlink(built + "Asm", app_ + "Asm");
        std::filesystem::create_directory_symlink(built + "Hardware", app_ + "Hardware");
        WriteFile(app_ + "ZEPA.INI", ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
        ui_ = std::make_unique<ScriptedUi>();
        clock_ = std::make_unique<FakeClock>(5000);
        MakeProject();
        Start();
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

    void WindowShowsTheProjectsWatches()
    {
        TMDIWatches* watches = Watches();
        QVERIFY(watches);
        QCOMPARE(watches->windowTitle(), QStringLiteral("Watches"));
        QCOMPARE(watches->Tabs()->count(), 10);
        QCOMPARE(watches->Tabs()->tabText(9), QStringLiteral("9"));
        QCOMPARE(Grid()->rowCount(), 32);
        QCOMPARE(Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Adr"));
        QCOMPARE(Grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Value"));
        QCOMPARE(Grid()->columnWidth(0), 30);
        QCOMPARE(Grid()->columnWidth(1), 100);
        QCOMPARE(Grid()->rowHeight(5), 15);
        QCOMPARE(watches->Tabs()->currentIndex(), 0);
        // The example's watches: counter in decimal, eeAddr in hex, PORTB in binary.
        QCOMPARE(Cell(0, 0), QStringLiteral("00C"));
        QCOMPARE(Cell(0, 1), QStringLiteral("counter"));
        QCOMPARE(Cell(0, 2), QStringLiteral("0"));
        QCOMPARE(Cell(1, 2), QStringLiteral("00"));
        QCOMPARE(Cell(2, 1), QStringLiteral("PORTB"));
        QCOMPARE(Cell(2, 2), QStringLiteral("00000000"));
        QCOMPARE(Cell(3, 0), QString());
        QCOMPARE(Cell(3, 2), QString());

        // A tab selects its page and its own selected slot.
        session_->Project().WatchPos[4] = 7;
        watches->Tabs()->setCurrentIndex(4);
        QCOMPARE(session_->Project().WatchGroup, 4);
        QCOMPARE(Grid()->currentRow(), 7);
        QCOMPARE(Cell(0, 1), QString());
        Grid()->setCurrentCell(9, 0);
        QCOMPARE(session_->Project().WatchPos[4], 9);
        watches->Tabs()->setCurrentIndex(0);
        QCOMPARE(Cell(0, 1), QStringLiteral("counter"));
        QCOMPARE(session_->Project().WatchPos[4], 9);
    }

    void SymbolWatchSetUpThroughTheDialogFollowsTheTarget()
    {
        window_->ShowWatches(1);
        bool seen = false;
        WhenOpen<TWinWatchSetup>([this, &seen](TWinWatchSetup* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Watch Setup"));
            // An empty slot starts as a one-byte hex integer at a location of the user's.
            QVERIFY(dialog->SourceButton(WatchSource::Fixed)->isChecked());
            QVERIFY(dialog->TypeButton(WatchType::Integer)->isChecked());
            QCOMPARE(dialog->NameBox()->currentText(), QString());
            QVERIFY(!dialog->AddressEdit()->isReadOnly());

            dialog->SourceButton(WatchSource::Symbol)->click();
            QVERIFY(dialog->AddressEdit()->isReadOnly());
            const int counter = dialog->NameBox()->findText(QStringLiteral("counter"));
            QVERIFY(counter >= 0);
            dialog->NameBox()->setCurrentIndex(counter);
            QCOMPARE(dialog->AddressEdit()->text(), QStringLiteral("0C"));
            dialog->IntegerFormatButton(WatchFormat::Hex)->click();
            dialog->TypeButton(WatchType::SingleBit)->click();
            QCOMPARE(dialog->Pages()->currentIndex(), 1);
            dialog->TypeButton(WatchType::Integer)->click();
            QCOMPARE(dialog->Pages()->currentIndex(), 0);
            seen = true;
            dialog->OkButton()->click();
        });
        PressInWatches(4, Qt::Key_Insert);
        QVERIFY(seen);
        QCOMPARE(Slot(1, 4), (WatchEntry{0x0000000A, 0, 0, kCounter, "counter"}));
        QCOMPARE(Cell(4, 0), QStringLiteral("00C"));
        QCOMPARE(Cell(4, 1), QStringLiteral("counter"));
        QCOMPARE(Cell(4, 2), QStringLiteral("00"));

        // A bit of STATUS from the SFR list, through Ctrl+F7 of the main window.
        Grid()->setCurrentCell(5, 0);
        seen = false;
        WhenOpen<TWinWatchSetup>([&seen](TWinWatchSetup* dialog) {
            dialog->SourceButton(WatchSource::Sfr)->click();
            dialog->NameBox()->setCurrentIndex(dialog->NameBox()->findText(QStringLiteral("STATUS")));
            QCOMPARE(dialog->AddressEdit()->text(), QStringLiteral("03"));
            dialog->TypeButton(WatchType::SingleBit)->click();
            dialog->BitBox()->setCurrentIndex(2);
            seen = true;
            dialog->OkButton()->click();
        });
        PressInProgramMemory(Qt::Key_F7, Qt::ControlModifier);
        QVERIFY(seen);
        QCOMPARE(Cell(5, 1), QStringLiteral("STATUS"));

        // incf counter: the value in the grid moves with the target, and Z of STATUS goes.
        for (Qt::Key key : {Qt::Key_F7, Qt::Key_F7, Qt::Key_F7, Qt::Key_F7, Qt::Key_F7, Qt::Key_F7, Qt::Key_F7,
                            Qt::Key_F7, Qt::Key_F7})
            PressInProgramMemory(key, Qt::AltModifier);  // to main_loop: counter cleared, movf sets Z
        QCOMPARE(Cell(5, 2), QStringLiteral("1   (bit #2)"));
        window_->ProgMem()->SelectAddress(kIncCounter);
        window_->UpdateAll();
        PressInProgramMemory(Qt::Key_N);
        PressInProgramMemory(Qt::Key_F7, Qt::AltModifier);
        QCOMPARE(Cell(4, 2), QStringLiteral("01"));
        QCOMPARE(Cell(5, 2), QStringLiteral("0   (bit #2)"));
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }

    void EditedValuesReachTheTarget()
    {
        // A two-byte watch over ticks and eeAddr, low byte first.
        Slot(0, 5) = WatchEntry{0x3010000A, 0, 0, kTicks, "pair"};
        window_->ShowWatches(0);
        bool seen = false;
        WhenOpen<TWinWatchEdit>([this, &seen](TWinWatchEdit* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Watch -> Edit"));
            QCOMPARE(dialog->SourceLabel()->text(), QStringLiteral("User Defined Fixed Location"));
            QCOMPARE(dialog->SizeLabel()->text(), QStringLiteral("2 Byte (16-bit)"));
            QCOMPARE(dialog->AddressLabel()->text(), QStringLiteral("0D h"));
            QCOMPARE(dialog->OldValueLabel()->text(), QStringLiteral("0000"));
            QCOMPARE(dialog->NewValueEdit()->selectedText(), QStringLiteral("0000"));
            QVERIFY(!window_->TimerMain()->isActive());

            // Not a hex number: reported, the dialog stays.
            QTest::keyClicks(dialog->NewValueEdit(), QStringLiteral("12G4"));
            QTest::keyClick(dialog->NewValueEdit(), Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QCOMPARE(ui_->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid hexadecimal value!"});

            dialog->NewValueEdit()->setText(QStringLiteral("1234"));
            seen = true;
            QTest::keyClick(dialog->NewValueEdit(), Qt::Key_Return);
        });
        PressInWatches(5, Qt::Key_Return);
        QVERIFY(seen);
        QCOMPARE(session_->Hw().Data().Get(kTicks) & 0xFF, 0x34);
        QCOMPARE(session_->Hw().Data().Get(kEeAddr) & 0xFF, 0x12);

        // The poll reads the registers back from the target.
        session_->Hw().Data().Set(kTicks, 0);
        session_->Hw().Data().Set(kEeAddr, 0);
        Tick(0);
        QCOMPARE(session_->Hw().Data().Get(kTicks) & 0xFF, 0x34);
        QCOMPARE(session_->Hw().Data().Get(kEeAddr) & 0xFF, 0x12);
        QCOMPARE(Cell(5, 2), QStringLiteral("1234"));
        QCOMPARE(Cell(1, 2), QStringLiteral("12"));  // eeAddr's own watch
        QVERIFY(window_->TimerMain()->isActive());

        // Space edits too: counter in decimal.
        seen = false;
        WhenOpen<TWinWatchEdit>([&seen](TWinWatchEdit* dialog) {
            QCOMPARE(dialog->FormatLabel()->text(), QStringLiteral("Decimal Unsigned"));
            dialog->NewValueEdit()->setText(QStringLiteral("200"));
            seen = true;
            dialog->OkButton()->click();
        });
        PressInWatches(0, Qt::Key_Space);
        QVERIFY(seen);
        session_->Hw().Data().Set(kCounter, 0);
        Tick(0);
        QCOMPARE(Cell(0, 2), QStringLiteral("200"));
    }

    void ShiftDigitBringsThePageToTheFront()
    {
        Slot(3, 2) = WatchEntry{0x2000000A, 0, 0, 0x200, "W Register"};
        Watches()->Schovat();
        PressInProgramMemory(Qt::Key_3, Qt::ShiftModifier);
        QVERIFY(Watches()->isVisible());
        QCOMPARE(window_->MdiArea()->activeSubWindow(), Watches());
        QCOMPARE(Watches()->Tabs()->currentIndex(), 3);
        QCOMPARE(session_->Project().WatchGroup, 3);
        QCOMPARE(Cell(2, 1), QStringLiteral("W Register"));
        QCOMPARE(Cell(0, 1), QString());
        PressInProgramMemory(Qt::Key_0, Qt::ShiftModifier);
        QCOMPARE(Watches()->Tabs()->currentIndex(), 0);
        QCOMPARE(Cell(0, 1), QStringLiteral("counter"));
    }

    void DeleteEmptiesTheSlotAfterAYes()
    {
        window_->ShowWatches(0);
        ui_->QueueAnswer(MsgAnswer::No);
        PressInWatches(1, Qt::Key_Delete);
        QCOMPARE(Cell(1, 1), QStringLiteral("eeAddr"));
        ui_->QueueAnswer(MsgAnswer::Yes);
        PressInWatches(1, Qt::Key_Delete);
        QCOMPARE(ui_->MessageTexts(MsgKind::Confirmation),
                 (std::vector<std::string>{"Are you sure to delete current watch?", "Are you sure to delete current watch?"}));
        QCOMPARE(Cell(1, 1), QString());
        QCOMPARE(Cell(1, 2), QString());
        QCOMPARE(Slot(0, 1), (WatchEntry{0, 0, 0, 0, "--undefined--"}));
        QCOMPARE(Cell(2, 1), QStringLiteral("PORTB"));
    }

    void SymbolGoneAfterARebuildIsUndefined()
    {
        // The rebuilt program calls the counter "count".
        std::string source = ReadFile(work_ + "Example.ASM");
        source = std::regex_replace(source, std::regex("counter"), "count");
        WriteFile(work_ + "Example.ASM", source);
        PressInProgramMemory(Qt::Key_F10);
        const auto& lines = session_->Console().Lines();
        QVERIFY(std::find(lines.begin(), lines.end(), "Debug info file (.COD) is OK.") != lines.end());

        bool seen = false;
        WhenOpen<TWinWatchSetup>([&seen](TWinWatchSetup* dialog) {
            QVERIFY(dialog->SourceButton(WatchSource::Symbol)->isChecked());
            QCOMPARE(dialog->NameBox()->currentIndex(), -1);
            QCOMPARE(dialog->NameBox()->currentText(), QStringLiteral("counter"));
            seen = true;
            dialog->OkButton()->click();
        });
        PressInWatches(0, Qt::Key_Insert);
        QVERIFY(seen);
        QCOMPARE(Cell(0, 2), QStringLiteral("?"));

        seen = false;
        WhenOpen<TWinWatchEdit>([this, &seen](TWinWatchEdit* dialog) {
            QCOMPARE(dialog->AddressLabel()->text(), QStringLiteral("?"));
            QCOMPARE(dialog->NewValueEdit()->text(), QStringLiteral("?"));
            dialog->NewValueEdit()->setText(QStringLiteral("5"));
            dialog->OkButton()->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(ui_->MessageTexts(MsgKind::Warning), std::vector<std::string>{"Watch address undefined!"});
            seen = true;
        });
        PressInWatches(0, Qt::Key_Return);
        QVERIFY(seen);
    }

    void SpaceHaltsExceptInTheWatchesWindow()
    {
        PressInProgramMemory(Qt::Key_F9);
        QCOMPARE(State(), QStringLiteral("RUNNING"));

        // In the watches window Space edits the watch; the target runs on.
        bool seen = false;
        WhenOpen<TWinWatchEdit>([&seen](TWinWatchEdit* dialog) {
            seen = true;
            dialog->reject();
        });
        PressInWatches(0, Qt::Key_Space);
        QVERIFY(seen);
        QCOMPARE(window_->MdiArea()->activeSubWindow(), Watches());
        Tick(10);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        QVERIFY(session_->Run().running);

        PressInProgramMemory(Qt::Key_Space);
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QVERIFY(!session_->Run().running);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::WatchesTest)
#include "WatchesTest.moc"
