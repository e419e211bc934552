// Options -> Global and Options -> Display on the example project, assembled with gpasm at test time and
// debugged on the simulated VX Beta: what the dialogs show, what OK writes to the application
// directory's files (a temporary copy), when the equipment is brought up again, and how fonts and
// colours reach the source code, program memory and console windows.

#include "core/hw/HwCtrl.h"
#include "core/session/SessionEquipment.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TWinOptDisplay.h"
#include "gui/TWinOptGlob.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

// The exact text shown when a typed port base is refused; it is compared whole, so the "\r" line
// break must match too. For example, 37A is refused because 0x37A is 890, which is not a multiple
// of 4, and FFFF is refused because it is above FFFC.
constexpr const char* kBaseError =
    "ERROR: Invalid input!\rAllowed range: 100h ... FFFCh (number must be dividable by 4)";
// The exact text shown for a serial number outside 0000 ... 9999; a typed 10000 produces it.
constexpr const char* kSerialError = "ERROR: Invalid input!\rAllowed range: 0000 ... 9999\r(Use last 4 digits only).";

// The file's text with its line ends as "\n", whichever it was written with.
std::string ReadLines(const std::string& path)
{
    std::string text = ReadFile(path);
    // Dropping every '\r' turns CRLF line ends into "\n", so the searches below can use
    // "\n"-delimited patterns like "\nEqpPrim=6\n" whatever line ends the file was written with.
    std::erase(text, '\r');
    return text;
}

// The palette's Base role is the background of list and edit widgets; the window checks below
// compare it with the configured background colours.
QColor Base(const QWidget* widget) { return widget->palette().color(QPalette::Base); }
// The Text role is the foreground colour that list and edit widgets draw their text with.
QColor TextColor(const QWidget* widget) { return widget->palette().color(QPalette::Text); }

}  // namespace

// Each test slot gets a fresh temporary application directory and example from init(), and
// cleanup() removes them. A test must call Start() before it opens any dialog.
class GlobalOptionsTest : public QObject {
    Q_OBJECT

private:
    // The rig owns the session, main window, UI message log and the temporary application
    // directory for the test that is running.
    ZepaRig rig_;
    // A raw byte snapshot of ZEPA.INI taken by Start(). Tests compare it with ReadFile, not
    // ReadLines, so a Cancel or an unchanged OK must leave even the line ends untouched.
    std::string iniAtStart_;

    // zepa on the example, debugging on the simulated VX Beta (LPT2 in the shipped settings).
    void Start()
    {
        // This brings up zepa on the example. The next checks pin the preconditions the tests rely
        // on: the project uses VX Beta and the hardware is enabled.
        QVERIFY(rig_.Start());
        QCOMPARE(rig_.session->Project().Equipment, EquipmentKind::VxBeta);
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        iniAtStart_ = ReadFile(Ini());
    }

    // rig_.app is joined to the name without a separator, so it has to end with one.
    std::string Ini() const { return rig_.app + "ZEPA.INI"; }
    static void Click(QWidget* dialog, const char* name)
    {
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        button->click();
    }

