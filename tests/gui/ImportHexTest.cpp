// File -> Import HEX File as a user meets it: zepa's main window on the example project, a program
// assembled with gpasm at test time, the import dialog driven through its edits, choosers and keys;
// the ASM file it writes must assemble back to the same HEX file.

#include "core/disassembler/HexImport.h"
#include "gui/TWinImportHex.h"
#include "gui/TWinPrjNew.h"
#include "support/ZepaRig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace zepa::gui {

namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WhenModalAppears;
using test::WriteFile;

// A program with both banks, a subroutine, a gap, a configuration word and EEPROM data.
constexpr const char* kBlink =
    "        list    p=16f84a\n"
    "        __config 0x3FF1\n"
    "        org     0\n"
    "        goto    start\n"
    "        org     4\n"
    "        retfie\n"
    "start:  bsf     0x03,5\n"
    "        clrf    0x86\n"
    "        bcf     0x03,5\n"
    "loop:   incf    0x06,f\n"
    "        call    wait\n"
    "        goto    loop\n"
    "wait:   decfsz  0x20,f\n"
    "        goto    wait\n"
    "        retlw   0x00\n"
    "        org     0x2100\n"
    "        de      0x12, 0x34\n"
    "        end\n";

}  // namespace

// Qt Test runs each private slot as one test, calling init before it and cleanup after it, so
// every test begins with a freshly initialised rig and an empty files_ directory.
class ImportHexTest : public QObject {
    Q_OBJECT

private:
    test::ZepaRig rig_;
    // The path ends in a slash, so file names are appended to it directly.
    std::string files_;  // where the HEX and ASM files of the tests lie, beside the project

    // Only a zero exit status counts as success, so a failed assembly and a shell that cannot find
    // gpasm both make the caller fail.
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

    // The example project in DEMO, as start-up loads it.
    bool Start()
    {
        // The short-circuit means StartExample runs only once MakeExample has succeeded; true
        // starts it in DEMO, with no hardware access.
        if (!rig_.MakeExample() || !rig_.StartExample(/*demo*/ true))
            return false;
        // This drops the messages and file dialogs recorded during start-up, so later checks such
        // as Messages().empty() see only what the dialog caused.
        rig_.ui->ClearRecords();
        return true;
    }

    // The program, assembled by gpasm into files_ + "blink.hex".
    bool MakeHex()
    {
        WriteFile(files_ + "blink.asm", kBlink);
        // Single quotes keep paths with blanks whole, and gpasm's output goes to gpasm.log instead
        // of the test output; the size check rejects an empty HEX file.
        return Run("gpasm -o '" + files_ + "blink.hex' '" + files_ + "blink.asm' > '" + files_ + "gpasm.log' 2>&1") &&
               fs::file_size(files_ + "blink.hex") > 0;
    }

    static QPushButton* Button(QWidget* dialog, const char* name)
    {
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        // The test run is aborted at once rather than left to dereference a null pointer in the
        // caller's chained call.
        if (!button)
            qFatal("no button %s", name);
        return button;
    }

    // The log is split on newlines, so last() is the final line; the tests expect it to be "Done."
    // after a successful translation.
    static QStringList LogLines(TWinImportHex* dialog) { return dialog->Log()->toPlainText().split(QLatin1Char('\n')); }

