// The project menu and the start-up chooser as the program runs them: zepa's main window with its
// debug engine and build over a temporary installation (the example project in DEMO, the build's
// assembler, the simulated VX Beta), the chooser and the project dialogs driven as a user would.

#include "core/hw/HwCtrl.h"
#include "core/platform/IniFile.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/TMain.h"
#include "gui/TUniButtonBox.h"
#include "gui/TWinImportHex.h"
#include "gui/TWinPrjEdit.h"
#include "gui/TWinPrjNew.h"
#include "gui/ZepaEngine.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

// Runs `act` on the first modal dialog of type T that opens. Dialogs opened from `act` need their own
// WhenModal, set up before.
template <typename T>
void WhenModal(std::function<void(T*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

// A program without a processor directive: the project's processor decides.
constexpr const char* kPlainSource = "        ORG     0\r\nstart:  nop\r\n        goto    start\r\n        END\r\n";

}  // namespace

class ProjectMenuTest : public QObject {
    Q_OBJECT

private:
    std::string root_, app_, work_, example_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    PosixProcess process_;
    std::unique_ptr<ZepaEngine> engine_;
    std::string exampleFile_;

    // Start-up as the program runs it, with its engine and build, on the given parameters.
    void StartUp(const std::vector<std::string>& parameters, bool expectStarted = true)
    {
        session_ = std::make_unique<Session>(*ui_, *clock_, app_, work_, 1280);
        LoadGlobalOptionsAtStart(*session_);
        CheckHelpFile(*session_);
        window_ = std::make_unique<TMain>(*session_, *ui_);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        WriteBanner(*session_);
        QCOMPARE(SelectStartProject(*session_, parameters), StartupResult::Continue);
        window_->show();
        QCOMPARE(window_->StartProject(), expectStarted);
    }

    // Start-up with an empty history (or a missing project to create), then the main timer's tick that brings up the chooser, where
    // `act` answers.
    void StartWithChooser(std::function<void(TUniButtonBox*)> act, const std::vector<std::string>& parameters = {})
    {
        bool shown = false;
        WhenModal<TUniButtonBox>([&shown, act](TUniButtonBox* box) {
            shown = true;
            act(box);
        });
        StartUp(parameters);
        QCOMPARE(session_->Dirs().projectName, std::string("Example"));
        QVERIFY(session_->Flags().useExampleLayout);
        QVERIFY(QTest::qWaitFor([&shown] { return shown; }, 5000));
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
    }

    // A DEMO project in the work directory with a source that assembles for any processor.
    void MakeWorkProject(const std::string& name)
    {
        std::string project = exampleFile_;
        ReplaceKey(project, "Project", "");
        WriteFile(work_ + name + ".ZPP", project);
        WriteFile(work_ + name + ".ASM", kPlainSource);
    }

    std::string History0() const
    {
        IniFile ini;
        if (ini.Load(app_ + "ZEPA.INI") != IniLoadResult::Ok)
            return "?";
        return ini.ReadString("Project History", "Project0", "");
    }

    bool ConsoleHas(const std::string& line) const
    {
        const auto& lines = session_->Console().Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    QString Caption(const std::string& directory, const std::string& name) const
    {
        return QString::fromStdString("ZEPA: " + directory + name);
    }

    QAction* Item(const char* name) const { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

    static void Click(QWidget* dialog, const char* button)
    {
        auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(found, button);
        found->click();
    }

private slots:
    void init()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-project-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()) != nullptr);
        root_ = std::filesystem::canonical(pattern).string() + "/";
        app_ = root_ + "app/";
        work_ = root_ + "work/";
        example_ = app_ + "Projects/Examples/";
        // The application directory: the build's assembler and FPGA files, the simulated equipment, the
        // shipped template and the example in DEMO.
        std::filesystem::create_directories(app_ + "Projects");
        std::filesystem::create_directories(work_);
        const std::string built = ZEPA_APP_DIR;
        const std::string shared = std::string(ZEPA_SOURCE_DIR) + "share/";
        std::filesystem::create_directory_symlink(built + "Asm", app_ + "Asm");
        std::filesystem::create_directory_symlink(built + "Hardware", app_ + "Hardware");
        WriteFile(app_ + "ZEPA.INI", ReadFile(shared + "ZEPA.INI.default"));
        WriteFile(app_ + "Info/Help/Index.htm", "<html></html>");
        WriteFile(app_ + "Template/T16F84A.ASM", ReadFile(shared + "Template/T16F84A.ASM"));
        exampleFile_ = ReadFile(shared + "Projects/Examples/Example.ZPP");
        ReplaceKey(exampleFile_, "Equipment", "0x00000000");
        ReplaceKey(exampleFile_, "ShowHeaderInfo", "0");
        WriteFile(example_ + "Example.ZPP", exampleFile_);
        WriteFile(example_ + "Example.ASM", ReadFile(shared + "Projects/Examples/Example.ASM"));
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

    void ChooserContinuesWithTheExample()
    {
        StartWithChooser([](TUniButtonBox* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Select action..."));
            QCOMPARE(box->height(), 220);
            const QStringList captions = {"Continue to use an EXAMPLE project", "Open existing project",
                                          "Create new project", "Quit ZEPA"};
            for (int i = 1; i <= 4; ++i) {
                QCOMPARE(box->Button(i)->objectName(), QStringLiteral("Button%1").arg(i));
                QCOMPARE(box->Button(i)->text(), captions[i - 1]);
                QVERIFY(box->Button(i)->isEnabled());
            }
            box->Button(1)->click();
        });
        QVERIFY(!session_->Flags().useExampleLayout);
        QCOMPARE(session_->Dirs().project, example_);
        QCOMPARE(session_->Dirs().projectName, std::string("Example"));
        QCOMPARE(window_->windowTitle(), Caption(example_, "Example"));
        QVERIFY(window_->TimerMain()->isActive());

        // The example is the project now: it is saved and remembered on exit.
        window_->close();
        QCOMPARE(History0(), example_ + "Example");
    }

    void ChooserOpensAProject()
    {
        MakeWorkProject("Blink");
        ui_->QueueFileName(work_ + "Blink.ZPP");
        StartWithChooser([](TUniButtonBox* box) { box->Button(2)->click(); });

        QCOMPARE(ui_->FileDialogs().size(), std::size_t(1));
        QCOMPARE(ui_->FileDialogs()[0].directory, app_ + "Projects/");
        QCOMPARE(window_->windowTitle(), Caption(work_, "Blink"));
        QVERIFY(ConsoleHas("Project loaded     : " + work_ + "Blink"));
        QVERIFY(std::filesystem::exists(work_ + "Blink.COD"));
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);  // the example was not the project
        QVERIFY(window_->TimerMain()->isActive());
    }

    void ChooserOpenCancelledKeepsTheExampleWithoutName()
    {
        ui_->QueueFileName(std::nullopt);
        StartWithChooser([](TUniButtonBox* box) { box->Button(2)->click(); });
        QVERIFY(session_->Dirs().projectName.empty());
        QCOMPARE(window_->windowTitle(), Caption(example_, "Example"));
        QVERIFY(ConsoleHas("No project opened, continuing work with:"));
        QVERIFY(ConsoleHas(app_ + "Projects/.ZPP"));

        const std::string iniBefore = ReadFile(app_ + "ZEPA.INI");
        window_->close();
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);
        QCOMPARE(ReadFile(app_ + "ZEPA.INI"), iniBefore);
    }

    void ChooserCreatesANewProjectThatIsLoaded()
    {
        WhenModal<TWinPrjNew>([this](TWinPrjNew* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Project -> New"));
            QVERIFY(dialog->TypeButton(NewProjectType::Asm)->isChecked());
            QVERIFY(dialog->MethodButton(NewProjectMethod::Template)->isChecked());
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(app_ + "Projects/"));
            QVERIFY(dialog->NameEdit()->text().isEmpty());
            QCOMPARE(dialog->EquipmentCombo()->currentText(), QStringLiteral("DEMO (no hardware access)"));
            QCOMPARE(dialog->PartCombo()->currentIndex(), 1);
            QCOMPARE(dialog->PartCombo()->currentText(), QStringLiteral("PIC16F84A"));
            QTest::keyClicks(dialog->NameEdit(), "Fresh");
            Click(dialog, "btnOK");
        });
        StartWithChooser([](TUniButtonBox* box) { box->Button(3)->click(); });

        const std::string projects = app_ + "Projects/";
        QCOMPARE(ReadFile(projects + "Fresh.ASM"), ReadFile(app_ + "Template/T16F84A.ASM"));
        QVERIFY(std::filesystem::exists(projects + "Fresh.COD"));  // built when it was loaded
        QCOMPARE(window_->windowTitle(), Caption(projects, "Fresh"));
        QCOMPARE(window_->StatusPanel(0)->text(), QStringLiteral("PIC16F84A"));
        QCOMPARE(window_->EquipmentLabel()->text(), QStringLiteral("DEMO"));
        QVERIFY(ConsoleHas("Project loaded     : " + projects + "Fresh"));
        QVERIFY(ui_->MessageTexts(MsgKind::Error).empty());
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);

        window_->close();
        QCOMPARE(History0(), projects + "Fresh");
    }

    void ChooserQuitEnds()
    {
        StartWithChooser([](TUniButtonBox* box) { box->Button(4)->click(); });
        QCOMPARE(ui_->MessageTexts(MsgKind::Information), std::vector<std::string>{"See you later..."});
        QVERIFY(!window_->isVisible());
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);
        QCOMPARE(History0(), std::string());
    }

    void MissingCommandLineProjectAlsoLeadsToTheChooser()
    {
        ui_->QueueAnswer(MsgAnswer::Yes);  // "The project specified in command line does not exist! ..."
        StartWithChooser([](TUniButtonBox* box) { box->Button(4)->click(); }, {"Missing"});
        QVERIFY(ui_->MessageTexts(MsgKind::Confirmation)[0].starts_with("The project specified in command line"));
        QVERIFY(!window_->isVisible());
        QVERIFY(!std::filesystem::exists(work_ + "Missing.ZPP"));
    }

    void ChooserClosedLeavesNoProject()
    {
        StartWithChooser([](TUniButtonBox* box) { box->reject(); });
        QVERIFY(session_->Dirs().projectName.empty());
        QVERIFY(!session_->Flags().useExampleLayout);
        QVERIFY(window_->isVisible());
        Item("BtnExit")->trigger();
        QVERIFY(!window_->isVisible());
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);
        QCOMPARE(History0(), std::string());
    }

    void BrokenProjectFileOffersTheReducedChooser()
    {
        const std::string broken = "[Something else]\r\n";
        WriteFile(work_ + "Broken.ZPP", broken);
        WhenModal<TUniButtonBox>([this](TUniButtonBox* box) {
            QCOMPARE(box->height(), 175);
            QCOMPARE(box->Button(1)->text(), QStringLiteral("Open existing project"));
            QCOMPARE(box->Button(2)->text(), QStringLiteral("Create new project"));
            QCOMPARE(box->Button(3)->text(), QStringLiteral("Quit ZEPA"));
            QVERIFY(!box->Button(4)->isEnabled());
            WhenModal<TWinPrjNew>([](TWinPrjNew* dialog) {
                QTest::keyClicks(dialog->NameEdit(), "Made");
                Click(dialog, "btnOK");
            });
            box->Button(2)->click();
        });
        StartUp({"Broken"});

        QCOMPARE(ui_->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        QVERIFY(ui_->MessageTexts(MsgKind::Error)[0].starts_with("Problem while loading project file:\r" + work_ +
                                                                 "Broken.ZPP"));
        QCOMPARE(window_->windowTitle(), Caption(work_, "Made"));
        QVERIFY(std::filesystem::exists(work_ + "Made.COD"));
        QCOMPARE(ReadFile(work_ + "Broken.ZPP"), broken);  // never saved over
        QVERIFY(session_->ProjectOpen());
    }

    void QuitFromTheReducedChoosersNewProjectDialogEnds()
    {
        WriteFile(work_ + "Broken.ZPP", "[Something else]\r\n");
        WhenModal<TUniButtonBox>([](TUniButtonBox* box) {
            WhenModal<TWinPrjNew>([](TWinPrjNew* dialog) { Click(dialog, "btnQuit"); });
            box->Button(2)->click();
        });
        ui_->QueueAnswer(MsgAnswer::Ok);   // the load's error
        ui_->QueueAnswer(MsgAnswer::Yes);  // "The application ZEPA will be closed. Are you sure?"
        StartUp({"Broken"}, /*expectStarted*/ false);
        QCOMPARE(ui_->MessageTexts(MsgKind::Confirmation),
                 std::vector<std::string>{"The application ZEPA will be closed. Are you sure?"});
        QCOMPARE(ReadFile(work_ + "Broken.ZPP"), std::string("[Something else]\r\n"));
    }

    void NewProjectDialogKeysAndButtons()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        bool checked = false;
        WhenModal<TWinPrjNew>([this, &checked](TWinPrjNew* dialog) {
            // A blank in the name is typed, not taken for OK.
            dialog->NameEdit()->setFocus();
            QTest::keyClick(dialog->NameEdit(), Qt::Key_Space);
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral(" "));
            QVERIFY(ui_->Messages().empty());
            dialog->NameEdit()->clear();

            // COD projects have no creation method and no HEX import.
            dialog->TypeButton(NewProjectType::Cod)->click();
            QVERIFY(!dialog->MethodButton(NewProjectMethod::Template)->parentWidget()->isEnabled());
            QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("btnImportHex"))->isEnabled());
            dialog->TypeButton(NewProjectType::Asm)->click();
            bool imported = false;
            WhenModal<TWinImportHex>([&imported](TWinImportHex* import) {
                imported = true;
                import->reject();
            });
            Click(dialog, "btnImportHex");
            QVERIFY(imported);
            QVERIFY(dialog->isVisible());

            // Browse proposes the name in the path and takes the chosen file's; a double click on the
            // path does the same.
            QTest::keyClicks(dialog->NameEdit(), "Draft");
            ui_->QueueFileName(root_ + "elsewhere/Other.ZPP");
            Click(dialog, "btnPrjSel");
            QCOMPARE(ui_->FileDialogs().back().directory, work_ + "Draft");
            QCOMPARE(ui_->FileDialogs().back().filter, std::string("ZEPA Project files (*.ZPP)"));
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(root_ + "elsewhere/"));
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Other"));
            ui_->QueueFileName(std::nullopt);
            QTest::mouseDClick(dialog->PathEdit(), Qt::LeftButton);
            QCOMPARE(ui_->FileDialogs().size(), std::size_t(2));
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Other"));
            dialog->MethodButton(NewProjectMethod::ExistingSource)->click();
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(work_));
            QVERIFY(dialog->NameEdit()->text().isEmpty());

            // Changing the equipment empties the processor choice.
            dialog->EquipmentCombo()->setCurrentIndex(4);
            emit dialog->EquipmentCombo()->activated(4);
            QCOMPARE(dialog->PartCombo()->currentIndex(), -1);
            QCOMPARE(dialog->PartCombo()->count(), 25);

            // Space elsewhere presses OK; the failed OK holds the close box back, Esc still cancels.
            QTest::keyClick(dialog->PathEdit(), Qt::Key_Space);
            QCOMPARE(ui_->Messages().back().text, std::string("Name must be specified!"));
            dialog->close();
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->PathEdit(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            checked = true;
        });
        Item("MenuProjectNew")->trigger();
        QVERIFY(checked);
        QVERIFY(!window_->findChild<TWinPrjNew*>()->Confirmed());
        QCOMPARE(window_->windowTitle(), Caption(work_, "Blink"));

        // "Quit ZEPA" ends as Exit does: the open project is saved.
        WhenModal<TWinPrjNew>([](TWinPrjNew* dialog) { Click(dialog, "btnQuit"); });
        ui_->QueueAnswer(MsgAnswer::Yes);
        Item("MenuProjectNew")->trigger();
        QVERIFY(!window_->isVisible());
        QCOMPARE(History0(), work_ + "Blink");
        QVERIFY(ReadFile(work_ + "Blink.ZPP").find("Project=" + work_ + "Blink.ZPP") != std::string::npos);
    }

    void EditChangesEquipmentAndProcessorAndReloads()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        QCOMPARE(window_->StatusPanel(0)->text(), QStringLiteral("PIC16F84A"));
        bool edited = false;
        WhenModal<TWinPrjEdit>([this, &edited](TWinPrjEdit* dialog) {
            QCOMPARE(dialog->NameLabel()->text(), QStringLiteral("Blink"));
            QCOMPARE(dialog->PathLabel()->text(), QString::fromStdString(work_));
            QCOMPARE(dialog->TypeLabel()->text(), QStringLiteral("ASM"));
            QCOMPARE(dialog->EquipmentLabel()->text(), QStringLiteral("DEMO mode (no hardware access)"));
            QCOMPARE(dialog->PartLabel()->text(), QStringLiteral("PIC16F84A"));
            QVERIFY(dialog->TypeButton(0)->isChecked());
            QCOMPARE(dialog->EquipmentCombo()->currentIndex(), 0);
            QCOMPARE(dialog->PartCombo()->currentText(), QStringLiteral("PIC16F84A"));

            // VX Beta has the PIC16F84A too: it stays chosen.
            dialog->EquipmentCombo()->setCurrentIndex(2);
            emit dialog->EquipmentCombo()->activated(2);
            QCOMPARE(dialog->PartCombo()->currentText(), QStringLiteral("PIC16F84A"));
            dialog->PartCombo()->setCurrentIndex(dialog->PartCombo()->findText(QStringLiteral("PIC16F628")));
            ui_->QueueAnswer(MsgAnswer::Yes);
            QTest::keyClick(dialog->EquipmentCombo(), Qt::Key_Space);  // Space presses OK
            edited = true;
        });
        Item("MenuProjectEdit")->trigger();
        QVERIFY(edited);

        QVERIFY(ConsoleHas("Restarting with new project parameters..."));
        QVERIFY(ConsoleHas("Device type        : PIC16F628"));
        QCOMPARE(session_->Project().Equipment, EquipmentKind::VxBeta);
        QCOMPARE(session_->Processor().index, 19);
        QCOMPARE(window_->StatusPanel(0)->text(), QStringLiteral("PIC16F628"));
        QCOMPARE(window_->EquipmentLabel()->text(), QStringLiteral("VX Beta"));
        QVERIFY(session_->Hw().HardwareEnabled());
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, work_ + "Blink"), ProjectFileResult::Read);
        QCOMPARE(saved.Equipment, EquipmentKind::VxBeta);
        QCOMPARE(int(saved.ProcType), 19);
        // The program was built anew for the new processor.
        QVERIFY(ReadFile(work_ + "Blink.LST").find("16F628") != std::string::npos);
    }

    void DeleteFromTheMenu()
    {
        MakeWorkProject("Blink");
        WriteFile(work_ + "Gone.ZPP", exampleFile_);
        WriteFile(work_ + "Gone.ZLE", "layout");
        WriteFile(work_ + "Gone.HEX", ":00000001FF\r\n");
        StartUp({"Blink"});
        ui_->QueueAnswer(MsgAnswer::Yes);
        ui_->QueueFileName(work_ + "Gone.ZPP");
        ui_->QueueAnswer(MsgAnswer::Yes);
        Item("MenuProjectDelete")->trigger();
        QCOMPARE(ui_->UnusedAnswers(), std::size_t(0));
        QVERIFY(!std::filesystem::exists(work_ + "Gone.ZPP"));
        QVERIFY(!std::filesystem::exists(work_ + "Gone.HEX"));
        QCOMPARE(ReadFile(work_ + "Gone.~ZP"), exampleFile_);
        QCOMPARE(ReadFile(work_ + "Gone.~ZL"), std::string("layout"));
        QVERIFY(ConsoleHas("Project deleted."));
        QCOMPARE(window_->windowTitle(), Caption(work_, "Blink"));
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::ProjectMenuTest)
#include "ProjectMenuTest.moc"