    // Console lines from `first` on.
    std::vector<std::string> ConsoleFrom(std::size_t first) const
    {
        // Returns the console lines added since a count taken earlier; `first` must not be larger
        // than the current number of lines.
        const auto& lines = rig_.session->Console().Lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
    }
    static bool Contains(const std::vector<std::string>& lines, const std::string& line)
    {
        // Only an exact whole-line match counts; a line that merely contains the text does not.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Opens Options -> Global and lets `act` work the dialog; returns the console lines it added.
    std::vector<std::string> RunGlobal(const std::function<void(TWinOptGlob*)>& act)
    {
        // The count is taken before the dialog opens, so only the lines written by OK or Cancel
        // are returned.
        const std::size_t before = rig_.session->Console().Lines().size();
        bool shown = false;
        // The handler has to be registered before the menu item is triggered. The dialog is modal,
        // so the handler runs while trigger() is blocked inside it.
        WhenModalAppears<TWinOptGlob>([&shown, act](TWinOptGlob* dialog) {
            shown = true;
            act(dialog);
        });
        // This returns only after the dialog has closed.
        rig_.Item("MenuOptionsGlobal")->trigger();
        // QVERIFY returns from the function it is in, which is not allowed in a function that
        // returns a vector. The immediately invoked lambda reports the failure and still returns
        // the console lines.
        [&] { QVERIFY(shown); }();
        return ConsoleFrom(before);
    }

private slots:
    void init()
    {
        // Each test gets its own application directory and its own assembled example, so nothing
        // written by one test reaches the next.
        QVERIFY(rig_.Init("zepa-globopt"));
        QVERIFY(rig_.MakeAppDir());
        QVERIFY(rig_.MakeExample());
    }

    void cleanup() { rig_.Cleanup(); }

    void DialogShowsTheSettingsAndThePortsBases()
    {
        Start();
        RunGlobal([](TWinOptGlob* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Options -> Global"));
            // The dialog has five tabs; the test checks the first, the middle and the last tab's
            // labels.
            QCOMPARE(dialog->Pages()->count(), 5);
            QCOMPARE(dialog->Pages()->tabText(0), QStringLiteral("VX &Alpha"));
            QCOMPARE(dialog->Pages()->tabText(2), QStringLiteral("VX&USB + VX Beta"));
            QCOMPARE(dialog->Pages()->tabText(4), QStringLiteral("O&ther Options"));

            // The shipped settings: VX Alpha on LPT1 and VX Beta on LPT2 of the simulated machine,
            // whose ports are LPT1 0x378, LPT2 0x278 and LPT3 0x268.
            QListWidget* alpha = dialog->PortList(EquipmentPage::Alpha);
            QLineEdit* alphaBase = dialog->BaseEdit(EquipmentPage::Alpha);
            // The six rows are the demo entry, LPT1 to LPT4 and LPTx, so row 1 is LPT1 at 0378 and
            // Beta's row 2 is LPT2 at 0278.
            QCOMPARE(alpha->count(), 6);
            QCOMPARE(alpha->item(0)->text(), QStringLiteral("DEMO Mode (no hardware access)"));
            QCOMPARE(alpha->currentRow(), 1);
            QCOMPARE(alphaBase->text(), QStringLiteral("0378"));
            QVERIFY(alphaBase->isReadOnly());
            QCOMPARE(dialog->PortList(EquipmentPage::Beta)->currentRow(), 2);
            QCOMPARE(dialog->BaseEdit(EquipmentPage::Beta)->text(), QStringLiteral("0278"));

            // The simulated machine has only three ports, so LPT4 has no base address and shows
            // the no-access text, the same as demo mode.
            alpha->setCurrentRow(4);  // no LPT4 here
            QCOMPARE(alphaBase->text(), QStringLiteral("0000 - NO HARDWARE ACCESS!"));
            alpha->setCurrentRow(0);
            QCOMPARE(alphaBase->text(), QStringLiteral("0000 - NO HARDWARE ACCESS!"));
            alpha->setCurrentRow(5);  // LPTx: the base is typed in
            QCOMPARE(alphaBase->text(), QStringLiteral("0278"));
            QVERIFY(!alphaBase->isReadOnly());

            QCOMPARE(dialog->ConnectorList(EquipmentPage::Alpha)->currentItem()->text(),
                     QStringLiteral("Standard: TriggerIn & TriggerOut Available"));
            QCOMPARE(dialog->ConnectorList(EquipmentPage::VxUsb)->item(1)->text(),
                     QStringLiteral("TeachPad84 or DevPad84 Connected"));
            QCOMPARE(dialog->SerialEdit()->text(), QStringLiteral("0000"));
            QVERIFY(!dialog->EditorBox()->isChecked());  // the shipped file has no editor choice: 0
            QCOMPARE(dialog->EquipmentList()->currentRow(), 0);
            QCOMPARE(dialog->EquipmentList()->item(3)->text(), QStringLiteral("XICD-TK @ TORNIK"));
            QVERIFY(dialog->OpenLastProjectBox()->isChecked());
            // The option is shown as ticked but cannot be changed here.
            QVERIFY(!dialog->OpenLastProjectBox()->isEnabled());
            // The test cancels so that nothing is written.
            dialog->CancelButton()->click();
        });
    }

    void EditorAndNewProjectEquipmentAreWrittenAndTheRestOfTheFileStays()
    {
        Start();
        // Our own section with its comment: "; The simulated equipment ..." up to its last key.
        const std::size_t from = ReadLines(Ini()).find("; The simulated equipment");
        const std::string start = ReadLines(Ini());
        const std::size_t to = start.find("Tornik=1\n", from);
        QVERIFY(from != std::string::npos && to != std::string::npos);
        // 9 is the length of "Tornik=1\n", so the cut-out section includes the line end of its
        // last key.
        const std::string simulation = start.substr(from, to + 9 - from);

        const auto lines = RunGlobal([](TWinOptGlob* dialog) {
            dialog->EditorBox()->setChecked(true);
            // Row 4 is stored as EqpPrim 6, so list rows do not map one to one onto the stored
            // values.
            dialog->EquipmentList()->setCurrentRow(4);  // VXUSB
            dialog->OkButton()->click();
        });
        // Only the changed keys are listed, in this order. There is no re-initialisation, because
        // neither change touches the equipment in use.
        QCOMPARE(lines, (std::vector<std::string>{"Options -> Global: changing options:", "EqpPrim", "SrcEdType"}));
        QCOMPARE(rig_.session->Options().EqpPrim, uint8_t(6));
        QCOMPARE(rig_.session->Options().SrcEdType, 1);

        const std::string ini = ReadLines(Ini());
        QVERIFY(ini.find("\nEqpPrim=6\n") != std::string::npos);
        QVERIFY(ini.find("\nSrcEdType=1\n") != std::string::npos);
        // An unchanged key is still present with its value after the rewrite.
        QVERIFY(ini.find("\nBetaModeLPT=0x00000002\n") != std::string::npos);
        // Our own section, with its comment, is kept as it was and nothing is added to it.
        const std::size_t kept = ini.find(simulation);
        QVERIFY(kept != std::string::npos);
        const std::string after = ini.substr(kept + simulation.size());
        // Whatever follows starts a new section, or the comment that introduces one.
        const std::size_t next = after.find_first_not_of("\n");
        QVERIFY(next == std::string::npos || after[next] == '[' || after[next] == ';');
        // OK raised no message box.
        QVERIFY(rig_.ui->Messages().empty());
    }

    void CancelWritesNothing()
    {
        Start();
        // GlobalOptions is compared as a whole with operator==, so any field a Cancel changed
        // would fail the check.
        const GlobalOptions before = rig_.session->Options();
        const auto lines = RunGlobal([](TWinOptGlob* dialog) {
            dialog->EditorBox()->setChecked(true);
            dialog->PortList(EquipmentPage::Beta)->setCurrentRow(3);
            dialog->CancelButton()->click();
        });
        // This message is spelled without the spaces around "->" that OK's message has.
        QCOMPARE(lines, (std::vector<std::string>{"Options->Global: unchanged"}));
        QCOMPARE(rig_.session->Options(), before);
        QCOMPARE(ReadFile(Ini()), iniAtStart_);

        // Esc is Cancel too, and a new opening starts from the stored settings again.
        const auto escaped = RunGlobal([](TWinOptGlob* dialog) {
            // A new opening shows the stored settings, not the edits made before the Cancel.
            QVERIFY(!dialog->EditorBox()->isChecked());
            QCOMPARE(dialog->PortList(EquipmentPage::Beta)->currentRow(), 2);
            dialog->EquipmentList()->setCurrentRow(2);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(escaped, (std::vector<std::string>{"Options->Global: unchanged"}));
        QCOMPARE(ReadFile(Ini()), iniAtStart_);
    }

    void OkWithoutAChangeChangesNothing()
    {
        Start();
        const auto lines = RunGlobal([](TWinOptGlob* dialog) {
            // Chosen and chosen back: no change.
            dialog->PortList(EquipmentPage::Alpha)->setCurrentRow(3);
            dialog->PortList(EquipmentPage::Alpha)->setCurrentRow(1);
            dialog->OkButton()->click();
        });
        QCOMPARE(lines,
                 (std::vector<std::string>{"Options -> Global: changing options:", "Nothing to change."}));
        QCOMPARE(ReadFile(Ini()), iniAtStart_);
    }

    void ChangedPortOfTheEquipmentInUseReinitialisesIt()
    {
        Start();
        const auto lines = RunGlobal([this](TWinOptGlob* dialog) {
            dialog->Pages()->setCurrentIndex(1);
            QListWidget* ports = dialog->PortList(EquipmentPage::Beta);
            QLineEdit* base = dialog->BaseEdit(EquipmentPage::Beta);
            ports->setCurrentRow(5);  // LPTx, at the address of the simulated box's LPT2
            QCOMPARE(base->text(), QStringLiteral("0278"));

            // A refused base is reported and replaced by the stored one when the edit is left...
            base->setText(QStringLiteral("37A"));
            // Emitting editingFinished runs the same check that leaving the field would, without
            // moving the focus.
            emit base->editingFinished();
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error), (std::vector<std::string>{kBaseError}));
            QCOMPARE(base->text(), QStringLiteral("0278"));
            // ... and keeps the dialog open when it is still in the edit at OK.
            base->setText(QStringLiteral("FFFF"));
            // setText clears the modified flag, so it is set by hand to make the edit look typed
            // in when OK is pressed.
            base->setModified(true);
            dialog->OkButton()->click();
            // FFFF is above FFFC, so a second error is reported and the dialog stays open with the
            // stored base put back.
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).size(), std::size_t(2));
            QVERIFY(dialog->isVisible());
            QCOMPARE(base->text(), QStringLiteral("0278"));

            // A serial number out of range, the same.
            dialog->SerialEdit()->setText(QStringLiteral("10000"));
            emit dialog->SerialEdit()->editingFinished();
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).back(), std::string(kSerialError));
            QCOMPARE(dialog->SerialEdit()->text(), QStringLiteral("0000"));
            // OK now succeeds because every field holds an accepted value.
            dialog->ConnectorList(EquipmentPage::Beta)->setCurrentRow(1);  // the training board
            dialog->OkButton()->click();
        });
        // After closing, the dialog still exists as a hidden child of the window, so findChild
        // finds it.
        QVERIFY(!rig_.window->findChild<TWinOptGlob*>()->isVisible());

        QCOMPARE(lines.at(0), std::string("Options -> Global: changing options:"));
        // The changed keys come first and in this order. Because VX Beta is the equipment in use,
        // the initialisation output follows them.
        QCOMPARE(lines.at(1), std::string("BetaModeLPT"));
        QCOMPARE(lines.at(2), std::string("BetaPrgKitUse"));
        QVERIFY(Contains(lines, "System initialization."));
        QVERIFY(Contains(lines, "Port selection     : LPTx, LPT base address: 0x0278"));
        QVERIFY(Contains(lines, "LPT Access: OK"));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        // 5 is the LPTx row chosen above.
        QCOMPARE(rig_.session->Hw().PortSelection(), 5);
        QVERIFY(rig_.session->Equipment().SimulatedPorts().Beta().Kit().InUse());
        // Port choices are stored as 8-digit hex values with a 0x prefix.
        QVERIFY(ReadLines(Ini()).find("\nBetaModeLPT=0x00000005\n") != std::string::npos);
    }

    void AChangeForOtherEquipmentDoesNotReinitialise()
    {
        Start();
        const auto lines = RunGlobal([](TWinOptGlob* dialog) {
            QListWidget* alpha = dialog->PortList(EquipmentPage::Alpha);
            alpha->setCurrentRow(3);
            // Row 3 is LPT3 at 0268 on the simulated machine.
            QCOMPARE(dialog->BaseEdit(EquipmentPage::Alpha)->text(), QStringLiteral("0268"));
            dialog->ConnectorList(EquipmentPage::VxUsb)->setCurrentRow(1);
            dialog->OkButton()->click();
        });
        // Exactly three lines are written and no "System initialization.", because Alpha and VXUSB
        // are not the equipment in use.
        QCOMPARE(lines, (std::vector<std::string>{"Options -> Global: changing options:", "AlphaModeLPT", "VxUsb"}));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        // The Beta kit stays unused, which shows the running equipment was not touched.
        QVERIFY(!rig_.session->Equipment().SimulatedPorts().Beta().Kit().InUse());
        const std::string ini = ReadLines(Ini());
        QVERIFY(ini.find("\nAlphaModeLPT=0x00000003\n") != std::string::npos);
        QVERIFY(ini.find("\nVxUsbPrgKitUse=0x00000001\n") != std::string::npos);
    }

    void DisplayFontAndColoursReachTheWindowsAndAreStored()
    {
        Start();
        // A family the system has under its own name (not an alias such as "monospace").
        const QString family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        // 13 pt bold is unlikely to be anyone's default, so reading it back proves the choice was
        // applied.
        const QFont chosen(family, 13, QFont::Bold);
        // The file stores this colour as 0x00332211, with red in the low byte. Likewise, the
        // yellow 0xFFFF00 below is stored as 0x0000FFFF.
        const QColor programBackground(0x11, 0x22, 0x33);
        const QColor consoleText(0xFF, 0xFF, 0x00);
        bool shown = false;
        // This is registered before the Display menu item is triggered at the bottom, because the
        // dialog is modal.
        WhenModalAppears<TWinOptDisplay>([&](TWinOptDisplay* dialog) {
            shown = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Options -> Display"));
            QCOMPARE(dialog->Sample(DisplayWindow::SourceCode)->text(), QStringLiteral("FixedSys, 9 pt"));
            QCOMPARE(dialog->Sample(DisplayWindow::Console)->text(), QStringLiteral("Courier New, 8 pt"));
            // C0DCC0 is the default program memory background that Default restores further down.
            QCOMPARE(dialog->Sample(DisplayWindow::ProgramMemory)->palette().color(QPalette::Window),
                     QColor(0xC0, 0xDC, 0xC0));
            // Only the console has a text colour button here; the source code and program memory
            // windows keep their text colour.
            QVERIFY(!dialog->ColorButton(DisplayWindow::SourceCode)->isEnabled());
            QVERIFY(!dialog->ColorButton(DisplayWindow::ProgramMemory)->isEnabled());
            QVERIFY(dialog->ColorButton(DisplayWindow::Console)->isEnabled());

            // QFontDialog is modal too, so its handler is set up before the Font button opens it.
            WhenModalAppears<QFontDialog>([&](QFontDialog* fonts) {
                fonts->setCurrentFont(chosen);
                fonts->accept();
            });
            dialog->FontButton(DisplayWindow::SourceCode)->click();
            QCOMPARE(dialog->Sample(DisplayWindow::SourceCode)->text(),
                     QStringLiteral("%1, 13 pt").arg(chosen.family()));

            // A colour chosen and put back to the default, then chosen again.
            const auto pick = [](const QColor& color) {
                WhenModalAppears<QColorDialog>([color](QColorDialog* colors) {
                    colors->setCurrentColor(color);
                    colors->accept();
                });
            };
            pick(QColor(0xAB, 0xCD, 0xEF));
            dialog->BgColorButton(DisplayWindow::ProgramMemory)->click();
            QCOMPARE(dialog->Sample(DisplayWindow::ProgramMemory)->palette().color(QPalette::Window),
                     QColor(0xAB, 0xCD, 0xEF));
            dialog->DefaultButton(DisplayWindow::ProgramMemory)->click();
            QCOMPARE(dialog->Sample(DisplayWindow::ProgramMemory)->palette().color(QPalette::Window),
                     QColor(0xC0, 0xDC, 0xC0));
            pick(programBackground);
            dialog->BgColorButton(DisplayWindow::ProgramMemory)->click();
            pick(consoleText);
            dialog->ColorButton(DisplayWindow::Console)->click();
            QCOMPARE(dialog->Sample(DisplayWindow::Console)->palette().color(QPalette::WindowText), consoleText);
            // Windows are unchanged until OK.
            QCOMPARE(Base(rig_.window->ProgMem()->List()), QColor(0xC0, 0xDC, 0xC0));
            QTest::keyClick(dialog, Qt::Key_Return);  // Enter is OK
        });
        rig_.Item("MenuOptionsDisplay")->trigger();
        QVERIFY(shown);

        // The same checks run after OK and again after a restart, which proves the settings are
        // read back from the stored file.
        const auto check = [&] {
            const QFont source = rig_.window->SrcCode()->List()->font();
            QCOMPARE(source.family(), chosen.family());
            QCOMPARE(source.pointSize(), 13);
            QVERIFY(source.bold());
            // A6CAF0, the default source code background, is unchanged because only that window's
            // font was chosen.
            QCOMPARE(Base(rig_.window->SrcCode()->List()), QColor(0xA6, 0xCA, 0xF0));
            QCOMPARE(Base(rig_.window->ProgMem()->List()), programBackground);
            QCOMPARE(TextColor(rig_.window->ProgMem()->List()), QColor(Qt::black));
            // qobject_cast returns null unless the console's widget is a QPlainTextEdit, which the
            // next check catches.
            auto* console = qobject_cast<QPlainTextEdit*>(rig_.window->Console()->widget());
            QVERIFY(console);
            QCOMPARE(TextColor(console), consoleText);
            // 004040 is the default console background, kept because only its text colour changed.
            QCOMPARE(Base(console), QColor(0x00, 0x40, 0x40));
        };
        check();
        QVERIFY(rig_.ui->Messages().empty());

        // Kept for the next run, in a file of its own: ZEPA.INI is not touched.
        const std::string stored = ReadFile(rig_.app + "ZEPADISP.INI");
        QVERIFY(stored.find("\r\nSrceFontSize=13\r\n") != std::string::npos);
        // A bold font is stored with style 1.
        QVERIFY(stored.find("\r\nSrceFontStyle=1\r\n") != std::string::npos);
        QVERIFY(stored.find("\r\nProgBgColor=0x00332211\r\n") != std::string::npos);
        QVERIFY(stored.find("\r\nConsColor=0x0000FFFF\r\n") != std::string::npos);
        // The display settings leave ZEPA.INI byte for byte as it was.
        QCOMPARE(ReadFile(Ini()), iniAtStart_);
        rig_.Stop();
        // Start() also takes a new snapshot of ZEPA.INI, which is unchanged.
        Start();
        check();

        // Cancel and Esc change nothing.
        for (bool escape : {false, true}) {
            bool cancelled = false;
            WhenModalAppears<TWinOptDisplay>([&](TWinOptDisplay* dialog) {
                cancelled = true;
                QCOMPARE(dialog->Sample(DisplayWindow::ProgramMemory)->palette().color(QPalette::Window),
                         programBackground);
                // Default changes only the sample; closing without OK must discard it.
                dialog->DefaultButton(DisplayWindow::ProgramMemory)->click();
                if (escape)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    dialog->CancelButton()->click();
            });
            rig_.Item("MenuOptionsDisplay")->trigger();
            QVERIFY(cancelled);
            check();
            // Neither way of closing rewrites the stored file.
            QCOMPARE(ReadFile(rig_.app + "ZEPADISP.INI"), stored);
        }
    }
};

}  // namespace zepa::gui

// QTEST_MAIN supplies main() with a QApplication. Because the Q_OBJECT class is declared in this
// .cpp, its moc output has to be included at the end.
QTEST_MAIN(zepa::gui::GlobalOptionsTest)
#include "GlobalOptionsTest.moc"
