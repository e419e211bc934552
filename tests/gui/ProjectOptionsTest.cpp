// Project -> Environment Options and Project -> Build Options on the example project, in DEMO, with the
// program's build behind the main window: what the dialogs show, that Cancel leaves the project alone
// and OK changes it (the file follows with the next save), and that the next build runs what was set,
// the assembler's switches as well as a language tool with its control file.

#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMain.h"
#include "gui/TWinPrjBuildOpt.h"
#include "gui/TWinPrjEnvi.h"
#include "gui/ZepaEngine.h"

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
#include <QTimer>
#include <QtTest>

#include <algorithm>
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

// Runs `act` on the modal dialog of type Dialog once it is open. A dialog still open afterwards (a failed
// check) is closed, so the test ends instead of waiting.
template <typename Dialog>
void WhenOpen(const std::function<void(Dialog*)>& act, bool* seen)
{
    QTimer::singleShot(0, [act, seen] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
        *seen = true;
        if (dialog->isVisible())
            dialog->reject();
    });
}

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
    std::string root_, app_, work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    PosixProcess process_;
    std::unique_ptr<ZepaEngine> engine_;

    // The example project, assembled, in the work directory; `edit` changes its project file.
    void MakeProject(const std::function<void(std::string&)>& edit = nullptr)
    {
        const std::string examples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";
        std::string project = ReadFile(examples + "Example.ZPP");
        if (edit)
            edit(project);
        WriteFile(work_ + "Example.ZPP", project);
        WriteFile(work_ + "Example.ASM", ReadFile(examples + "Example.ASM"));
        const std::string command = "cd '" + work_ + "' && gpasm -q Example.ASM > gpasm.log 2>&1";
        QCOMPARE(std::system(command.c_str()), 0);
    }

    void Start()
    {
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        QCOMPARE(SelectStartProject(*session_, {"Example", "/DEMO"}), StartupResult::Continue);
        window_->show();
        QVERIFY(window_->StartProject());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->ProgMem()->Zobrazit();
        window_->SrcCode()->Zobrazit();
        window_->UpdateAll();
        ui_->ClearRecords();  // the messages of starting in DEMO
    }

    QAction* Item(const char* name) const { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

    ProjectSettings SavedProject() const
    {
        ProjectSettings saved;
        if (ReadProjectFile(saved, work_ + "Example") != ProjectFileResult::Read)
            qWarning("project file not readable");
        return saved;
    }

    // The line the console shows after `caption`, empty when there is none.
    std::string ConsoleLineAfter(const std::string& caption) const
    {
        const auto& lines = session_->Console().Lines();
        const auto at = std::find(lines.begin(), lines.end(), caption);
        return at != lines.end() && at + 1 != lines.end() ? *(at + 1) : std::string();
    }

    bool ConsoleHas(const std::string& line) const
    {
        const auto& lines = session_->Console().Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void Build()
    {
        session_->Console().Clear();
        Item("MenuProjectBuild")->trigger();
        QVERIFY(ConsoleHas("Debug info file (.COD) is OK."));
    }

    // The build options dialog, opened with Shift+F10, driven by `act`.
    bool RunBuildOptions(const std::function<void(TWinPrjBuildOpt*)>& act)
    {
        bool seen = false;
        WhenOpen<TWinPrjBuildOpt>(
            [this, act](TWinPrjBuildOpt* dialog) {
                QVERIFY(!window_->TimerMain()->isActive());  // no poll while the dialog is open
                act(dialog);
            },
            &seen);
        Item("MenuProjectBuildOptions")->trigger();
        return seen && !QTest::currentTestFailed();
    }

    bool RunEnvironment(const std::function<void(TWinPrjEnvi*)>& act)
    {
        bool seen = false;
        WhenOpen<TWinPrjEnvi>(
            [this, act](TWinPrjEnvi* dialog) {
                QVERIFY(!window_->TimerMain()->isActive());
                act(dialog);
            },
            &seen);
        Item("MenuProjectEnvironment")->trigger();
        return seen && !QTest::currentTestFailed();
    }

    bool SourceHasGutter() const
    {
        const auto& lines = window_->SrcCode()->List()->Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find('\xA9') != std::string::npos; });
    }

