// Project -> Environment Options and Project -> Build Options on the example project, in DEMO, with the
// program's build behind the main window: what the dialogs show, that Cancel leaves the project alone
// and OK changes it (the file follows with the next save), and that the next build runs what was set,
// the assembler's switches as well as a language tool with its control file.

#include "gui/ColorTagList.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TWinPrjBuildOpt.h"
#include "gui/TWinPrjEnvi.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

template <typename Widget>
Widget* Child(QWidget* dialog, const char* name)
{
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

void Click(QWidget* dialog, const char* button)
{
    auto* pushButton = Child<QPushButton>(dialog, button);
    QVERIFY(pushButton);
    pushButton->click();
}

void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace

class ProjectOptionsTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;

    // The example in DEMO with its program memory and source windows in front; the messages of
    // starting in DEMO are forgotten.
    void Start()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        rig_.window->SrcCode()->Zobrazit();
        rig_.window->UpdateAll();
        rig_.ui->ClearRecords();
    }

    ProjectSettings SavedProject() const
    {
        ProjectSettings saved;
        if (ReadProjectFile(saved, rig_.work + "Example") != ProjectFileResult::Read)
            qWarning("project file not readable");
        return saved;
    }

    // The line the console shows after `caption`, empty when there is none.
    std::string ConsoleLineAfter(const std::string& caption) const
    {
        const auto& lines = rig_.session->Console().Lines();
        const auto at = std::find(lines.begin(), lines.end(), caption);
        return at != lines.end() && at + 1 != lines.end() ? *(at + 1) : std::string();
    }

    void Build()
    {
        rig_.session->Console().Clear();
        rig_.Item("MenuProjectBuild")->trigger();
        QVERIFY(rig_.ConsoleHas("Debug info file (.COD) is OK."));
    }

    // The build options dialog, opened with Shift+F10, driven by `act`.
    bool RunBuildOptions(const std::function<void(TWinPrjBuildOpt*)>& act)
    {
        bool seen = false;
        WhenModalOpen<TWinPrjBuildOpt>(
            [this, act, &seen](TWinPrjBuildOpt* dialog) {
                seen = true;
                QVERIFY(!rig_.window->TimerMain()->isActive());  // no poll while the dialog is open
                act(dialog);
            },
            this);
        rig_.Item("MenuProjectBuildOptions")->trigger();
        return seen && !QTest::currentTestFailed();
    }

    bool RunEnvironment(const std::function<void(TWinPrjEnvi*)>& act)
    {
        bool seen = false;
        WhenModalOpen<TWinPrjEnvi>(
            [this, act, &seen](TWinPrjEnvi* dialog) {
                seen = true;
                QVERIFY(!rig_.window->TimerMain()->isActive());
                act(dialog);
            },
            this);
        rig_.Item("MenuProjectEnvironment")->trigger();
        return seen && !QTest::currentTestFailed();
    }

    bool SourceHasGutter() const
    {
        const auto& lines = rig_.window->SrcCode()->List()->Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find('\xA9') != std::string::npos; });
    }