    // Opens File -> Import HEX File, runs `act` in the open dialog, then closes it with Esc.
    void InDialog(const std::function<void(TWinImportHex*)>& act)
    {
        bool done = false;
        // The handler is armed before the menu is triggered because the dialog is modal: trigger
        // does not return until the dialog has closed.
        WhenModalAppears<TWinImportHex>([&done, act](TWinImportHex* dialog) {
            act(dialog);
            QVERIFY(dialog->isVisible());  // only Close or Esc ends it
            // Esc is sent to a widget inside the dialog so that it reaches the dialog as a key
            // press, as it would for a user.
            QTest::keyClick(dialog->PartCombo(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            done = true;
        });
        rig_.Item("MenuFileImportHex")->trigger();
        QVERIFY(done);
    }

private slots:
    void init()
    {
        // Each test gets its own rig named for this suite, its application directory and a files
        // directory under the rig's root.
        QVERIFY(rig_.Init("zepa-importhex"));
        QVERIFY(rig_.MakeAppDir());
        files_ = rig_.root + "files/";
        fs::create_directories(files_);
    }

    void cleanup() { rig_.Cleanup(); }

    void DialogShowsItsControlsWithTheProcessorsOfDemo()
    {
        QVERIFY(Start());
        InDialog([this](TWinImportHex* dialog) {
            QVERIFY(!rig_.window->TimerMain()->isActive());  // the poll waits while the dialog is open
            QCOMPARE(dialog->windowTitle(), QStringLiteral("HEX File Import"));
            QStringList groups;
            for (const QGroupBox* box : dialog->findChildren<QGroupBox*>())
                groups << box->title();
            // The group boxes are compared in findChildren order, so reordering them in the dialog
            // breaks this check; the spaces and the & mnemonic are part of the titles.
            QCOMPARE(groups, QStringList({QStringLiteral(" Source File - HEX "), QStringLiteral(" &Part Type "),
                                          QStringLiteral(" Destination File - ASM ")}));
            QCOMPARE(Button(dialog, "btnSelectSource")->text(), QStringLiteral("Select &Source"));
            QCOMPARE(Button(dialog, "btnSelectDestination")->text(), QStringLiteral("Select &Destination"));
            QCOMPARE(Button(dialog, "btnTranslate")->text(), QStringLiteral("&Translate HEX to ASM"));
            QCOMPARE(Button(dialog, "btnClose")->text(), QStringLiteral("&Close"));
            QVERIFY(dialog->Log()->isReadOnly());

            const std::vector<PartChoice> parts = HexImportParts();
            // The combo must hold exactly the HexImportParts list, in the same order, which item 0
            // checks.
            QCOMPARE(dialog->PartCombo()->count(), int(parts.size()));
            QCOMPARE(dialog->PartCombo()->itemText(0), QString::fromStdString(parts[0].displayName));
            QCOMPARE(dialog->PartCombo()->currentText(), QStringLiteral("PIC16F84A"));
            // Only parts the DisAssembler translates are offered: a PIC10F200 would only end in an error log.
            QCOMPARE(dialog->PartCombo()->findText(QStringLiteral("PIC10F200")), -1);
            QVERIFY(dialog->PartCombo()->findText(QStringLiteral("PIC12C508A")) >= 0);
        });
        // The main timer must resume once the dialog has closed.
        QVERIFY(rig_.window->TimerMain()->isActive());
        QVERIFY(rig_.ui->Messages().empty());
    }

    void ChoosersAndSpaceTranslateToAnAsmFileThatAssemblesBack()
    {
        QVERIFY(Start());
        QVERIFY(MakeHex());
        InDialog([this](TWinImportHex* dialog) {
            // Select Source opens in the project directory while the text names none; the chosen
            // file keeps its name.
            rig_.ui->QueueFileName(files_ + "blink.hex");
            Button(dialog, "btnSelectSource")->click();
            QCOMPARE(rig_.ui->FileDialogs().back().directory, rig_.work);
            QCOMPARE(rig_.ui->FileDialogs().back().filter, std::string("HEX files (*.HEX)"));
            QCOMPARE(dialog->SourceEdit()->text(), QString::fromStdString(files_ + "blink.hex"));
            // Select Destination opens where the text points and gets ".ASM".
            dialog->DestinationEdit()->setText(QString::fromStdString(files_ + "old.ASM"));
            rig_.ui->QueueFileName(files_ + "back");
            Button(dialog, "btnSelectDestination")->click();
            // The chooser opens in the folder of the existing destination text, not in the project
            // directory.
            QCOMPARE(rig_.ui->FileDialogs().back().directory, files_);
            QVERIFY(rig_.ui->FileDialogs().back().save);
            QCOMPARE(rig_.ui->FileDialogs().back().filter, std::string("Assembler files (*.ASM)"));
            // The chosen name "back" has no extension, so the dialog appends ".ASM".
            QCOMPARE(dialog->DestinationEdit()->text(), QString::fromStdString(files_ + "back.ASM"));

            // A blank in a file name is typed, not taken for Translate.
            dialog->SourceEdit()->setFocus();
            // End moves the cursor to the end of the text, so the blank is appended after the file
            // name.
            QTest::keyClick(dialog->SourceEdit(), Qt::Key_End);
            QTest::keyClick(dialog->SourceEdit(), Qt::Key_Space);
            QCOMPARE(dialog->SourceEdit()->text(), QString::fromStdString(files_ + "blink.hex "));
            QTest::keyClick(dialog->SourceEdit(), Qt::Key_Backspace);
            // No ASM file exists yet, which proves the blank did not start a translation.
            QVERIFY(!fs::exists(files_ + "back.ASM"));

            // Space elsewhere translates.
            QTest::keyClick(dialog->PartCombo(), Qt::Key_Space);
            QVERIFY(rig_.ui->Messages().empty());
            const QStringList log = LogLines(dialog);
            QVERIFY(log.contains(QStringLiteral("  PIC16F84A")));
            QVERIFY(log.contains(QString::fromStdString("  " + files_ + "blink.hex")));
            QVERIFY(log.contains(QStringLiteral("HEX file loaded.")));
            QVERIFY(log.contains(QStringLiteral("Creating ASM file.")));
            QCOMPARE(log.first(), QStringLiteral("DisAssembler"));
            QCOMPARE(log.last(), QStringLiteral("Done."));
            QVERIFY(!log.contains(QStringLiteral("Program terminated with error.")));
            // The temporary file is removed after the translation, while the LOG file is kept
            // beside the ASM file.
            QVERIFY(!fs::exists(files_ + "back.TMP"));
            QVERIFY(fs::exists(files_ + "back.LOG"));
        });
        // The round trip: gpasm assembles the generated ASM file, and the result must match the
        // original HEX file byte for byte.
        QVERIFY(Run("gpasm -o '" + files_ + "back.hex' '" + files_ + "back.ASM' > '" + files_ + "back.out' 2>&1"));
        QCOMPARE(ReadFile(files_ + "back.hex"), ReadFile(files_ + "blink.hex"));
    }

    void TranslateButtonAndOverwriteQuestion()
    {
        QVERIFY(Start());
        QVERIFY(MakeHex());
        // An existing file with known content in the project directory makes Translate ask before
        // overwriting it.
        WriteFile(rig_.work + "Blink.ASM", "mine\n");
        InDialog([this](TWinImportHex* dialog) {
            // Relative names are the project directory's.
            dialog->SourceEdit()->setText(QStringLiteral("../files/blink.hex"));
            dialog->DestinationEdit()->setText(QStringLiteral("Blink.ASM"));
            rig_.ui->QueueAnswer(MsgAnswer::No);
            Button(dialog, "btnTranslate")->click();
            QCOMPARE(rig_.ui->Messages().size(), std::size_t(1));
            QCOMPARE(rig_.ui->Messages()[0].text, std::string("Destination file already exists! Are you sure to overwrite it?"));
            QCOMPARE(ReadFile(rig_.work + "Blink.ASM"), std::string("mine\n"));
            QVERIFY(dialog->Log()->toPlainText().isEmpty());

            rig_.ui->QueueAnswer(MsgAnswer::Yes);
            Button(dialog, "btnTranslate")->click();
            // A second message shows that the question is asked again on each click.
            QCOMPARE(rig_.ui->Messages().size(), std::size_t(2));
            QCOMPARE(LogLines(dialog).last(), QStringLiteral("Done."));
            QVERIFY(ReadFile(rig_.work + "Blink.ASM").find("        LIST   N=0,  P=PIC16F84A") != std::string::npos);
        });
    }

    void ErrorsShowTheirMessagesAndWriteNothing()
    {
        QVERIFY(Start());
        QVERIFY(MakeHex());
        WriteFile(files_ + "bad.hex", ":0400000000000328D1\n:02000000ZZ00FE\n:00000001FF\n");
        InDialog([this](TWinImportHex* dialog) {
            // Each case sets both fields, clicks Translate and expects exactly one error message
            // box.
            const struct {
                const char* source;
                const char* destination;
                const char* message;
            } checks[] = {
                {"", "out.ASM", "Source file must be specified!"},
                {"missing.hex", "out.ASM", "Source file does not exist!"},
                {"../files/blink.hex", "", "Destination file must be specified!"},
            };
            for (const auto& check : checks) {
                // Clearing the records first means MessageTexts holds only the current case's
                // error.
                rig_.ui->ClearRecords();
                dialog->SourceEdit()->setText(QString::fromLatin1(check.source));
                dialog->DestinationEdit()->setText(QString::fromLatin1(check.destination));
                Button(dialog, "btnTranslate")->click();
                QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error), std::vector<std::string>{check.message});
            }
            // None of the rejected inputs may create the output, log or temporary file in the
            // project directory.
            for (const char* name : {"out.ASM", "out.LOG", "out.TMP"})
                QVERIFY2(!fs::exists(rig_.work + name), name);

            // A broken HEX file: the log names the line; the ASM file stays empty.
            rig_.ui->ClearRecords();
            dialog->SourceEdit()->setText(QString::fromStdString(files_ + "bad.hex"));
            dialog->DestinationEdit()->setText(QString::fromStdString(files_ + "bad.ASM"));
            Button(dialog, "btnTranslate")->click();
            // A broken HEX file raises no message box; the error appears only in the log.
            QVERIFY(rig_.ui->Messages().empty());
            const QStringList log = LogLines(dialog);
            QVERIFY(log.contains(QStringLiteral("HEX file load failed at line: 2")));
            QVERIFY(log.contains(QStringLiteral("Program terminated with error.")));
            QCOMPARE(ReadFile(files_ + "bad.ASM"), std::string());

            // A processor the disassembler does not know cannot be chosen any more.
            dialog->PartCombo()->setCurrentText(QStringLiteral("PIC10F200"));
            QVERIFY(dialog->PartCombo()->currentText() != QStringLiteral("PIC10F200"));
        });
    }

