// The Qt Ui port: every message kind gets its icon, line breaks are laid out, answers come back.

#include "gui/QtUi.h"
#include "gui/Text1250.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace zepa::gui {

// Test object whose private slots QTEST_MAIN runs one by one as test functions; Q_OBJECT needs the
// moc include at the end of the file.
class QtUiTest : public QObject {
    Q_OBJECT

private:
    // What the message box showed, captured inside the timer callback just before the button is
    // clicked, so the test can compare it after Message returns.
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        QString title;
        QMessageBox::StandardButtons buttons;
    };

    // Shows a message through the port; `press` chooses the button once the box is up.
    MsgAnswer Show(MsgKind kind, const std::string& text, MsgButtons buttons,
                   QMessageBox::StandardButton press, Seen& seen)
    {
        // A zero-delay single shot runs only once the event loop turns, which happens inside the
        // modal loop that Message opens, so it must be queued before the call; capturing seen by
        // reference holds because Show does not return until the box is closed.
        QTimer::singleShot(0, this, [&seen, press] {
            // qobject_cast yields null when nothing is modal or the modal widget is not a
            // QMessageBox.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // Only a warning is logged here; seen keeps its defaults, so the later comparisons
                // fail instead.
                qWarning("no message box is showing");
                return;
            }
            seen.icon = box->icon();
            seen.text = box->text();
            seen.title = box->windowTitle();
            seen.buttons = box->standardButtons();
            // The click closes the box, and Message returns the answer that belongs to the pressed
            // button.
            box->button(press)->click();
        });
        return ui_.Message(kind, text, buttons);
    }

    // One port instance is shared by every test slot.
    QtUi ui_;

private slots:
    void MessageKindsHaveTheirIcons_data()
    {
        // The enums are stored as int so that QFETCH can read them; each newRow runs the test
        // function once.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("error") << int(MsgKind::Error) << int(QMessageBox::Critical);
        QTest::newRow("warning") << int(MsgKind::Warning) << int(QMessageBox::Warning);
        QTest::newRow("information") << int(MsgKind::Information) << int(QMessageBox::Information);
        QTest::newRow("confirmation") << int(MsgKind::Confirmation) << int(QMessageBox::Question);
    }

    void MessageKindsHaveTheirIcons()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        Seen seen;
        // A lone "\r" is the line break here; the box must show it as "\n", under the fixed title
        // "ZEPA".
        const MsgAnswer answer = Show(static_cast<MsgKind>(kind), "Problem while loading project file:\rA.ZPP",
                                      MsgButtons::Ok, QMessageBox::Ok, seen);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.title, QStringLiteral("ZEPA"));
        QCOMPARE(seen.text, QStringLiteral("Problem while loading project file:\nA.ZPP"));
        QCOMPARE(answer, MsgAnswer::Ok);
    }

    void ButtonsAndAnswers()
    {
        Seen seen;
        // The same seen is reused; each Show overwrites all four fields, so every check reads the
        // latest box.
        QCOMPARE(Show(MsgKind::Confirmation, "Create?", MsgButtons::YesNo, QMessageBox::Yes, seen), MsgAnswer::Yes);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Show(MsgKind::Confirmation, "Create?", MsgButtons::YesNo, QMessageBox::No, seen), MsgAnswer::No);
        QCOMPARE(Show(MsgKind::Warning, "Sure?", MsgButtons::OkCancel, QMessageBox::Cancel, seen), MsgAnswer::Cancel);
        QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(Show(MsgKind::Confirmation, "Save?", MsgButtons::YesNoCancel, QMessageBox::Cancel, seen),
                 MsgAnswer::Cancel);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }

    void WindowsLineBreaksAndCharactersAreConverted()
    {
        Seen seen;
        // Both "\r\n" and a lone "\r" become one "\n", and the bytes above 0x7F are read as
        // Windows-1250.
        Show(MsgKind::Information, "one\r\ntwo\rthree \xA9 \xD7", MsgButtons::Ok, QMessageBox::Ok, seen);
        QCOMPARE(seen.text, QString::fromUtf8("one\ntwo\nthree \u00A9 \u00D7"));
    }

    void Windows1250RoundTrip()
    {
        std::string all;
        // Every byte from 1 to 255 except the five skipped ones; byte 0 is left out.
        for (int b = 1; b < 256; ++b)
            if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98)  // unassigned in the code page
                all.push_back(static_cast<char>(b));
        // Converting to QString and back must return each assigned byte unchanged.
        QCOMPARE(ToWin1250(FromWin1250(all)), all);
        QCOMPARE(FromWin1250("\x8A\xE8\x9E"), QString::fromUtf8("\u0160\u010D\u017E"));
        // A character that the code page cannot hold comes back as a single "?".
        QCOMPARE(ToWin1250(QString::fromUtf8("\u4E2D")), std::string("?"));
    }

    void InputBoxReturnsTheTextOrNothing()
    {
        // Inside the lambda, QVERIFY and QCOMPARE return only from the lambda; a failure is still
        // recorded for the test.
        QTimer::singleShot(0, this, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto* edit = dialog->findChild<QLineEdit*>();
            QVERIFY(edit);
            QCOMPARE(edit->text(), QStringLiteral("10"));
            edit->setText(QStringLiteral("42"));
            // The dialog is only known as a QWidget, so its accept slot is invoked by name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // An accepted dialog yields the edited text, not the initial "10".
        QCOMPARE(ui_.InputBox("Edit Value of W Register", "Value:", "10"), std::optional<std::string>("42"));

        QTimer::singleShot(0, this, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QMetaObject::invokeMethod(dialog, "reject");
        });
        // A rejected dialog yields an empty optional.
        QCOMPARE(ui_.InputBox("Edit Value of W Register", "Value:", "10"), std::optional<std::string>());
    }

    void BusyCursorIsBalanced()
    {
        // Two SetBusy(true) calls followed by a single SetBusy(false) must remove the override
        // cursor entirely, and a further false must change nothing; so the port may push Qt's
        // override cursor stack only once.
        ui_.SetBusy(true);
        ui_.SetBusy(true);
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        ui_.SetBusy(false);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        ui_.SetBusy(false);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

}  // namespace zepa::gui

// QTEST_MAIN provides main with a QApplication, which the modal dialogs above need.
QTEST_MAIN(zepa::gui::QtUiTest)
#include "QtUiTest.moc"