private slots:
    // The application directory: the build's assembler, the shipped settings.
    void init()
    {
        QVERIFY(rig_.Init("zepa-prjopts"));
        QVERIFY(rig_.MakeAppDir());
    }

    void cleanup() { rig_.Cleanup(); }

    void EnvironmentOptionsCancelKeepsOkStores()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        const ProjectSettings before = rig_.session->Project();
        const std::string fileBefore = ReadFile(rig_.work + "Example.ZPP");
        QVERIFY(rig_.window->ProgMem()->List()->DisplayText(0).contains(QStringLiteral("goto    start")));
        QVERIFY(!SourceHasGutter());

        // The boxes show the flags; the start-up code is for COD projects only. Cancel stores nothing.
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Project -> Environment Options"));
            const auto& flags = EnvironmentFlags();
            for (int i = 0; i < kEnvironmentFlags; ++i)
                QCOMPARE(dialog->FlagBox(i)->text(), QString::fromLatin1(flags[i].caption));
            QCOMPARE(dialog->FlagBox(3)->objectName(), QStringLiteral("CheckShowSrcCodeGutter"));
            QVERIFY(dialog->FlagBox(0)->isChecked());   // ScrnCntrSrc
            QVERIFY(!dialog->FlagBox(3)->isChecked());  // ShowSrcCodeGutter
            QVERIFY(!dialog->FlagBox(8)->isEnabled());  // ExecStartUpCode
            QVERIFY(dialog->FlagBox(8)->isChecked());
            dialog->FlagBox(2)->click();
            dialog->FlagBox(3)->click();
            Click(dialog, "btnCancel");
        }));
        QCOMPARE(rig_.session->Project(), before);
        QVERIFY(rig_.window->TimerMain()->isActive());

        // Esc closes as Cancel does.
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            dialog->FlagBox(3)->click();
            QTest::keyClick(dialog->FlagBox(3), Qt::Key_Escape);
        }));
        QCOMPARE(rig_.session->Project(), before);

        // Enter presses OK: source lines leave program memory, the gutter comes and the tab of the
        // instructions without source goes, at once.
        const int tabs = rig_.window->SrcCode()->Tabs()->count();
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            dialog->FlagBox(2)->click();  // ShowSrcInPrgMem off
            dialog->FlagBox(3)->click();  // ShowSrcCodeGutter on
            dialog->FlagBox(4)->click();  // ShowUndefSrcCode off
            dialog->FlagBox(5)->click();  // RunBuildAuto off
            QTest::keyClick(dialog->FlagBox(5), Qt::Key_Return);
        }));
        QVERIFY(!rig_.session->Project().ShowSrcInPrgMem);
        QVERIFY(rig_.session->Project().ShowSrcCodeGutter);
        QVERIFY(!rig_.session->Project().RunBuildAuto);
        QVERIFY(rig_.session->Project().ScrnCntrSrc && rig_.session->Project().ExecStartUpCode);
        QVERIFY(!rig_.window->ProgMem()->List()->DisplayText(0).contains(QStringLiteral("goto    start")));
        QVERIFY(SourceHasGutter());
        QCOMPARE(rig_.window->SrcCode()->Tabs()->count(), tabs - 1);
        QVERIFY(rig_.window->TimerMain()->isActive());

        // The project file takes the flags with the next save (here: closing ZEPA), not before.
        QCOMPARE(ReadFile(rig_.work + "Example.ZPP"), fileBefore);
        rig_.window->close();
        const ProjectSettings saved = SavedProject();
        QVERIFY(!saved.ShowSrcInPrgMem);
        QVERIFY(saved.ShowSrcCodeGutter);
        QVERIFY(!saved.RunBuildAuto);
    }

    void EnvironmentOptionsOfACodProject()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) {
            ReplaceKey(project, "ProjectType", "1");
            ReplaceKey(project, "ExecStartUpCode", "1");
        }));
        Start();
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            QVERIFY(dialog->FlagBox(8)->isEnabled());
            dialog->FlagBox(8)->click();
            Click(dialog, "btnOK");
        }));
        QVERIFY(!rig_.session->Project().ExecStartUpCode);
    }

    void BuildOptionsReachTheNextBuild()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        const ProjectSettings before = rig_.session->Project();
        const std::string extra = "/DPRJOPTS_EXTRA=1";
        const std::string edited = " /AINHX32 /X- /C- /P /Q /T05 $$EXTRA$$" + extra;

        // The assembler page for an ASM project, showing the project's " /X+ /C- /P /Q"; F4 tells the
        // edited string, Cancel forgets it.
        QVERIFY(RunBuildOptions([this, &extra, &edited](TWinPrjBuildOpt* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Project -> Build Options"));
            QCOMPARE(dialog->Pages()->currentWidget(), dialog->AssemblerPage());
            for (const char* defaultChoice : {"rgrpRadix0", "rgrpWarning0", "rgrpHexOutput0", "rgrpMacro0"})
                QVERIFY2(Child<QRadioButton>(dialog, defaultChoice)->isChecked(), defaultChoice);
            QVERIFY(Child<QCheckBox>(dialog, "chkCrossRef")->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, "chkCaseSensitive")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chkProcessorType")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chkQuietMode")->isChecked());
            QCOMPARE(Child<QCheckBox>(dialog, "chkQuietMode")->text(),
                     QStringLiteral("&Quiet Mode (close MPASMWIN automatically)"));
            QCOMPARE(Child<QSpinBox>(dialog, "spinTabSize")->value(), 8);
            QVERIFY(Child<QLineEdit>(dialog, "editExtraOptions")->text().isEmpty());
            QCOMPARE(Child<QRadioButton>(dialog, "rgrpHexOutput3")->text(), QStringLiteral("INHX32"));

            Child<QRadioButton>(dialog, "rgrpHexOutput3")->click();
            Child<QCheckBox>(dialog, "chkCrossRef")->click();
            Child<QSpinBox>(dialog, "spinTabSize")->setValue(5);
            Type(Child<QLineEdit>(dialog, "editExtraOptions"), QString::fromStdString(extra));
            QTest::keyClick(Child<QLineEdit>(dialog, "editExtraOptions"), Qt::Key_F4, Qt::ShiftModifier);
            QVERIFY(rig_.ui->MessageTexts(MsgKind::Information).empty());
            QTest::keyClick(Child<QLineEdit>(dialog, "editExtraOptions"), Qt::Key_F4);
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Information), std::vector<std::string>{edited});
            Click(dialog, "btnCancel");
        }));
        QCOMPARE(rig_.session->Project(), before);

        QVERIFY(RunBuildOptions([&extra](TWinPrjBuildOpt* dialog) {
            Child<QRadioButton>(dialog, "rgrpHexOutput3")->click();
            Child<QCheckBox>(dialog, "chkCrossRef")->click();
            Child<QSpinBox>(dialog, "spinTabSize")->setValue(5);
            Type(Child<QLineEdit>(dialog, "editExtraOptions"), QString::fromStdString(extra));
            Click(dialog, "btnOK");
        }));
        QCOMPARE(rig_.session->Project().BuildOptMpAsm, edited);
        QVERIFY(rig_.window->TimerMain()->isActive());

        // F10: the assembler gets the switches (the processor named, the marker gone) and follows them:
        // an INHX32 file with its address record, and no cross-reference file.
        std::filesystem::remove(rig_.work + "Example.XRF");
        Build();
        const std::string command = ConsoleLineAfter("Command Line:");
        QVERIFY2(command.find("Example.ASM  /AINHX32 /X- /C-  /Q /T05 " + extra + " /P16F84A") != std::string::npos,
                 command.c_str());
        QVERIFY(command.find("$$EXTRA$$") == std::string::npos);
        QVERIFY(ReadFile(rig_.work + "Example.HEX").rfind(":020000040000FA", 0) == 0);
        QVERIFY(!std::filesystem::exists(rig_.work + "Example.XRF"));

        // "&Default", once confirmed, brings the project's default switches back, and the build with them.
        QVERIFY(RunBuildOptions([this](TWinPrjBuildOpt* dialog) {
            QVERIFY(Child<QRadioButton>(dialog, "rgrpHexOutput3")->isChecked());
            QCOMPARE(Child<QSpinBox>(dialog, "spinTabSize")->value(), 5);
            rig_.ui->QueueAnswer(MsgAnswer::No);
            Click(dialog, "btnDefault");
            QVERIFY(Child<QRadioButton>(dialog, "rgrpHexOutput3")->isChecked());
            rig_.ui->QueueAnswer(MsgAnswer::Yes);
            Click(dialog, "btnDefault");
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Confirmation),
                     (std::vector<std::string>{"Are you sure?", "Are you sure?"}));
            QVERIFY(Child<QRadioButton>(dialog, "rgrpHexOutput0")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chkCrossRef")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chkErrorFile")->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, "chkObjectFile")->isChecked());
            QCOMPARE(Child<QSpinBox>(dialog, "spinTabSize")->value(), 8);
            QVERIFY(Child<QLineEdit>(dialog, "editExtraOptions")->text().isEmpty());
            Click(dialog, "btnOK");
        }));
        QCOMPARE(rig_.session->Project().BuildOptMpAsm, std::string(" /X+ /C- /P /Q"));
        Build();
        QVERIFY(ReadFile(rig_.work + "Example.HEX").rfind(":02000004", 0) != 0);
        QVERIFY(std::filesystem::exists(rig_.work + "Example.XRF"));
    }

    void LanguageToolLinesAreWhatTheBuildRuns()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "ProjectType", "1"); }));
        Start();
        const ProjectSettings before = rig_.session->Project();
        // The control file is a shell script; the shell gets it without the CR of each line end.
        const QString executable = QStringLiteral("/bin/sh");
        const QString commandLine = QStringLiteral("-c \"tr -d '\\r' < build.ctl | sh\"");
        const QStringList lines = {QStringLiteral("echo made by the control file > tool.log"), QString(),
                                   QStringLiteral("gpasm -q Example.ASM >> tool.log"), QString(), QString()};

        // The tool page for a COD project; its controls follow the two check boxes. "Set Defaults"
        // fills the object assembler's batch file; Cancel keeps the project as it was.
        QVERIFY(RunBuildOptions([this](TWinPrjBuildOpt* dialog) {
            QCOMPARE(dialog->Pages()->currentWidget(), dialog->LanguageToolPage());
            auto* use = Child<QCheckBox>(dialog, "chkLngToolUse");
            auto* useFile = Child<QCheckBox>(dialog, "chkCtrlFileUse");
            auto* label = Child<QLabel>(dialog, "labelLngTool");
            QVERIFY(!use->isChecked());
            QCOMPARE(label->text(), QStringLiteral("Project -> Build reloads COD file only"));
            for (const char* name : {"comboSuite", "btnSetDefaults", "editExecutable", "editCmdLine",
                                     "chkCtrlFileUse", "editCtrlFile", "btnBrowseCtrlFile", "memoCtrlFile"})
                QVERIFY2(!Child<QWidget>(dialog, name)->isEnabled(), name);
            use->click();
            QCOMPARE(label->text(), QStringLiteral("Project -> Build runs the Language Tool"));
            QVERIFY(Child<QWidget>(dialog, "editExecutable")->isEnabled());
            QVERIFY(!dialog->ControlFileMemo()->isEnabled());
            useFile->click();
            QVERIFY(dialog->ControlFileMemo()->isEnabled());
            QVERIFY(Child<QWidget>(dialog, "btnBrowseCtrlFile")->isEnabled());

            auto* suite = Child<QComboBox>(dialog, "comboSuite");
            QCOMPARE(suite->count(), 5);
            QVERIFY(suite->itemText(4).startsWith(QStringLiteral("GNU PIC Utilities")));
            QCOMPARE(suite->itemText(0), QStringLiteral("- - -  user settings  - - -"));
            Click(dialog, "btnSetDefaults");
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Information),
                     std::vector<std::string>{"Please, enter parameters manually!"});
            suite->setCurrentIndex(3);
            Click(dialog, "btnSetDefaults");
            QCOMPARE(Child<QLineEdit>(dialog, "editExecutable")->text(),
                     QString::fromStdString(rig_.work + "Example_build.BAT"));
            QCOMPARE(Child<QLineEdit>(dialog, "editCtrlFile")->text(), Child<QLineEdit>(dialog, "editExecutable")->text());
            const QStringList batch = dialog->ControlFileMemo()->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(batch.size(), 9);
            QCOMPARE(batch[0], QStringLiteral("@echo off"));
            QCOMPARE(batch[5], QStringLiteral("MPASMWIN /o /p16F84A /q Example.ASM"));
            Click(dialog, "btnCancel");
        }));
        QCOMPARE(rig_.session->Project(), before);

        // The browse button offers the executables; the chosen file goes into the field.
        QVERIFY(RunBuildOptions([&, this](TWinPrjBuildOpt* dialog) {
            Child<QCheckBox>(dialog, "chkLngToolUse")->click();
            Child<QCheckBox>(dialog, "chkCtrlFileUse")->click();
            rig_.ui->QueueFileName(executable.toStdString());
            Click(dialog, "btnBrowseExecutable");
            QCOMPARE(rig_.ui->FileDialogs().back().filter,
                     std::string("Executable (*.EXE *.exe);;Batch File (*.BAT *.bat);;Any file (*)"));
            QCOMPARE(Child<QLineEdit>(dialog, "editExecutable")->text(), executable);
            Type(Child<QLineEdit>(dialog, "editCmdLine"), commandLine);
            Type(Child<QLineEdit>(dialog, "editCtrlFile"), QStringLiteral("build.ctl"));
            dialog->ControlFileMemo()->setPlainText(lines.join(QLatin1Char('\n')));
            Click(dialog, "btnOK");
        }));
        const ProjectSettings& project = rig_.session->Project();
        QVERIFY(project.BldLngToolUse && project.BldLngCtrlFileUse);
        QCOMPARE(project.BldLngExecutable, executable.toStdString());
        QCOMPARE(project.BldLngCmdLine, commandLine.toStdString());
        QCOMPARE(project.BldLngLineNum, 2);  // the empty lines after the last text are not kept

        // F10 writes the lines into the control file and runs the tool, which makes the debug file
        // (gpasm names it in lower case).
        std::filesystem::remove(rig_.work + "Example.cod");
        QVERIFY(!std::filesystem::exists(rig_.work + "Example.COD"));
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // the new tool is shown and confirmed once
        Build();
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Confirmation).size(), std::size_t{1});
        QVERIFY(rig_.ConsoleHas("Starting External Language Tool..."));
        QVERIFY(rig_.ConsoleHas("Creating external language tool control file..."));
        QCOMPARE(ReadFile(rig_.work + "build.ctl"),
                 std::string("echo made by the control file > tool.log\r\n\r\ngpasm -q Example.ASM >> tool.log\r\n"));
        QCOMPARE(ReadFile(rig_.work + "tool.log"), std::string("made by the control file\n"));
        QVERIFY(std::filesystem::exists(rig_.work + "Example.cod"));
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Error).empty());

        // Reopened, the dialog shows what was stored.
        QVERIFY(RunBuildOptions([&](TWinPrjBuildOpt* dialog) {
            QCOMPARE(dialog->ControlFileMemo()->toPlainText(), lines.mid(0, 3).join(QLatin1Char('\n')));
            QCOMPARE(Child<QLineEdit>(dialog, "editCmdLine")->text(), commandLine);
            QVERIFY(dialog->ControlFileMemo()->isEnabled());
        }));
    }

    void ControlFileMemoHoldsAtMostSixtyFourLines()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        QVERIFY(RunBuildOptions([](TWinPrjBuildOpt* dialog) {
            QStringList many;
            for (int i = 0; i < 70; ++i)
                many.append(QStringLiteral("line %1").arg(i));
            dialog->ControlFileMemo()->setPlainText(many.join(QLatin1Char('\n')));
            QCOMPARE(dialog->ControlFileMemo()->blockCount(), 64);
            QVERIFY(dialog->ControlFileMemo()->toPlainText().endsWith(QStringLiteral("line 63")));
            Click(dialog, "btnOK");
        }));
        QCOMPARE(rig_.session->Project().BldLngLineNum, 63);
        QCOMPARE(rig_.session->Project().BldLngLines[63], std::string("line 63"));
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::ProjectOptionsTest)
#include "ProjectOptionsTest.moc"
