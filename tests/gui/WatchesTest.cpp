// The watches window and its dialogs on the example project, assembled at test time and debugged on the
// simulated VX Beta (paced by a fake clock): a watch set up through the dialog follows the target, an
// edited value reaches the target, Shift+digit picks the page, Delete empties a slot, a watch whose
// symbol a rebuild removed turns undefined, and Space in the watches window never halts the target.

#include "core/hw/HwCtrl.h"
#include "core/views/WatchDescriptor.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDIWatches.h"
#include "gui/TWinWatchEdit.h"
#include "gui/TWinWatchSetup.h"
#include "support/ZepaRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <regex>
#include <string>

namespace zepa::gui {

using namespace test;

namespace {

// Addresses in the example program; counter, ticks and eeAddr are its CBLOCK at 0x0C.
constexpr int kIncCounter = 0x010;  // incf counter, F
constexpr uint16_t kCounter = 0x0C;
constexpr uint16_t kTicks = 0x0D;
constexpr uint16_t kEeAddr = 0x0E;

}  // namespace

class WatchesTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;

    TMDIWatches* Watches() const { return rig_.Find<TMDIWatches>(); }
    QTableWidget* Grid() const { return Watches()->Grid(); }
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = Grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QString State() const { return rig_.window->StateLabel()->text(); }
    WatchEntry& Slot(int group, int slot) const
    {
        return rig_.session->Project().Watches[static_cast<std::size_t>(group)][static_cast<std::size_t>(slot)];
    }

    // The offscreen platform leaves a closed dialog the active window; a window manager would give the
    // activation back to the main window, where the keys go.
    void Activate()
    {
        if (QApplication::activeWindow() != rig_.window.get())
            QApplication::setActiveWindow(rig_.window.get());
        QCOMPARE(QApplication::activeWindow(), rig_.window.get());
    }

    // Runs `act` on the modal dialog of type T once the next key or command opened it. A dialog that a
    // failed check left open is closed, so the test ends instead of waiting.
    template <typename T>
    void WhenOpen(const std::function<void(T*)>& act)
    {
        Activate();
        // Tied to the main window: a timer the test's end leaves pending dies with it.
        WhenModalOpen<T>(act, rig_.window.get());
    }

    // A key in the watches window with the given slot of the shown page selected.
    void PressInWatches(int slot, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Activate();
        Watches()->Zobrazit();
        Grid()->setCurrentCell(slot, 1);
        QCOMPARE(Watches()->SelectedSlot(), slot);
        QTest::keyClick(Grid(), key, modifiers);
        rig_.Tick(0);
    }