private slots:
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-prjopts-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()) != nullptr);
        root_ = std::filesystem::canonical(pattern).string() + "/";
        app_ = root_ + "app/";
        work_ = root_ + "work/";
        std::filesystem::create_directories(app_);
        std::filesystem::create_directory_symlink(std::string(ZEPA_APP_DIR) + "Asm", app_ + "Asm");
        WriteFile(app_ + "ZEPA.INI", ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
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

    void EnvironmentOptionsCancelKeepsOkStores()
    {
        MakeProject();
        Start();
        const ProjectSettings before = session_->Project();
        const std::string fileBefore = ReadFile(work_ + "Example.ZPP");
        QVERIFY(window_->ProgMem()->List()->DisplayText(0).contains(QStringLiteral("goto    start")));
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
        QCOMPARE(session_->Project(), before);
        QVERIFY(window_->TimerMain()->isActive());

        // Esc closes as Cancel does.
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            dialog->FlagBox(3)->click();
            QTest::keyClick(dialog->FlagBox(3), Qt::Key_Escape);
        }));
        QCOMPARE(session_->Project(), before);

        // Enter presses OK: source lines leave program memory, the gutter comes and the tab of the
        // instructions without source goes, at once.
        const int tabs = window_->SrcCode()->Tabs()->count();
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            dialog->FlagBox(2)->click();  // ShowSrcInPrgMem off
            dialog->FlagBox(3)->click();  // ShowSrcCodeGutter on
            dialog->FlagBox(4)->click();  // ShowUndefSrcCode off
            dialog->FlagBox(5)->click();  // RunBuildAuto off
            QTest::keyClick(dialog->FlagBox(5), Qt::Key_Return);
        }));
        QVERIFY(!session_->Project().ShowSrcInPrgMem);
        QVERIFY(session_->Project().ShowSrcCodeGutter);
        QVERIFY(!session_->Project().RunBuildAuto);
        QVERIFY(session_->Project().ScrnCntrSrc && session_->Project().ExecStartUpCode);
        QVERIFY(!window_->ProgMem()->List()->DisplayText(0).contains(QStringLiteral("goto    start")));
        QVERIFY(SourceHasGutter());
        QCOMPARE(window_->SrcCode()->Tabs()->count(), tabs - 1);
        QVERIFY(window_->TimerMain()->isActive());

        // The project file takes the flags with the next save (here: closing ZEPA), not before.
        QCOMPARE(ReadFile(work_ + "Example.ZPP"), fileBefore);
        window_->close();
        const ProjectSettings saved = SavedProject();
        QVERIFY(!saved.ShowSrcInPrgMem);
        QVERIFY(saved.ShowSrcCodeGutter);
        QVERIFY(!saved.RunBuildAuto);
    }

    void EnvironmentOptionsOfACodProject()
    {
        MakeProject([](std::string& project) {
            ReplaceKey(project, "ProjectType", "1");
            ReplaceKey(project, "ExecStartUpCode", "1");
        });
        Start();
        QVERIFY(RunEnvironment([](TWinPrjEnvi* dialog) {
            QVERIFY(dialog->FlagBox(8)->isEnabled());
            dialog->FlagBox(8)->click();
            Click(dialog, "btnOK");
        }));
        QVERIFY(!session_->Project().ExecStartUpCode);
    }

    void BuildOptionsReachTheNextBuild()
    {
        MakeProject();
        Start();
        const ProjectSettings before = session_->Project();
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
            QVERIFY(ui_->MessageTexts(MsgKind::Information).empty());
            QTest::keyClick(Child<QLineEdit>(dialog, "editExtraOptions"), Qt::Key_F4);
            QCOMPARE(ui_->MessageTexts(MsgKind::Information), std::vector<std::string>{edited});
            Click(dialog, "btnCancel");
        }));
        QCOMPARE(session_->Project(), before);

        QVERIFY(RunBuildOptions([&extra](TWinPrjBuildOpt* dialog) {
            Child<QRadioButton>(dialog, "rgrpHexOutput3")->click();
            Child<QCheckBox>(dialog, "chkCrossRef")->click();
            Child<QSpinBox>(dialog, "spinTabSize")->setValue(5);
            Type(Child<QLineEdit>(dialog, "editExtraOptions"), QString::fromStdString(extra));
            Click(dialog, "btnOK");
        }));
        QCOMPARE(session_->Project().BuildOptMpAsm, edited);
        QVERIFY(window_->TimerMain()->isActive());

        // F10: the assembler gets the switches (the processor named, the marker gone) and follows them:
        // an INHX32 file with its address record, and no cross-reference file.
        std::filesystem::remove(work_ + "Example.XRF");
        Build();
        const std::string command = ConsoleLineAfter("Command Line:");
        QVERIFY2(command.find("Example.ASM  /AINHX32 /X- /C-  /Q /T05 " + extra + " /P16F84A") != std::string::npos,
                 command.c_str());
        QVERIFY(command.find("$$EXTRA$$") == std::string::npos);
        QVERIFY(ReadFile(work_ + "Example.HEX").rfind(":020000040000FA", 0) == 0);
        QVERIFY(!std::filesystem::exists(work_ + "Example.XRF"));

        // "&Default", once confirmed, brings the project's default switches back, and the build with them.
        QVERIFY(RunBuildOptions([this](TWinPrjBuildOpt* dialog) {
            QVERIFY(Child<QRadioButton>(dialog, "rgrpHexOutput3")->isChecked());
            QCOMPARE(Child<QSpinBox>(dialog, "spinTabSize")->value(), 5);
            ui_->QueueAnswer(MsgAnswer::No);
            Click(dialog, "btnDefault");
            QVERIFY(Child<QRadioButton>(dialog, "rgrpHexOutput3")->isChecked());
            ui_->QueueAnswer(MsgAnswer::Yes);
            Click(dialog, "btnDefault");
            QCOMPARE(ui_->MessageTexts(MsgKind::Confirmation),
                     (std::vector<std::string>{"Are you sure?", "Are you sure?"}));
            QVERIFY(Child<QRadioButton>(dialog, "rgrpHexOutput0")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chkCrossRef")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chkErrorFile")->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, "chkObjectFile")->isChecked());
            QCOMPARE(Child<QSpinBox>(dialog, "spinTabSize")->value(), 8);
            QVERIFY(Child<QLineEdit>(dialog, "editExtraOptions")->text().isEmpty());
            Click(dialog, "btnOK");
        }));
        QCOMPARE(session_->Project().BuildOptMpAsm, std::string(" /X+ /C- /P /Q"));
        Build();
        QVERIFY(ReadFile(work_ + "Example.HEX").rfind(":02000004", 0) != 0);
        QVERIFY(std::filesystem::exists(work_ + "Example.XRF"));
    }

    void LanguageToolLinesAreWhatTheBuildRuns()
    {
        MakeProject([](std::string& project) { ReplaceKey(project, "ProjectType", "1"); });
        Start();
        const ProjectSettings before = session_->Project();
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
            QCOMPARE(suite->count(), 4);
            QCOMPARE(suite->itemText(0), QStringLiteral("- - -  user settings  - - -"));
            Click(dialog, "btnSetDefaults");
            QCOMPARE(ui_->MessageTexts(MsgKind::Information),
                     std::vector<std::string>{"Please, enter parameters manually!"});
            suite->setCurrentIndex(3);
            Click(dialog, "btnSetDefaults");
            QCOMPARE(Child<QLineEdit>(dialog, "editExecutable")->text(),
                     QString::fromStdString(work_ + "Example_build.BAT"));
            QCOMPARE(Child<QLineEdit>(dialog, "editCtrlFile")->text(), Child<QLineEdit>(dialog, "editExecutable")->text());
            const QStringList batch = dialog->ControlFileMemo()->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(batch.size(), 9);
            QCOMPARE(batch[0], QStringLiteral("@echo off"));
            QCOMPARE(batch[5], QStringLiteral("MPASMWIN /o /p16F84A /q Example.ASM"));
            Click(dialog, "btnCancel");
        }));
        QCOMPARE(session_->Project(), before);

        // The browse button offers the executables; the chosen file goes into the field.
        QVERIFY(RunBuildOptions([&, this](TWinPrjBuildOpt* dialog) {
            Child<QCheckBox>(dialog, "chkLngToolUse")->click();
            Child<QCheckBox>(dialog, "chkCtrlFileUse")->click();
            ui_->QueueFileName(executable.toStdString());
            Click(dialog, "btnBrowseExecutable");
            QCOMPARE(ui_->FileDialogs().back().filter,
                     std::string("Executable (*.EXE *.exe);;Batch File (*.BAT *.bat);;Any file (*)"));
            QCOMPARE(Child<QLineEdit>(dialog, "editExecutable")->text(), executable);
            Type(Child<QLineEdit>(dialog, "editCmdLine"), commandLine);
            Type(Child<QLineEdit>(dialog, "editCtrlFile"), QStringLiteral("build.ctl"));
            dialog->ControlFileMemo()->setPlainText(lines.join(QLatin1Char('\n')));
            Click(dialog, "btnOK");
        }));
        const ProjectSettings& project = session_->Project();
        QVERIFY(project.BldLngToolUse && project.BldLngCtrlFileUse);
        QCOMPARE(project.BldLngExecutable, executable.toStdString());
        QCOMPARE(project.BldLngCmdLine, commandLine.toStdString());
        QCOMPARE(project.BldLngLineNum, 2);  // the empty lines after the last text are not kept

        // F10 writes the lines into the control file and runs the tool, which makes the debug file
        // (gpasm names it in lower case).
        std::filesystem::remove(work_ + "Example.cod");
        QVERIFY(!std::filesystem::exists(work_ + "Example.COD"));
        Build();
        QVERIFY(ConsoleHas("Starting External Language Tool..."));
        QVERIFY(ConsoleHas("Creating external language tool control file..."));
        QCOMPARE(ReadFile(work_ + "build.ctl"),
                 std::string("echo made by the control file > tool.log\r\n\r\ngpasm -q Example.ASM >> tool.log\r\n"));
        QCOMPARE(ReadFile(work_ + "tool.log"), std::string("made by the control file\n"));
        QVERIFY(std::filesystem::exists(work_ + "Example.cod"));
        QVERIFY(ui_->MessageTexts(MsgKind::Error).empty());

        // Reopened, the dialog shows what was stored.
        QVERIFY(RunBuildOptions([&](TWinPrjBuildOpt* dialog) {
            QCOMPARE(dialog->ControlFileMemo()->toPlainText(), lines.mid(0, 3).join(QLatin1Char('\n')));
            QCOMPARE(Child<QLineEdit>(dialog, "editCmdLine")->text(), commandLine);
            QVERIFY(dialog->ControlFileMemo()->isEnabled());
        }));
    }

    void ControlFileMemoHoldsAtMostSixtyFourLines()
    {
        MakeProject();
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
        QCOMPARE(session_->Project().BldLngLineNum, 63);
        QCOMPARE(session_->Project().BldLngLines[63], std::string("line 63"));
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::ProjectOptionsTest)
#include "ProjectOptionsTest.moc"
