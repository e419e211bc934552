// The build results and trace memory windows in the running program: the example project built by the
// program's own build (the assembler front end over gpasm), its files on the pages, an assembly error
// bringing the errors page to the front, the page keys; the trace of the simulated VX Beta after a few
// steps, read when the window is shown, on R and on a step from the window, and not on the poll.

#include "core/hw/HwCtrl.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIBuildRes.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMDITraceMem.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

#include <filesystem>
#include <string>

namespace zepa::gui {

using namespace test;

namespace {

// A file's text as a page shows it.
QString Shown(const std::string& bytes)
{
    QString text = QString::fromLatin1(bytes.c_str());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

using Page = BuildResultsPage;

// Addresses and source of the example's first steps as the trace shows them: the instructions that ran,
// the jump from the reset vector to start included.
struct TracedStep {
    int address;
    const char* source;
};
const TracedStep kFirstSteps[] = {
    {0x000, "goto    start"},
    {0x005, "clrf    PORTB"},
    {0x006, "bsf     STATUS, RP0"},
    {0x007, "clrf    TRISB"},
};

}  // namespace

class BuildResultsTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;

    // The example project started; its load ran the program's build, which wrote the listing.
    bool Start() { return rig_.StartExample() && std::filesystem::exists(rig_.work + "Example.LST"); }

    TMDIBuildRes* Results() const
    {
        return static_cast<TMDIBuildRes*>(rig_.window->FindDebugWindow(LayoutWindow::Bldr));
    }
    TMDITraceMem* Trace() const { return static_cast<TMDITraceMem*>(rig_.window->FindDebugWindow(LayoutWindow::Trac)); }
    QMdiSubWindow* ActiveWindow() const { return rig_.window->MdiArea()->activeSubWindow(); }

    // A key typed where the focus is, and the refresh a command ends with.
    void Type(QWidget* where, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(where, key, modifiers);
    }
    int CaretRow(Page page) const { return Results()->PageView(page)->textCursor().blockNumber() + 1; }
    int CaretColumn(Page page) const { return Results()->PageView(page)->textCursor().positionInBlock(); }

