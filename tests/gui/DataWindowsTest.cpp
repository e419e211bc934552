// The data memory, EEPROM, SFR and chip windows of zepa as the program wires them, on projects assembled
// with gpasm at test time: the example (PIC16F84A, 64 bytes of EEPROM) on the simulated VX Beta and in
// DEMO, and a PIC12C508A, which has no EEPROM. Bytes are edited through the value edit dialog as a
// user would and read back from the simulated target by the poll.

#include "core/hw/HwCtrl.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIChip.h"
#include "gui/TMDIDataMem.h"
#include "gui/TMDIEeprom.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISFR.h"
#include "gui/TWinValueEdit.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <string>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

// A PIC12C508A program: GP0 an output driven high, the other pins inputs.
constexpr const char* kTinySource =
    "        LIST    P=12C508A\n"
    "        #include <p12c508a.inc>\n"
    "        __CONFIG _MCLRE_ON & _CP_OFF & _WDT_OFF & _IntRC_OSC\n"
    "        ORG     0\n"
    "start:  movlw   b'00111110'\n"
    "        tris    GPIO\n"
    "        bsf     GPIO, 0\n"
    "loop:   goto    loop\n"
    "        END\n";

constexpr int kProcessor12C508A = 3;
// Registers of the example.
constexpr int kOptionReg = 0x81;
constexpr int kFreeRegister = 0x20;

}  // namespace

class DataWindowsTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;

    // Start-up in the program's order, with the program's engine, build and equipment, and the main
    // timer's first tick.
    bool Start(const std::vector<std::string>& parameters)
    {
        if (!rig_.Start(parameters))
            return false;
        rig_.Tick();
        return true;
    }

    // Single steps from the program memory window.
    void Step(int count)
    {
        rig_.window->ProgMem()->Zobrazit();
        for (int i = 0; i < count; ++i)
            rig_.Press(Qt::Key_F7);
    }

    static QString Cell(QTableWidget* grid, int address)
    {
        const QTableWidgetItem* item = grid->item(address / 16, address % 16);
        return item ? item->text() : QStringLiteral("<none>");
    }

    static void ClickCell(QTableWidget* grid, int address, bool twice = false)
    {
        QTableWidgetItem* item = grid->item(address / 16, address % 16);
        QVERIFY(item);
        grid->scrollToItem(item);
        const QPoint at = grid->visualItemRect(item).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // The application directory: the build's assembler and FPGA files, the simulated VX Beta on LPT2.
    void init()
    {
        QVERIFY(rig_.Init("zepa-datawindows"));
        QVERIFY(rig_.MakeAppDir());
    }

    void cleanup() { rig_.Cleanup(); }

    void DataMemoryGridFollowsTheTarget()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(Start({"Example"}));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        auto* data = rig_.Find<TMDIDataMem>();
        QVERIFY(data);
        QCOMPARE(data->State(), -1);  // the example's layout keeps it closed
        rig_.Item("MenuViewData")->trigger();
        QCOMPARE(data->State(), 1);
        QVERIFY(data->isVisible());
        QCOMPARE(rig_.window->MdiArea()->activeSubWindow(), data);
        QCOMPARE(data->windowTitle(), QStringLiteral("Data Memory"));

        // 17 x 33: the header row and column and 32 rows of sixteen bytes.
        QTableWidget* grid = data->Grid();
        QCOMPARE(grid->rowCount() + 1, 33);
        QCOMPARE(grid->columnCount() + 1, 17);
        QCOMPARE(grid->verticalHeader()->width(), 25);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("0"));
        QCOMPARE(grid->horizontalHeaderItem(15)->text(), QStringLiteral("F"));
        QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("00x"));
        QCOMPARE(grid->verticalHeaderItem(31)->text(), QStringLiteral("1Fx"));

        // OPTION_REG comes out of reset as FF; the initialisation writes 87 into it.
        QCOMPARE(Cell(grid, kOptionReg), QStringLiteral("FF"));
        Step(6);
        QCOMPARE(Cell(grid, kOptionReg), QStringLiteral("87"));

        // A click selects the byte for the status panel (0x87 is a double dagger in Windows-1250).
        ClickCell(grid, kOptionReg);
        QCOMPARE(data->SelectedAddress(), kOptionReg);
        QCOMPARE(data->StatusPanel()->text(),
                 QStringLiteral("Adr:0x081 - Data: 0x87 = 135d = 10000111b = \"") + QChar(0x2021) + QStringLiteral("\""));

        // Closing only hides it; the poll then leaves it alone.
        data->close();
        QCOMPARE(data->State(), -1);
        QVERIFY(!data->isVisible());
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    // On the 16F84A, bank 1 repeats PCL, STATUS, FSR, PCLATH, INTCON and the general registers of bank
    // 0; INDF is the register FSR points at; addresses without a register show no value.
    void DataMemoryGridShowsMirrorsAndMissingRegisters()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(Start({"Example"}));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        rig_.window->ShowDataMemory();
        auto* data = rig_.Find<TMDIDataMem>();
        QTableWidget* grid = data->Grid();
        Step(9);  // the initialisation has set OPTION_REG, cleared counter and left bank 1
        rig_.Tick();

        for (int a : {0x02, 0x03, 0x04, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x4F}) {
            QVERIFY(Cell(grid, a) != QStringLiteral("--"));
            QCOMPARE(Cell(grid, 0x80 + a), Cell(grid, a));
        }
        // The PC moves on with each step; the mirror of PCL moves with it.
        const QString pcl = Cell(grid, 0x02);
        Step(1);
        QVERIFY(Cell(grid, 0x82) != pcl);
        QCOMPARE(Cell(grid, 0x82), Cell(grid, 0x02));

        for (int a : {0x07, 0x50, 0x7F, 0x87, 0x89, 0xD0, 0xFF, 0x100, 0x182, 0x1FF})
            QCOMPARE(Cell(grid, a), QStringLiteral("--"));
        ClickCell(grid, 0x87);
        QCOMPARE(data->StatusPanel()->text(), QStringLiteral("Adr:0x087 - not implemented"));

        // INDF (0x00 and 0x80) reads through FSR; the example leaves FSR alone, so point it at OPTION_REG
        // through the value edit dialog as a user would.
        bool seen = false;
        WhenModalAppears<TWinValueEdit>([&seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Data Memory Location 0x084"));
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("81"));
            seen = true;
            QTest::keyClick(dialog->HexEdit(), Qt::Key_Return);
        });
        ClickCell(grid, 0x84, true);
        QVERIFY(seen);
        rig_.Tick();
        QCOMPARE(Cell(grid, 0x04), QStringLiteral("81"));
        QCOMPARE(Cell(grid, 0x00), Cell(grid, kOptionReg));
        QCOMPARE(Cell(grid, 0x80), Cell(grid, kOptionReg));
        QCOMPARE(Cell(grid, kOptionReg), QStringLiteral("87"));
    }

    void DataByteEditedThroughTheValueDialog()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(Start({"Example"}));
        rig_.window->ShowDataMemory();
        auto* data = rig_.Find<TMDIDataMem>();
        QTableWidget* grid = data->Grid();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("00"));

        // Double click on a cell: the dialog with the cell's address and value, the poll paused.
        bool seen = false;
        WhenModalAppears<TWinValueEdit>([this, &seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Data Memory Location 0x020"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("00"));
            QCOMPARE(dialog->focusWidget(), dialog->HexEdit());
            QCOMPARE(dialog->HexEdit()->selectedText(), QStringLiteral("00"));
            QVERIFY(!rig_.window->TimerMain()->isActive());
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("5a"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("90"));
            QCOMPARE(dialog->BinaryEdit()->text(), QStringLiteral("01011010"));
            seen = true;
            QTest::keyClick(dialog->HexEdit(), Qt::Key_Return);
        });
        ClickCell(grid, kFreeRegister, true);
        QVERIFY(seen);
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("5A"));
        QVERIFY(rig_.window->TimerMain()->isActive());
        // The poll reads the byte back from the simulated target.
        rig_.session->Hw().Data().Set(kFreeRegister, 0);
        rig_.Tick();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("5A"));
        QCOMPARE(data->StatusPanel()->text(), QStringLiteral("Adr:0x020 - Data: 0x5A = 90d = 01011010b = \"Z\""));

        // "1G" is no byte: "?" in the other edits, and OK reports it and changes nothing.
        seen = false;
        WhenModalAppears<TWinValueEdit>([&seen](TWinValueEdit* dialog) {
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("1G"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("?"));
            QCOMPARE(dialog->BinaryEdit()->text(), QStringLiteral("?"));
            seen = true;
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        rig_.Item("MenuEditDataByte")->trigger();
        QVERIFY(seen);
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid data!"});
        rig_.Tick();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("5A"));

        // Enter on the grid edits too; Space accepts, even with the focus on Cancel.
        // (The offscreen platform leaves the closed dialog active: the main window takes it back.)
        rig_.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), rig_.window.get());
        data->Zobrazit();
        QCOMPARE(QApplication::focusWidget(), grid);
        seen = false;
        WhenModalAppears<TWinValueEdit>([&seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Data Memory Location 0x020"));
            dialog->BinaryEdit()->selectAll();
            QTest::keyClicks(dialog->BinaryEdit(), QStringLiteral("11"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("03"));
            auto* cancel = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
            cancel->setFocus();
            seen = true;
            QTest::keyClick(cancel, Qt::Key_Space);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(seen);
        rig_.Tick();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("03"));
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    void EepromWindowOnTheExample()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "EeprState", "1"); }));
        QVERIFY(Start({"Example"}));
        auto* eeprom = rig_.Find<TMDIEeprom>();
        QVERIFY(eeprom->isVisible());
        QCOMPARE(eeprom->windowTitle(), QStringLiteral("EEPROM"));
        QVERIFY(rig_.Item("MenuViewEeprom")->isEnabled());
        QVERIFY(rig_.Item("MenuEditEeprom")->isEnabled());

        // 64 bytes: four rows, 00x to 03x, showing the pattern the download put into the target.
        QTableWidget* grid = eeprom->Grid();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->verticalHeaderItem(3)->text(), QStringLiteral("03x"));
        QCOMPARE(grid->verticalHeader()->width(), 25);
        rig_.Tick();
        QCOMPARE(Cell(grid, 0), QStringLiteral("81"));
        QCOMPARE(Cell(grid, 3), QStringLiteral("18"));
        QCOMPARE(Cell(grid, 8), QStringLiteral("FF"));

        // Edit -> EEPROM memory edits the selected byte; it goes to EEPROM address 0x300 + 0x3F.
        ClickCell(grid, 0x3F);
        QCOMPARE(eeprom->StatusPanel()->text(), QStringLiteral("Adr:0x03F - Data: 0xFF = 255d = 11111111b = \"")
                                                    + QChar(0x02D9) + QStringLiteral("\""));
        bool seen = false;
        WhenModalAppears<TWinValueEdit>([&seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit EEPROM Location 0x03F"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("FF"));
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("c3"));
            seen = true;
            dialog->accept();
        });
        rig_.Item("MenuEditEeprom")->trigger();
        QVERIFY(seen);
        rig_.session->Hw().Data().Set(0x33F, 0);
        rig_.Tick();
        QCOMPARE(Cell(grid, 0x3F), QStringLiteral("C3"));
        QCOMPARE(rig_.session->Hw().Data().Get(0x33F), 0xC3);
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    void SfrWindowShowsAndEditsRegisters()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(Start({"Example"}));
        rig_.Item("MenuViewSfr")->trigger();
        auto* sfr = rig_.Find<TMDISFR>();
        QVERIFY(sfr->isVisible());
        QCOMPARE(sfr->windowTitle(), QStringLiteral("Special Function Regs"));
        QTableWidget* list = sfr->List();
        QCOMPARE(list->rowCount(), 16);
        const std::pair<const char*, int> columns[] = {{"Adr", 35}, {"Name", 60}, {"Hex", 25}, {"Dec", 25}, {"Bin", 55}};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(list->horizontalHeaderItem(c)->text(), QString::fromLatin1(columns[c].first));
            QCOMPARE(list->columnWidth(c), columns[c].second);
        }
        QCOMPARE(list->horizontalHeaderItem(4)->text(), QStringLiteral("Bin"));
        QCOMPARE(list->item(2, 0)->text(), QStringLiteral("0x081"));
        QCOMPARE(list->item(2, 1)->text(), QStringLiteral("OPTION"));
        QCOMPARE(list->item(2, 2)->text(), QStringLiteral("FF"));
        Step(6);
        QCOMPARE(list->item(2, 2)->text(), QStringLiteral("87"));
        QCOMPARE(list->item(2, 3)->text(), QStringLiteral("135"));
        QCOMPARE(list->item(2, 4)->text(), QStringLiteral("10000111"));

        // INDF shows the register FSR points at.
        rig_.session->Hw().Data().Set(0x04, 0x0C);
        rig_.session->Hw().Data().Set(0x0C, 0x42);
        sfr->Obnovit();
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("INDF"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("42"));

        // A double click on PORTB edits it on the target.
        const int portB = 8;
        QCOMPARE(list->item(portB, 1)->text(), QStringLiteral("PORTB"));
        bool seen = false;
        WhenModalAppears<TWinValueEdit>([&seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit SFR Register \"PORTB\" - address: 0x006"));
            dialog->DecimalEdit()->selectAll();
            QTest::keyClicks(dialog->DecimalEdit(), QStringLiteral("165"));
            seen = true;
            QTest::keyClick(dialog->DecimalEdit(), Qt::Key_Return);
        });
        QTableWidgetItem* item = list->item(portB, 1);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QVERIFY(seen);
        rig_.Tick();
        QCOMPARE(list->item(portB, 2)->text(), QStringLiteral("A5"));  // PORTB is all outputs by now
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    void ChipWindowShowsPinsAndSignals()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(Start({"Example"}));
        rig_.Item("MenuViewChip")->trigger();
        auto* chip = rig_.Find<TMDIChip>();
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->windowTitle(), QStringLiteral("Chip: PIC16F84A"));
        QCOMPARE(chip->Picture()->Package().pins.size(), std::size_t(18));
        // Fixed size: only the position is kept in the layout.
        QCOMPARE(chip->minimumSize(), chip->maximumSize());
        QCOMPARE(chip->Which(), LayoutWindow::Chip);
        QVERIFY(!chip->HasSize());

        // The emulator reports -MCLR high, no brown-out, the trigger input low.
        const QString status = chip->StatusPanel()->text();
        QVERIFY2(status.startsWith(QStringLiteral("-MClr:1  BrwOut:0  RstFlg:")), qPrintable(status));
        QVERIFY2(status.endsWith(QStringLiteral("  TrgIn:0")), qPrintable(status));
        QVERIFY(!status.contains(QLatin1Char('?')));

        // RB0 is pin 6: an input after reset, an output once TRISB is cleared.
        const std::size_t rb0 = 5;
        QCOMPARE(chip->Picture()->Package().pins[rb0].label, std::string("RB0/INT"));
        QVERIFY(chip->Picture()->States()[rb0].level != PinLevel::None);
        QVERIFY(!chip->Picture()->States()[rb0].output);
        Step(4);
        QVERIFY(chip->Picture()->States()[rb0].output);
        QCOMPARE(chip->Picture()->States()[rb0].level, PinLevel::Low);
        QCOMPARE(chip->Picture()->States()[4].level, PinLevel::None);  // VSS

        const QImage picture = chip->Picture()->grab().toImage();
        QVERIFY(!picture.isNull());

        // Ctrl+W hides it.
        chip->Zobrazit();
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(chip->State(), -1);
        QVERIFY(!chip->isVisible());
    }

    void DemoShowsTheImageWithoutSignals()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "ChipState", "1"); }));
        QVERIFY(Start({"Example", "/DEMO"}));
        rig_.ui->ClearRecords();
        auto* chip = rig_.Find<TMDIChip>();
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->StatusPanel()->text(), QStringLiteral("-MClr:?  BrwOut:?  RstFlg:?  TrgIn:?"));

        // Without equipment the EEPROM window shows the bytes the program defines.
        rig_.window->ShowEeprom();
        QTableWidget* eeprom = rig_.window->findChild<TMDIEeprom*>()->Grid();
        QCOMPARE(Cell(eeprom, 0), QStringLiteral("81"));
        QCOMPARE(Cell(eeprom, 7), QStringLiteral("81"));
        QCOMPARE(Cell(eeprom, 8), QStringLiteral("FF"));

        // In DEMO the edit changes the image only.
        rig_.window->ShowDataMemory();
        rig_.window->findChild<TMDIDataMem*>()->SelectAddress(kFreeRegister);
        WhenModalAppears<TWinValueEdit>([](TWinValueEdit* dialog) {
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("7"));
            dialog->accept();
        });
        rig_.window->EditDataByte();
        QCOMPARE(rig_.session->Hw().Data().Get(kFreeRegister), 0x07);
        auto* data = rig_.window->findChild<TMDIDataMem*>();
        QCOMPARE(Cell(data->Grid(), kFreeRegister), QStringLiteral("07"));
        // A control character has no glyph: the panel quotes nothing.
        QCOMPARE(data->StatusPanel()->text(), QStringLiteral("Adr:0x020 - Data: 0x07 = 7d = 00000111b = \"\""));
        QVERIFY(rig_.ui->Messages().empty());
    }

    void ChipWithoutEepromKeepsTheEepromWindowClosed()
    {
        // The saved layout shows the EEPROM window; the PIC12C508A has no EEPROM.
        QVERIFY(rig_.MakeProject("Tiny", kTinySource, [](std::string& project) {
            ReplaceKey(project, "ProcType", "0x00000003");
            ReplaceKey(project, "EeprState", "1");
            ReplaceKey(project, "ChipState", "1");
        }));
        QVERIFY(Start({"Tiny"}));
        QCOMPARE(rig_.session->Processor().index, kProcessor12C508A);
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        auto* eeprom = rig_.Find<TMDIEeprom>();
        QVERIFY(!eeprom->isVisible());
        QCOMPARE(eeprom->State(), -1);
        QVERIFY(!rig_.Item("MenuViewEeprom")->isEnabled());
        QVERIFY(!rig_.Item("MenuEditEeprom")->isEnabled());

        // Nothing shows it: the View command, the key, the edit command, Arrange.
        rig_.window->ShowEeprom();
        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_4);
        rig_.window->EditEeprom();
        rig_.window->Arrange();
        QVERIFY(!eeprom->isVisible());
        QCOMPARE(eeprom->State(), -1);
        QVERIFY(rig_.ui->Messages().empty());
        QCOMPARE(rig_.window->CollectLayout()[LayoutWindow::Eepr].State, -1);

        // The chip window draws the 8-pin package; GP0 is an output driven high once the program ran from
        // the reset vector at the top of program memory through its first three instructions.
        auto* chip = rig_.Find<TMDIChip>();
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->windowTitle(), QStringLiteral("Chip: PIC12C508A"));
        const ChipPackage& package = chip->Picture()->Package();
        QCOMPARE(package.pins.size(), std::size_t(8));
        QCOMPARE(package.pins[6].label, std::string("GP0"));
        Step(4);
        QCOMPARE(chip->Picture()->States()[6].level, PinLevel::High);
        QVERIFY(chip->Picture()->States()[6].output);
        QVERIFY(!chip->Picture()->States()[5].output);  // GP1 an input
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::DataWindowsTest)
#include "DataWindowsTest.moc"
