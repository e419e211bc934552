// The small modal dialogs of debugging: the value edit dialog (one byte as hex, decimal and binary)
// and the break window, shown through the Qt Ui port as the break report shows it.

#include "gui/QtUi.h"
#include "gui/TWinShowBreak.h"
#include "gui/TWinValueEdit.h"
#include "support/ZepaRig.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace zepa::gui {

using namespace test;

// Opens TWinValueEdit and TWinShowBreak through their Ask methods and drives each from a
// WhenModalOpen callback, which is registered first and acts on the dialog while it is open. The
// value dialog keeps its three edits for one byte in step and reports -1 for text that is not a
// byte. The break window lights one label per cause bit and answers Halt unless its Continue
// button is clicked. The last slot goes through QtUi and checks that its beforeDialog hook runs
// once before each dialog it shows.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // A value of -1 marks text that the typed edit's base cannot read as a byte from 0 to 255;
    // such a row is still accepted and answers -1.
    void ValueTexts_data()
    {
        QTest::addColumn<int>("edit");  // 0 hex, 1 decimal, 2 binary
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");

        QTest::newRow("hex lower case") << 0 << "ff" << 255;
        QTest::newRow("hex one digit") << 0 << "7" << 7;
        QTest::newRow("hex with a letter beyond F") << 0 << "1G" << -1;
        // Hex "100" is 256, one past the largest byte, so it is refused although every digit is
        // valid.
        QTest::newRow("hex above a byte") << 0 << "100" << -1;
        QTest::newRow("hex empty") << 0 << "" << -1;
        QTest::newRow("decimal largest") << 1 << "255" << 255;
        QTest::newRow("decimal above a byte") << 1 << "256" << -1;
        QTest::newRow("decimal negative") << 1 << "-1" << -1;
        QTest::newRow("decimal with a letter") << 1 << "1a2" << -1;
        QTest::newRow("binary short") << 2 << "101" << 5;
        QTest::newRow("binary eight digits") << 2 << "10000001" << 129;
        // Nine binary digits are refused even though their value is only 1, so the digit count is
        // checked and not just the value.
        QTest::newRow("binary nine digits") << 2 << "000000001" << -1;
        QTest::newRow("binary with a 2") << 2 << "102" << -1;
    }

    void ValueTexts()
    {
        QFETCH(int, edit);
        QFETCH(QString, text);
        QFETCH(int, value);
        TWinValueEdit dialog;
        bool seen = false;
        // The callback is set before Ask, which opens the dialog. Seen is set last, so the QVERIFY
        // after Ask shows that the callback ran to its end.
        WhenModalOpen<QWidget>([&](QWidget* open) {
            QCOMPARE(open, &dialog);
            QLineEdit* edits[] = {dialog.HexEdit(), dialog.DecimalEdit(), dialog.BinaryEdit()};
            QLineEdit* typed = edits[edit];
            // Selecting all and pressing Delete empties the edit first, so keyClicks leaves
            // exactly the row's text; the "hex empty" row ends with nothing typed.
            typed->selectAll();
            QTest::keyClick(typed, Qt::Key_Delete);
            QTest::keyClicks(typed, text);
            // Value() already follows the typed edit before the dialog is accepted.
            QCOMPARE(dialog.Value(), value);
            // The other two edits follow the typed one: the value, or "?".
            for (QLineEdit* other : edits) {
                if (other == typed)
                    continue;
                if (value < 0)
                    QCOMPARE(other->text(), QStringLiteral("?"));
                else
                    QVERIFY(!other->text().contains(QLatin1Char('?')));
            }
            seen = true;
            dialog.accept();
        });
        // The start value 0x12 is replaced by the typed text in every row, so the answer is the
        // row's value, not 0x12.
        const ValueEditAnswer answer = dialog.Ask("Edit Value of W Register", 0x12);
        QVERIFY(seen);
        // accept() is taken even when the value is -1, and the answer then carries -1.
        QVERIFY(answer.accepted);
        QCOMPARE(answer.value, value);
    }

    void ValueDialogShowsTheByteAndAnswers()
    {
        TWinValueEdit dialog;
        WhenModalOpen<QWidget>([&](QWidget*) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Value"));
            QCOMPARE(dialog.TitleLabel()->text(), QStringLiteral("Edit Timer0 Prescaler"));
            // 0xA5 shows as two upper-case hex digits, decimal 165 and all eight binary digits.
            QCOMPARE(dialog.HexEdit()->text(), QStringLiteral("A5"));
            QCOMPARE(dialog.DecimalEdit()->text(), QStringLiteral("165"));
            QCOMPARE(dialog.BinaryEdit()->text(), QStringLiteral("10100101"));
            QCOMPARE(dialog.focusWidget(), dialog.HexEdit());
            // The hex edit opens focused with its text selected, so typing into it replaces the
            // byte instead of appending.
            QCOMPARE(dialog.HexEdit()->selectedText(), QStringLiteral("A5"));
            // The other edits are rewritten from the one typed in.
            dialog.DecimalEdit()->selectAll();
            QTest::keyClicks(dialog.DecimalEdit(), QStringLiteral("10"));
            // Typing decimal 10 rewrites hex zero-padded to "0A" and binary padded to eight
            // digits, "00001010".
            QCOMPARE(dialog.HexEdit()->text(), QStringLiteral("0A"));
            QCOMPARE(dialog.BinaryEdit()->text(), QStringLiteral("00001010"));
            dialog.reject();
        });
        const ValueEditAnswer answer = dialog.Ask("Edit Timer0 Prescaler", 0xA5);
        QVERIFY(!answer.accepted);
    }

    void ValueDialogKeys()
    {
        TWinValueEdit dialog;
        // Space accepts at once, whatever edit has the focus.
        WhenModalOpen<QWidget>([&](QWidget*) {
            // There is no selectAll here: the hex text starts selected, so typing "3c" replaces A5
            // and the answer is 0x3C.
            QTest::keyClicks(dialog.HexEdit(), QStringLiteral("3c"));
            QTest::keyClick(dialog.BinaryEdit(), Qt::Key_Space);
        });
        // One dialog object serves all three Ask calls, and each call starts from the value passed
        // to it.
        ValueEditAnswer answer = dialog.Ask("Edit Value of W Register", 0xA5);
        QVERIFY(answer.accepted);
        QCOMPARE(answer.value, 0x3C);

        // Esc leaves without accepting.
        WhenModalOpen<QWidget>([&](QWidget*) { QTest::keyClick(dialog.HexEdit(), Qt::Key_Escape); });
        answer = dialog.Ask("Edit Value of W Register", 0xA5);
        QVERIFY(!answer.accepted);

        // Enter accepts; the value shown at the start is the answer when nothing was typed.
        WhenModalOpen<QWidget>([&](QWidget*) { QTest::keyClick(dialog.HexEdit(), Qt::Key_Return); });
        // Enter with nothing typed answers the start value 0x07 unchanged.
        answer = dialog.Ask("Edit Value of W Register", 0x07);
        QVERIFY(answer.accepted);
        QCOMPARE(answer.value, 0x07);
    }

    void BreakWindowLightsTheCauses_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<QList<int>>("lit");  // indexes of the lit labels

        // Cause 0 lights only the code label. Otherwise each set bit lights one label: bit 0
        // lights 1, bit 1 lights 2, bit 2 lights 3, bits 3 to 6 light 5 to 8, and bit 7 lights 4.
        // For example, 0x81 sets bits 0 and 7 and lights 1 and 4.
        QTest::newRow("code") << 0x00 << QList<int>{0};
        QTest::newRow("register read and trace") << 0x81 << QList<int>{1, 4};
        QTest::newRow("value and mask") << 0x04 << QList<int>{3};
        QTest::newRow("external, stack, watchdog, Timer0") << 0x78 << QList<int>{5, 6, 7, 8};
        QTest::newRow("register write") << 0x02 << QList<int>{2};
    }

    void BreakWindowLightsTheCauses()
    {
        QFETCH(int, cause);
        QFETCH(QList<int>, lit);
        TWinShowBreak window;
        WhenModalOpen<QWidget>([&](QWidget*) {
            // Every label is checked, the unlit ones too, both by CauseLit and by the two colours
            // in its style sheet; the label's text serves as the failure message.
            for (int i = 0; i < int(TWinShowBreak::kCauseLabels); ++i) {
                const bool on = lit.contains(i);
                QVERIFY2(window.CauseLit(std::size_t(i)) == on, qPrintable(window.CauseLabel(std::size_t(i))->text()));
                const QString style = window.CauseLabel(std::size_t(i))->styleSheet();
                QVERIFY(style.contains(on ? QStringLiteral("#e00000") : QStringLiteral("#a0a0a4")));
                QVERIFY(style.contains(on ? QStringLiteral("#ffff00") : QStringLiteral("#c0c0c0")));
            }
            window.reject();
        });
        window.Ask(static_cast<uint8_t>(cause));
    }

    void BreakWindowCaptionsAndAnswers()
    {
        TWinShowBreak window;
        // Captions are listed in label index order, as CauseLabel(i) returns them.
        const char* captions[] = {"CODE", "REGISTER READ", "REGISTER WRITE", "REGISTER WRITE VALUE & MASK",
                                  "TRACE OVERFLOW", "EXTERNAL", "STACK OVERFLOW / UNDERFLOW", "WATCHDOG OVEFLOW",
                                  "TIMER0 OVEFLOW"};
        for (std::size_t i = 0; i < TWinShowBreak::kCauseLabels; ++i)
            QCOMPARE(window.CauseLabel(i)->text(), QString::fromLatin1(captions[i]));
        QCOMPARE(window.HaltButton()->text(), QStringLiteral("Clear Break and &Halt program execution"));
        QCOMPARE(window.ContinueButton()->text(), QStringLiteral("Clear Break and &Continue"));

        WhenModalOpen<QWidget>([&](QWidget*) { window.ContinueButton()->click(); });
        QCOMPARE(window.Ask(0), BreakAnswer::Continue);
        WhenModalOpen<QWidget>([&](QWidget*) { window.HaltButton()->click(); });
        QCOMPARE(window.Ask(0), BreakAnswer::Halt);
        // Esc and closing the window both answer Halt; only the Continue button answers Continue.
        WhenModalOpen<QWidget>([&](QWidget* open) { QTest::keyClick(open, Qt::Key_Escape); });
        QCOMPARE(window.Ask(0), BreakAnswer::Halt);
        WhenModalOpen<QWidget>([&](QWidget* open) { open->close(); });
        QCOMPARE(window.Ask(0), BreakAnswer::Halt);
    }

    void QtUiShowsTheBreakWindow()
    {
        QtUi ui;
        int before = 0;
        ui.beforeDialog = [&before] { ++before; };
        WhenModalOpen<QWidget>([&before](QWidget* open) {
            QCOMPARE(before, 1);  // the program refreshes its console there
            auto* window = qobject_cast<TWinShowBreak*>(open);
            QVERIFY(window);
            // Cause 0x08 sets bit 3, which lights label 5.
            QVERIFY(window->CauseLit(5));  // external
            window->ContinueButton()->click();
        });
        QCOMPARE(ui.ShowBreakWindow(0x08), BreakAnswer::Continue);
        // Message is another dialog shown through the same port, so the hook runs again and before
        // reaches 2.
        WhenModalOpen<QWidget>([&before](QWidget* open) {
            QCOMPARE(before, 2);
            open->close();
        });
        ui.Message(MsgKind::Error, "ERRORS FOUND DURING ASSEMBLY!", MsgButtons::Ok);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::DialogsTest)
#include "DialogsTest.moc"
