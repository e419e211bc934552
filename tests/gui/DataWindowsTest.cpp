// The data memory, EEPROM, SFR and chip windows of zepa as the program wires them, on projects assembled
// with gpasm at test time: the example (PIC16F84A, 64 bytes of EEPROM) on the simulated VX Beta and in
// DEMO, and a PIC12C508A, which has no EEPROM. Bytes are edited through the value edit dialog as a
// user would and read back from the simulated target by the poll.

#include "core/hw/HwCtrl.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/TMDIChip.h"
#include "gui/TMDIDataMem.h"
#include "gui/TMDIEeprom.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISFR.h"
#include "gui/TMain.h"
#include "gui/TWinValueEdit.h"
#include "gui/ColorTagList.h"
#include "gui/ZepaEngine.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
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

// Runs `act` on the value edit dialog once it is open (looked for every few milliseconds, so events
// processed before it opens do no harm). A dialog that a failed check left open is closed, so the test
// ends instead of waiting.
void WhenValueDialogOpen(const std::function<void(TWinValueEdit*)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto* dialog = qobject_cast<TWinValueEdit*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        QVERIFY2(dialog, "the value edit dialog did not open");
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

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
    std::string root_, app_, work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    PosixProcess process_;
    std::unique_ptr<ZepaEngine> engine_;

    // A project in the work directory from the example's project file, changed by `edit`, with the
    // source assembled by gpasm.
    void MakeProject(const std::string& name, const std::string& source,
                     const std::function<void(std::string&)>& edit = nullptr)
    {
        const std::string examples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";
        std::string project = ReadFile(examples + "Example.ZPP");
        ReplaceKey(project, "ShowHeaderInfo", "0");
        if (edit)
            edit(project);
        WriteFile(work_ + name + ".ZPP", project);
        WriteFile(work_ + name + ".ASM", source);
        const std::string command = "cd '" + work_ + "' && gpasm -q " + name + ".ASM > gpasm.log 2>&1";
        QCOMPARE(std::system(command.c_str()), 0);
    }

    void MakeExample(const std::function<void(std::string&)>& edit = nullptr)
    {
        MakeProject("Example", ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/Example.ASM"), edit);
    }

    // Start-up in the program's order, with the program's engine, build and equipment.
    void Start(const std::string& name, bool demo = false)
    {
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        CheckHelpFile(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        WriteBanner(*session_);
        std::vector<std::string> parameters = {name};
        if (demo)
            parameters.push_back("/DEMO");
        QCOMPARE(SelectStartProject(*session_, parameters), StartupResult::Continue);
        window_->show();
        QVERIFY(window_->StartProject());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Tick();
    }

    QAction* Item(const char* name) const { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    template <typename T>
    T* Window() const
    {
        return window_->findChild<T*>();
    }

    // What the main timer does on a tick: the target read anew, the windows refreshed.
    void Tick()
    {
        window_->GetAndUpdateAll();
    }

    // Single steps from the program memory window.
    void Step(int count)
    {
        window_->ProgMem()->Zobrazit();
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(window_->ProgMem()->List(), Qt::Key_F7);
            Tick();
        }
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
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-datawindows-XXXXXX").string();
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

    void DataMemoryGridFollowsTheTarget()
    {
        MakeExample();
        Start("Example");
        QVERIFY(session_->Hw().HardwareEnabled());
        auto* data = Window<TMDIDataMem>();
        QVERIFY(data);
        QCOMPARE(data->State(), -1);  // the example's layout keeps it closed
        Item("MenuViewData")->trigger();
        QCOMPARE(data->State(), 1);
        QVERIFY(data->isVisible());
        QCOMPARE(window_->MdiArea()->activeSubWindow(), data);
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
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }

    void DataByteEditedThroughTheValueDialog()
    {
        MakeExample();
        Start("Example");
        window_->ShowDataMemory();
        auto* data = Window<TMDIDataMem>();
        QTableWidget* grid = data->Grid();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("00"));

        // Double click on a cell: the dialog with the cell's address and value, the poll paused.
        bool seen = false;
        WhenValueDialogOpen([this, &seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit Data Memory Location 0x020"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("00"));
            QCOMPARE(dialog->focusWidget(), dialog->HexEdit());
            QCOMPARE(dialog->HexEdit()->selectedText(), QStringLiteral("00"));
            QVERIFY(!window_->TimerMain()->isActive());
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("5a"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("90"));
            QCOMPARE(dialog->BinaryEdit()->text(), QStringLiteral("01011010"));
            seen = true;
            QTest::keyClick(dialog->HexEdit(), Qt::Key_Return);
        });
        ClickCell(grid, kFreeRegister, true);
        QVERIFY(seen);
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("5A"));
        QVERIFY(window_->TimerMain()->isActive());
        // The poll reads the byte back from the simulated target.
        session_->Hw().Data().Set(kFreeRegister, 0);
        Tick();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("5A"));
        QCOMPARE(data->StatusPanel()->text(), QStringLiteral("Adr:0x020 - Data: 0x5A = 90d = 01011010b = \"Z\""));

        // "1G" is no byte: "?" in the other edits, and OK reports it and changes nothing.
        seen = false;
        WhenValueDialogOpen([&seen](TWinValueEdit* dialog) {
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("1G"));
            QCOMPARE(dialog->DecimalEdit()->text(), QStringLiteral("?"));
            QCOMPARE(dialog->BinaryEdit()->text(), QStringLiteral("?"));
            seen = true;
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Item("MenuEditDataByte")->trigger();
        QVERIFY(seen);
        QCOMPARE(ui_->MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid data!"});
        Tick();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("5A"));

        // Enter on the grid edits too; Space accepts, even with the focus on Cancel.
        // (The offscreen platform leaves the closed dialog active: the main window takes it back.)
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
        data->Zobrazit();
        QCOMPARE(QApplication::focusWidget(), grid);
        seen = false;
        WhenValueDialogOpen([&seen](TWinValueEdit* dialog) {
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
        Tick();
        QCOMPARE(Cell(grid, kFreeRegister), QStringLiteral("03"));
        QCOMPARE(ui_->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }

    void EepromWindowOnTheExample()
    {
        MakeExample([](std::string& project) { ReplaceKey(project, "EeprState", "1"); });
        Start("Example");
        auto* eeprom = Window<TMDIEeprom>();
        QVERIFY(eeprom->isVisible());
        QCOMPARE(eeprom->windowTitle(), QStringLiteral("EEPROM"));
        QVERIFY(Item("MenuViewEeprom")->isEnabled());
        QVERIFY(Item("MenuEditEeprom")->isEnabled());

        // 64 bytes: four rows, 00x to 03x, showing the pattern the download put into the target.
        QTableWidget* grid = eeprom->Grid();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->verticalHeaderItem(3)->text(), QStringLiteral("03x"));
        QCOMPARE(grid->verticalHeader()->width(), 25);
        Tick();
        QCOMPARE(Cell(grid, 0), QStringLiteral("81"));
        QCOMPARE(Cell(grid, 3), QStringLiteral("18"));
        QCOMPARE(Cell(grid, 8), QStringLiteral("FF"));

        // Edit -> EEPROM memory edits the selected byte; it goes to EEPROM address 0x300 + 0x3F.
        ClickCell(grid, 0x3F);
        QCOMPARE(eeprom->StatusPanel()->text(), QStringLiteral("Adr:0x03F - Data: 0xFF = 255d = 11111111b = \"")
                                                    + QChar(0x02D9) + QStringLiteral("\""));
        bool seen = false;
        WhenValueDialogOpen([&seen](TWinValueEdit* dialog) {
            QCOMPARE(dialog->TitleLabel()->text(), QStringLiteral("Edit EEPROM Location 0x03F"));
            QCOMPARE(dialog->HexEdit()->text(), QStringLiteral("FF"));
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("c3"));
            seen = true;
            dialog->accept();
        });
        Item("MenuEditEeprom")->trigger();
        QVERIFY(seen);
        session_->Hw().Data().Set(0x33F, 0);
        Tick();
        QCOMPARE(Cell(grid, 0x3F), QStringLiteral("C3"));
        QCOMPARE(session_->Hw().Data().Get(0x33F), 0xC3);
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }

    void SfrWindowShowsAndEditsRegisters()
    {
        MakeExample();
        Start("Example");
        Item("MenuViewSfr")->trigger();
        auto* sfr = Window<TMDISFR>();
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
        session_->Hw().Data().Set(0x04, 0x0C);
        session_->Hw().Data().Set(0x0C, 0x42);
        sfr->Obnovit();
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("INDF"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("42"));

        // A double click on PORTB edits it on the target.
        const int portB = 8;
        QCOMPARE(list->item(portB, 1)->text(), QStringLiteral("PORTB"));
        bool seen = false;
        WhenValueDialogOpen([&seen](TWinValueEdit* dialog) {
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
        Tick();
        QCOMPARE(list->item(portB, 2)->text(), QStringLiteral("A5"));  // PORTB is all outputs by now
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }

    void ChipWindowShowsPinsAndSignals()
    {
        MakeExample();
        Start("Example");
        Item("MenuViewChip")->trigger();
        auto* chip = Window<TMDIChip>();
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
        MakeExample([](std::string& project) { ReplaceKey(project, "ChipState", "1"); });
        Start("Example", true);
        ui_->ClearRecords();
        auto* chip = Window<TMDIChip>();
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->StatusPanel()->text(), QStringLiteral("-MClr:?  BrwOut:?  RstFlg:?  TrgIn:?"));

        // Without equipment the EEPROM window shows the bytes the program defines.
        window_->ShowEeprom();
        QTableWidget* eeprom = window_->findChild<TMDIEeprom*>()->Grid();
        QCOMPARE(Cell(eeprom, 0), QStringLiteral("81"));
        QCOMPARE(Cell(eeprom, 7), QStringLiteral("81"));
        QCOMPARE(Cell(eeprom, 8), QStringLiteral("FF"));

        // In DEMO the edit changes the image only.
        window_->ShowDataMemory();
        window_->findChild<TMDIDataMem*>()->SelectAddress(kFreeRegister);
        WhenValueDialogOpen([](TWinValueEdit* dialog) {
            QTest::keyClicks(dialog->HexEdit(), QStringLiteral("7"));
            dialog->accept();
        });
        window_->EditDataByte();
        QCOMPARE(session_->Hw().Data().Get(kFreeRegister), 0x07);
        auto* data = window_->findChild<TMDIDataMem*>();
        QCOMPARE(Cell(data->Grid(), kFreeRegister), QStringLiteral("07"));
        // A control character has no glyph: the panel quotes nothing.
        QCOMPARE(data->StatusPanel()->text(), QStringLiteral("Adr:0x020 - Data: 0x07 = 7d = 00000111b = \"\""));
        QVERIFY(ui_->Messages().empty());
    }

    void ChipWithoutEepromKeepsTheEepromWindowClosed()
    {
        // The saved layout shows the EEPROM window; the PIC12C508A has no EEPROM.
        MakeProject("Tiny", kTinySource, [](std::string& project) {
            ReplaceKey(project, "ProcType", "0x00000003");
            ReplaceKey(project, "EeprState", "1");
            ReplaceKey(project, "ChipState", "1");
        });
        Start("Tiny");
        QCOMPARE(session_->Processor().index, kProcessor12C508A);
        QVERIFY(session_->Hw().HardwareEnabled());
        auto* eeprom = Window<TMDIEeprom>();
        QVERIFY(!eeprom->isVisible());
        QCOMPARE(eeprom->State(), -1);
        QVERIFY(!Item("MenuViewEeprom")->isEnabled());
        QVERIFY(!Item("MenuEditEeprom")->isEnabled());

        // Nothing shows it: the View command, the key, the edit command, Arrange.
        window_->ShowEeprom();
        QTest::keyClick(window_->ProgMem()->List(), Qt::Key_4);
        window_->EditEeprom();
        window_->Arrange();
        QVERIFY(!eeprom->isVisible());
        QCOMPARE(eeprom->State(), -1);
        QVERIFY(ui_->Messages().empty());
        QCOMPARE(window_->CollectLayout()[LayoutWindow::Eepr].State, -1);

        // The chip window draws the 8-pin package; GP0 is an output driven high once the program ran from
        // the reset vector at the top of program memory through its first three instructions.
        auto* chip = Window<TMDIChip>();
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->windowTitle(), QStringLiteral("Chip: PIC12C508A"));
        const ChipPackage& package = chip->Picture()->Package();
        QCOMPARE(package.pins.size(), std::size_t(8));
        QCOMPARE(package.pins[6].label, std::string("GP0"));
        Step(4);
        QCOMPARE(chip->Picture()->States()[6].level, PinLevel::High);
        QVERIFY(chip->Picture()->States()[6].output);
        QVERIFY(!chip->Picture()->States()[5].output);  // GP1 an input
        QCOMPARE(ui_->UnscriptedCalls(), 0);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::DataWindowsTest)
#include "DataWindowsTest.moc"