    void NewProjectDialogOpensTheSameDialog()
    {
        QVERIFY(Start());
        TWinImportHex* opened = nullptr;
        // The inner handler is armed inside the outer one because the import dialog opens modally
        // from within the new-project dialog.
        WhenModalAppears<TWinPrjNew>([&opened](TWinPrjNew* newProject) {
            WhenModalAppears<TWinImportHex>([&opened](TWinImportHex* dialog) {
                opened = dialog;
                Button(dialog, "btnClose")->click();
            });
            Button(newProject, "btnImportHex")->click();
            // Closing the import dialog returns to the new-project dialog, which stays open until
            // Cancel.
            QVERIFY(newProject->isVisible());
            Button(newProject, "btnCancel")->click();
        });
        rig_.Item("MenuProjectNew")->trigger();
        QVERIFY(opened);
        // One dialog serves both ways in: the main window's.
        QCOMPARE(rig_.window->findChildren<TWinImportHex*>(), QList<TWinImportHex*>({opened}));
        QVERIFY(rig_.ui->Messages().empty());
    }

    void HelpButtonAsksForTheDialogsTopic()
    {
        QVERIFY(Start());
        std::string topic;
        InDialog([&topic](TWinImportHex* dialog) {
            auto help = dialog->onHelp;
            dialog->onHelp = [&topic](const std::string& asked) { topic = asked; };
            Button(dialog, "btnHelp")->click();
            dialog->onHelp = help;
        });
        QCOMPARE(topic, std::string("Dialogs_ImportHex"));
    }
};

}  // namespace zepa::gui

// QTEST_MAIN provides main, and the .moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(zepa::gui::ImportHexTest)
#include "ImportHexTest.moc"