    void PressInProgramMemory(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Activate();
        rig_.window->ProgMem()->Zobrazit();
        QTest::keyClick(rig_.window->ProgMem()->List(), key, modifiers);
        rig_.Tick(0);
    }

private slots:
    // The example project as shipped, debugged on the simulated VX Beta.
    void init()
    {
        QVERIFY(rig_.Init("zepa-watches"));
        QVERIFY(rig_.MakeAppDir());
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.Start());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
    }

    void cleanup() { rig_.Cleanup(); }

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
        rig_.session->Project().WatchPos[4] = 7;
        watches->Tabs()->setCurrentIndex(4);
        QCOMPARE(rig_.session->Project().WatchGroup, 4);
        QCOMPARE(Grid()->currentRow(), 7);
        QCOMPARE(Cell(0, 1), QString());
        Grid()->setCurrentCell(9, 0);
        QCOMPARE(rig_.session->Project().WatchPos[4], 9);
        watches->Tabs()->setCurrentIndex(0);
        QCOMPARE(Cell(0, 1), QStringLiteral("counter"));
        QCOMPARE(rig_.session->Project().WatchPos[4], 9);
    }

    void SymbolWatchSetUpThroughTheDialogFollowsTheTarget()
    {
        rig_.window->ShowWatches(1);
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
        rig_.window->ProgMem()->SelectAddress(kIncCounter);
        rig_.window->UpdateAll();
        PressInProgramMemory(Qt::Key_N);
        PressInProgramMemory(Qt::Key_F7, Qt::AltModifier);
        QCOMPARE(Cell(4, 2), QStringLiteral("01"));
        QCOMPARE(Cell(5, 2), QStringLiteral("0   (bit #2)"));
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    void EditedValuesReachTheTarget()
    {
        // A two-byte watch over ticks and eeAddr, low byte first.
        Slot(0, 5) = WatchEntry{0x3010000A, 0, 0, kTicks, "pair"};
        rig_.window->ShowWatches(0);
        bool seen = false;
        WhenOpen<TWinWatchEdit>([this, &seen](TWinWatchEdit* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Watch -> Edit"));
            QCOMPARE(dialog->SourceLabel()->text(), QStringLiteral("User Defined Fixed Location"));
            QCOMPARE(dialog->SizeLabel()->text(), QStringLiteral("2 Byte (16-bit)"));
            QCOMPARE(dialog->AddressLabel()->text(), QStringLiteral("0D h"));
            QCOMPARE(dialog->OldValueLabel()->text(), QStringLiteral("0000"));
            QCOMPARE(dialog->NewValueEdit()->selectedText(), QStringLiteral("0000"));
            QVERIFY(!rig_.window->TimerMain()->isActive());

            // Not a hex number: reported, the dialog stays.
            QTest::keyClicks(dialog->NewValueEdit(), QStringLiteral("12G4"));
            QTest::keyClick(dialog->NewValueEdit(), Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid hexadecimal value!"});

            dialog->NewValueEdit()->setText(QStringLiteral("1234"));
            seen = true;
            QTest::keyClick(dialog->NewValueEdit(), Qt::Key_Return);
        });
        PressInWatches(5, Qt::Key_Return);
        QVERIFY(seen);
        QCOMPARE(rig_.session->Hw().Data().Get(kTicks) & 0xFF, 0x34);
        QCOMPARE(rig_.session->Hw().Data().Get(kEeAddr) & 0xFF, 0x12);

        // The poll reads the registers back from the target.
        rig_.session->Hw().Data().Set(kTicks, 0);
        rig_.session->Hw().Data().Set(kEeAddr, 0);
        rig_.Tick(0);
        QCOMPARE(rig_.session->Hw().Data().Get(kTicks) & 0xFF, 0x34);
        QCOMPARE(rig_.session->Hw().Data().Get(kEeAddr) & 0xFF, 0x12);
        QCOMPARE(Cell(5, 2), QStringLiteral("1234"));
        QCOMPARE(Cell(1, 2), QStringLiteral("12"));  // eeAddr's own watch
        QVERIFY(rig_.window->TimerMain()->isActive());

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
        rig_.session->Hw().Data().Set(kCounter, 0);
        rig_.Tick(0);
        QCOMPARE(Cell(0, 2), QStringLiteral("200"));
    }

    void ShiftDigitBringsThePageToTheFront()
    {
        Slot(3, 2) = WatchEntry{0x2000000A, 0, 0, 0x200, "W Register"};
        Watches()->Schovat();
        PressInProgramMemory(Qt::Key_3, Qt::ShiftModifier);
        QVERIFY(Watches()->isVisible());
        QCOMPARE(rig_.window->MdiArea()->activeSubWindow(), Watches());
        QCOMPARE(Watches()->Tabs()->currentIndex(), 3);
        QCOMPARE(rig_.session->Project().WatchGroup, 3);
        QCOMPARE(Cell(2, 1), QStringLiteral("W Register"));
        QCOMPARE(Cell(0, 1), QString());
        PressInProgramMemory(Qt::Key_0, Qt::ShiftModifier);
        QCOMPARE(Watches()->Tabs()->currentIndex(), 0);
        QCOMPARE(Cell(0, 1), QStringLiteral("counter"));
    }

    void DeleteEmptiesTheSlotAfterAYes()
    {
        rig_.window->ShowWatches(0);
        rig_.ui->QueueAnswer(MsgAnswer::No);
        PressInWatches(1, Qt::Key_Delete);
        QCOMPARE(Cell(1, 1), QStringLiteral("eeAddr"));
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        PressInWatches(1, Qt::Key_Delete);
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Confirmation),
                 (std::vector<std::string>{"Are you sure to delete current watch?", "Are you sure to delete current watch?"}));
        QCOMPARE(Cell(1, 1), QString());
        QCOMPARE(Cell(1, 2), QString());
        QCOMPARE(Slot(0, 1), (WatchEntry{0, 0, 0, 0, "--undefined--"}));
        QCOMPARE(Cell(2, 1), QStringLiteral("PORTB"));
    }

    void MovedVariableIsFollowedAfterARebuild()
    {
        QCOMPARE(Cell(0, 0), QStringLiteral("00C"));
        // The rebuilt program keeps its variables 16 bytes further up.
        std::string source = ReadFile(rig_.work + "Example.ASM");
        source = std::regex_replace(source, std::regex("CBLOCK  0x0C"), "CBLOCK  0x1C");
        WriteFile(rig_.work + "Example.ASM", source);
        PressInProgramMemory(Qt::Key_F10);
        QVERIFY(rig_.ConsoleHas("Debug info file (.COD) is OK."));
        rig_.Tick();

        // No setup needed: the window shows the counter where the new program keeps it.
        QCOMPARE(Slot(0, 0).Address, 0x1Cu);
        QCOMPARE(Cell(0, 0), QStringLiteral("01C"));
        QCOMPARE(Cell(1, 0), QStringLiteral("01E"));  // eeAddr
        QCOMPARE(Cell(2, 0), QStringLiteral("006"));  // PORTB stays
        rig_.session->Hw().Data().Set(0x1C, 42);
        rig_.session->Hw().Data().Set(0x0C, 7);
        Watches()->Obnovit();
        QCOMPARE(Cell(0, 2), QStringLiteral("42"));
    }

    void SymbolGoneAfterARebuildIsUndefined()
    {
        // The rebuilt program calls the counter "count".
        std::string source = ReadFile(rig_.work + "Example.ASM");
        source = std::regex_replace(source, std::regex("counter"), "count");
        WriteFile(rig_.work + "Example.ASM", source);
        PressInProgramMemory(Qt::Key_F10);
        QVERIFY(rig_.ConsoleHas("Debug info file (.COD) is OK."));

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
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Warning), std::vector<std::string>{"Watch address undefined!"});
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
        QCOMPARE(rig_.window->MdiArea()->activeSubWindow(), Watches());
        rig_.Tick(10);
        QCOMPARE(State(), QStringLiteral("RUNNING"));
        QVERIFY(rig_.session->Run().running);

        PressInProgramMemory(Qt::Key_Space);
        QCOMPARE(State(), QStringLiteral("Halted..."));
        QVERIFY(!rig_.session->Run().running);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::WatchesTest)
#include "WatchesTest.moc"