    QString TraceLine(int number) const { return Trace()->List()->DisplayText(number - 1); }
    // The executed address and source text at the end of a trace line.
    void ExpectTraced(int number, const TracedStep& step)
    {
        const QString line = TraceLine(number);
        const QString address = QString::number(step.address, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        QVERIFY2(line.mid(31, 5) == address + QLatin1Char(' '), qPrintable(line));
        QVERIFY2(line.mid(36).contains(QString::fromLatin1(step.source)), qPrintable(line));
    }

private slots:
    // The example project without its debug file: loading it runs the program's build.
    void init()
    {
        QVERIFY(rig_.Init("zepa-buildres"));
        QVERIFY(rig_.MakeAppDir());
        QVERIFY(rig_.MakeExample(nullptr, /*assemble*/ false));
    }

    void cleanup() { rig_.Cleanup(); }

    void PagesShowTheBuildsFiles()
    {
        QVERIFY(Start());
        TMDIBuildRes* results = Results();
        QVERIFY(results);
        QCOMPARE(results->windowTitle(), QStringLiteral("Build Results"));
        QTabWidget* tabs = results->Pages();
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Listing"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&Errors"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("&Crossreference"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Local &Variables"));

        // View -> Listing: the listing the build wrote, read-only, caret at the start.
        std::filesystem::remove(rig_.work + "Example.XRF");
        rig_.Item("MenuViewListing")->trigger();
        QVERIFY(results->isVisible());
        QCOMPARE(results->CurrentPage(), Page::Listing);
        QPlainTextEdit* listing = results->PageView(Page::Listing);
        QCOMPARE(results->PageText(Page::Listing), Shown(ReadFile(rig_.work + "Example.LST")));
        QVERIFY(results->PageText(Page::Listing).contains(QStringLiteral("goto    start")));
        QVERIFY(listing->isReadOnly());
        QCOMPARE(listing->textCursor().position(), 0);
        QCOMPARE(QApplication::focusWidget(), listing);
        QCOMPARE(listing->palette().color(QPalette::Base), QColor(0xD0, 0xE0, 0xE0));  // 0xE0E0D0 as BGR
        QCOMPARE(results->PageView(Page::Errors)->palette().color(QPalette::Base), QColor(0xE0, 0xD0, 0xE0));
        QCOMPARE(results->PageView(Page::Crossreference)->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xD0));
        QCOMPARE(results->PageView(Page::LocalVariables)->palette().color(QPalette::Base), QColor(0xC0, 0xD0, 0xF0));

        // A clean assembly leaves an empty error file; the cross-reference was taken away above.
        QCOMPARE(results->PageText(Page::Errors), QStringLiteral("No errors."));
        QCOMPARE(results->PageText(Page::Crossreference), QStringLiteral("Crossreference file (*.XRF) not found."));
        // The example has no local variables, so the debug-file reader wrote no listing of them.
        QVERIFY(!std::filesystem::exists(rig_.work + "Example.SYL"));
        QCOMPARE(results->PageText(Page::LocalVariables),
                 QStringLiteral("Local symbol file (*.SYL) not found.\nLocal variables are probably not defined in "
                                "this project."));
        WriteFile(rig_.work + "Example.SYL", "LOCAL VARIABLE LISTING\r\n======================\r\n");
        rig_.Item("MenuViewLocals")->trigger();
        QCOMPARE(results->CurrentPage(), Page::LocalVariables);
        QCOMPARE(results->PageText(Page::LocalVariables), QStringLiteral("LOCAL VARIABLE LISTING\n======================\n"));

        // View -> Build Results keeps the page; Alt+C from the main window's table picks one.
        rig_.Item("MenuViewCrossreference")->trigger();
        QCOMPARE(results->CurrentPage(), Page::Crossreference);
        rig_.Item("MenuViewBuildResults")->trigger();
        QCOMPARE(results->CurrentPage(), Page::Crossreference);
        Type(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(results->CurrentPage(), Page::Listing);
        QCOMPARE(ActiveWindow(), results);
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }

    void PageKeys()
    {
        QVERIFY(Start());
        rig_.Item("MenuViewListing")->trigger();
        TMDIBuildRes* results = Results();
        QPlainTextEdit* listing = results->PageView(Page::Listing);
        QVERIFY(listing->blockCount() > 12);

        // Digits and letters are also main window shortcuts (View by number, Console, Toggle Trace):
        // here they turn the pages and leave the other windows alone.
        Type(listing, Qt::Key_Right);
        Type(listing, Qt::Key_Right);
        Type(listing, Qt::Key_1);
        QCOMPARE(results->CurrentPage(), Page::Listing);
        QCOMPARE(CaretRow(Page::Listing), 10);
        QCOMPARE(CaretColumn(Page::Listing), 2);  // the caret keeps its column
        QCOMPARE(ActiveWindow(), results);

        struct Row {
            Qt::Key key;
            Page page;
            int row;
        };
        const Row rows[] = {
            {Qt::Key_3, Page::Crossreference, 1}, {Qt::Key_L, Page::Listing, 10},
            {Qt::Key_4, Page::LocalVariables, 1}, {Qt::Key_C, Page::Crossreference, 1},
            {Qt::Key_V, Page::LocalVariables, 1}, {Qt::Key_2, Page::Errors, 1},  // "No errors." has one row
            {Qt::Key_E, Page::Errors, 1},
        };
        for (const Row& row : rows) {
            Type(QApplication::focusWidget(), row.key);
            QCOMPARE(results->CurrentPage(), row.page);
            QCOMPARE(QApplication::focusWidget(), results->PageView(row.page));
            QCOMPARE(CaretRow(row.page), row.row);
        }
        for (const std::string& line : rig_.session->Console().Lines())
            QVERIFY2(line.find("Toggling") == std::string::npos, line.c_str());  // L is no trace toggle here

        // Alt+E and Alt+V stay with the Edit and View menus: the underlined letters of the tabs take no key.
        for (Qt::Key key : {Qt::Key_V, Qt::Key_E, Qt::Key_V, Qt::Key_E}) {
            Type(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(results->CurrentPage(), Page::Errors);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }

        // Alt+Right and Alt+Left turn the pages, round from the last to the first.
        Type(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(results->CurrentPage(), Page::Crossreference);
        Type(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        Type(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(results->CurrentPage(), Page::Listing);
        Type(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(results->CurrentPage(), Page::LocalVariables);

        // Esc hides, the saved layout keeps it hidden; U shows it again on the same page.
        Type(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!results->isVisible());
        QCOMPARE(results->State(), -1);
        rig_.Item("MenuViewBuildResults")->trigger();
        QVERIFY(results->isVisible());
        QCOMPARE(results->CurrentPage(), Page::LocalVariables);
        Type(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!results->isVisible());
    }

    void AssemblyErrorBringsTheErrorsPage()
    {
        QVERIFY(Start());
        std::string source = ReadFile(rig_.work + "Example.ASM");
        source.replace(source.find("clrf    PORTB"), 13, "clrf    NOWHERE");
        WriteFile(rig_.work + "Example.ASM", source);
        rig_.window->Console()->Schovat();

        rig_.Press(Qt::Key_F10);
        const auto errors = rig_.ui->MessageTexts(MsgKind::Error);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY(errors[0].rfind("ERRORS FOUND DURING ASSEMBLY!", 0) == 0);
        TMDIBuildRes* results = Results();
        QVERIFY(results->isVisible());
        QCOMPARE(results->CurrentPage(), Page::Errors);
        const QString shown = results->PageText(Page::Errors);
        QCOMPARE(shown, Shown(ReadFile(rig_.work + "Example.ERR")));
        QVERIFY2(shown.startsWith(QStringLiteral("Error["), Qt::CaseInsensitive), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("NOWHERE")), qPrintable(shown));
        QCOMPARE(QApplication::focusWidget(), results->PageView(Page::Errors));

        // The error fixed, the next build refills the open window: no errors any more.
        source.replace(source.find("clrf    NOWHERE"), 15, "clrf    PORTB");
        WriteFile(rig_.work + "Example.ASM", source);
        rig_.Press(Qt::Key_F10);
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        QCOMPARE(results->PageText(Page::Errors), QStringLiteral("No errors."));
    }

    void TraceOfTheSimulatedVxBeta()
    {
        QVERIFY(Start());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        for (int i = 0; i < 4; ++i)
            rig_.Press(Qt::Key_F7);

        rig_.Press(Qt::Key_K);  // View -> Trace Memory
        TMDITraceMem* trace = Trace();
        QVERIFY(trace->isVisible());
        QCOMPARE(ActiveWindow(), trace);
        QCOMPARE(trace->Header()->DisplayText(0).left(36),
                 QStringLiteral("Line    Cycle      I  O  B T C PC   "));
        QCOMPARE(trace->List()->LineCount(), 256);
        QCOMPARE(trace->List()->CurrentRow(), 255);
        QCOMPARE(TraceLine(1).left(6), QStringLiteral("0001: "));
        QCOMPARE(TraceLine(256).left(6), QStringLiteral("0256: "));
        for (int i = 0; i < 4; ++i) {
            ExpectTraced(253 + i, kFirstSteps[i]);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(rig_.session->Hw().TraceCaptureOn());

        // A step elsewhere is not read by the poll: the trace shows it after R.
        rig_.window->ProgMem()->Zobrazit();
        rig_.Press(Qt::Key_F7);  // 0x008 movlw
        ExpectTraced(256, kFirstSteps[3]);
        rig_.Item("MenuViewTrace")->trigger();
        ExpectTraced(256, {0x008, "movlw   b'10000111'"});
        rig_.Press(Qt::Key_F7);  // 0x009 movwf, still in the program memory window
        rig_.window->GetAndUpdateAll();
        ExpectTraced(256, {0x008, "movlw   b'10000111'"});
        Type(trace->List(), Qt::Key_R);
        ExpectTraced(256, {0x009, "movwf   OPTION_REG"});

        // Enter and the Step button step through the main window and show the new record.
        Type(trace->List(), Qt::Key_Return);
        ExpectTraced(256, {0x00A, "bcf     STATUS, RP0"});
        rig_.window->GetAndUpdateAll();
        QCOMPARE(rig_.window->StatusPanel(1)->text(), QStringLiteral("PC: 0x00B"));
        trace->StepButton()->click();
        ExpectTraced(256, {0x00B, "clrf    counter"});
        ExpectTraced(255, {0x00A, "bcf     STATUS, RP0"});
        QCOMPARE(trace->List()->CurrentRow(), 255);

        // Space hides the trace window instead of halting.
        Type(trace->List(), Qt::Key_Space);
        QVERIFY(!trace->isVisible());
        QCOMPARE(rig_.ui->UnscriptedCalls(), 0);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::BuildResultsTest)
#include "BuildResultsTest.moc"
