// The project menu and the start-up chooser as the program runs them: zepa's main window with its
// debug engine and build over a temporary installation (the example project in DEMO, the build's
// assembler, the simulated VX Beta), the chooser and the project dialogs driven as a user would.

#include "core/hw/HwCtrl.h"
#include "core/platform/IniFile.h"
#include "gui/TUniButtonBox.h"
#include "gui/TWinImportHex.h"
#include "gui/TWinPrjEdit.h"
#include "gui/TWinPrjNew.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

// A program without a processor directive: the project's processor decides.
constexpr const char* kPlainSource = "        ORG     0\r\nstart:  nop\r\n        goto    start\r\n        END\r\n";

}  // namespace

class ProjectMenuTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;
    std::string example_;
    std::string exampleFile_;

    // Start-up as the program runs it, with its engine and build, on the given parameters.
    void StartUp(const std::vector<std::string>& parameters, bool expectStarted = true)
    {
        QVERIFY(rig_.Launch(parameters));
        QCOMPARE(rig_.window->StartProject(), expectStarted);
    }

    // Start-up with an empty history (or a missing project to create), then the main timer's tick that brings up the chooser, where
    // `act` answers.
    void StartWithChooser(std::function<void(TUniButtonBox*)> act, const std::vector<std::string>& parameters = {})
    {
        bool shown = false;
        WhenModalAppears<TUniButtonBox>([&shown, act](TUniButtonBox* box) {
            shown = true;
            act(box);
        });
        StartUp(parameters);
        QCOMPARE(rig_.session->Dirs().projectName, std::string("Example"));
        QVERIFY(rig_.session->Flags().useExampleLayout);
        QVERIFY(QTest::qWaitFor([&shown] { return shown; }, 5000));
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
    }

    // A DEMO project in the work directory with a source that assembles for any processor.
    void MakeWorkProject(const std::string& name)
    {
        std::string project = exampleFile_;
        ReplaceKey(project, "Project", "");
        WriteFile(rig_.work + name + ".ZPP", project);
        WriteFile(rig_.work + name + ".ASM", kPlainSource);
    }

    std::string History0() const
    {
        IniFile ini;
        if (ini.Load(rig_.app + "ZEPA.INI") != IniLoadResult::Ok)
            return "?";
        return ini.ReadString("Project History", "Project0", "");
    }

    QString Caption(const std::string& directory, const std::string& name) const
    {
        return QString::fromStdString("ZEPA: " + directory + name);
    }

    static void Click(QWidget* dialog, const char* button)
    {
        auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(found, button);
        found->click();
    }

private slots:
    // The application directory: the build's assembler and FPGA files, the simulated equipment, the
    // shipped template and the example in DEMO.
    void init()
    {
        QVERIFY(rig_.Init("zepa-project"));
        QVERIFY(rig_.MakeAppDir());
        example_ = rig_.app + "Projects/Examples/";
        std::filesystem::create_directories(rig_.work);
        const std::string shared = std::string(ZEPA_SOURCE_DIR) + "share/";
        WriteFile(rig_.app + "Template/T16F84A.ASM", ReadFile(shared + "Template/T16F84A.ASM"));
        exampleFile_ = ExampleProjectFile();
        ReplaceKey(exampleFile_, "Equipment", "0x00000000");
        WriteFile(example_ + "Example.ZPP", exampleFile_);
        WriteFile(example_ + "Example.ASM", ExampleSource());
    }

    void cleanup() { rig_.Cleanup(); }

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
        QVERIFY(!rig_.session->Flags().useExampleLayout);
        QCOMPARE(rig_.session->Dirs().project, example_);
        QCOMPARE(rig_.session->Dirs().projectName, std::string("Example"));
        QCOMPARE(rig_.window->windowTitle(), Caption(example_, "Example"));
        QVERIFY(rig_.window->TimerMain()->isActive());

        // The example is the project now: it is saved and remembered on exit.
        rig_.window->close();
        QCOMPARE(History0(), example_ + "Example");
    }

    void ChooserOpensAProject()
    {
        MakeWorkProject("Blink");
        rig_.ui->QueueFileName(rig_.work + "Blink.ZPP");
        StartWithChooser([](TUniButtonBox* box) { box->Button(2)->click(); });

        QCOMPARE(rig_.ui->FileDialogs().size(), std::size_t(1));
        QCOMPARE(rig_.ui->FileDialogs()[0].directory, rig_.app + "Projects/");
        QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Blink"));
        QVERIFY(rig_.ConsoleHas("Project loaded     : " + rig_.work + "Blink"));
        QVERIFY(std::filesystem::exists(rig_.work + "Blink.COD"));
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);  // the example was not the project
        QVERIFY(rig_.window->TimerMain()->isActive());
    }

    void ChooserOpenCancelledKeepsTheExampleWithoutName()
    {
        rig_.ui->QueueFileName(std::nullopt);
        StartWithChooser([](TUniButtonBox* box) { box->Button(2)->click(); });
        QVERIFY(rig_.session->Dirs().projectName.empty());
        QCOMPARE(rig_.window->windowTitle(), Caption(example_, "Example"));
        QVERIFY(rig_.ConsoleHas("No project opened, continuing work with:"));
        QVERIFY(rig_.ConsoleHas(rig_.app + "Projects/.ZPP"));

        const std::string iniBefore = ReadFile(rig_.app + "ZEPA.INI");
        rig_.window->close();
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);
        QCOMPARE(ReadFile(rig_.app + "ZEPA.INI"), iniBefore);
    }

    void ChooserCreatesANewProjectThatIsLoaded()
    {
        WhenModalAppears<TWinPrjNew>([this](TWinPrjNew* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Project -> New"));
            QVERIFY(dialog->TypeButton(NewProjectType::Asm)->isChecked());
            QVERIFY(dialog->MethodButton(NewProjectMethod::Template)->isChecked());
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(rig_.app + "Projects/"));
            QVERIFY(dialog->NameEdit()->text().isEmpty());
            QCOMPARE(dialog->EquipmentCombo()->currentText(), QStringLiteral("DEMO (no hardware access)"));
            QCOMPARE(dialog->PartCombo()->currentIndex(), 1);
            QCOMPARE(dialog->PartCombo()->currentText(), QStringLiteral("PIC16F84A"));
            QTest::keyClicks(dialog->NameEdit(), "Fresh");
            Click(dialog, "btnOK");
        });
        StartWithChooser([](TUniButtonBox* box) { box->Button(3)->click(); });

        const std::string projects = rig_.app + "Projects/";
        QCOMPARE(ReadFile(projects + "Fresh.ASM"), ReadFile(rig_.app + "Template/T16F84A.ASM"));
        QVERIFY(std::filesystem::exists(projects + "Fresh.COD"));  // built when it was loaded
        QCOMPARE(rig_.window->windowTitle(), Caption(projects, "Fresh"));
        QCOMPARE(rig_.window->StatusPanel(0)->text(), QStringLiteral("PIC16F84A"));
        QCOMPARE(rig_.window->EquipmentLabel()->text(), QStringLiteral("DEMO"));
        QVERIFY(rig_.ConsoleHas("Project loaded     : " + projects + "Fresh"));
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Error).empty());
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);

        rig_.window->close();
        QCOMPARE(History0(), projects + "Fresh");
    }

    void ChooserQuitEnds()
    {
        StartWithChooser([](TUniButtonBox* box) { box->Button(4)->click(); });
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Information), std::vector<std::string>{"See you later..."});
        QVERIFY(!rig_.window->isVisible());
        QCOMPARE(ReadFile(example_ + "Example.ZPP"), exampleFile_);
        QCOMPARE(History0(), std::string());
    }

    void MissingCommandLineProjectAlsoLeadsToTheChooser()
    {
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // "The project specified in command line does not exist! ..."
        // The new-project dialog for it comes first; cancelled, the chooser follows.
        bool offered = false;
        WhenModalAppears<TWinPrjNew>([&offered](TWinPrjNew* dialog) {
            offered = true;
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Missing"));
            QTest::keyClick(dialog->PathEdit(), Qt::Key_Escape);
        });
        StartWithChooser([](TUniButtonBox* box) { box->Button(4)->click(); }, {"Missing"});
        QVERIFY(offered);
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Confirmation)[0].starts_with("The project specified in command line"));
        QVERIFY(!rig_.window->isVisible());
        QVERIFY(!std::filesystem::exists(rig_.work + "Missing.ZPP"));
    }

    // Esc on the chooser goes on with the example on screen: never a project without a name, whose
    // build would look for "<directory>/.ASM".
    void ChooserClosedContinuesWithTheExample()
    {
        StartWithChooser([](TUniButtonBox* box) { box->reject(); });
        QCOMPARE(rig_.session->Dirs().projectName, std::string("Example"));
        QCOMPARE(rig_.session->Dirs().project, example_);
        QVERIFY(!rig_.session->Flags().useExampleLayout);
        QVERIFY(rig_.window->isVisible());
        rig_.Item("MenuProjectBuild")->trigger();
        QVERIFY(!rig_.ConsoleHas(example_ + ".ASM"));
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Error).empty());
        rig_.Item("BtnExit")->trigger();
        QVERIFY(!rig_.window->isVisible());
        QCOMPARE(History0(), example_ + "Example");
    }

    // Cancelling the file dialog of the reduced chooser offers the chooser again instead of going on
    // with the project that failed to load.
    void CancelAfterAFailedLoadOffersTheChooserAgain()
    {
        WriteFile(rig_.work + "Broken.ZPP", "[Something else]\r\n");
        int shown = 0;
        WhenModalAppears<TUniButtonBox>([this, &shown](TUniButtonBox* box) {
            ++shown;
            rig_.ui->QueueFileName(std::nullopt);
            WhenModalAppears<TUniButtonBox>([&shown](TUniButtonBox* again) {
                ++shown;
                again->Button(3)->click();  // Quit ZEPA
            });
            box->Button(1)->click();  // Open existing project, then Cancel
        });
        StartUp({"Broken"}, false);
        QCOMPARE(shown, 2);
        QCOMPARE(rig_.ui->FileDialogs().size(), std::size_t(1));
    }

    void BrokenProjectFileOffersTheReducedChooser()
    {
        const std::string broken = "[Something else]\r\n";
        WriteFile(rig_.work + "Broken.ZPP", broken);
        WhenModalAppears<TUniButtonBox>([this](TUniButtonBox* box) {
            QCOMPARE(box->height(), 175);
            QCOMPARE(box->Button(1)->text(), QStringLiteral("Open existing project"));
            QCOMPARE(box->Button(2)->text(), QStringLiteral("Create new project"));
            QCOMPARE(box->Button(3)->text(), QStringLiteral("Quit ZEPA"));
            QVERIFY(!box->Button(4)->isEnabled());
            WhenModalAppears<TWinPrjNew>([](TWinPrjNew* dialog) {
                QTest::keyClicks(dialog->NameEdit(), "Made");
                Click(dialog, "btnOK");
            });
            box->Button(2)->click();
        });
        StartUp({"Broken"});

        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).size(), std::size_t(1));
        const std::string error = rig_.ui->MessageTexts(MsgKind::Error)[0];
        QVERIFY(error.starts_with("Problem while loading project file:\r" + rig_.work + "Broken.ZPP"));
        QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Made"));
        QVERIFY(std::filesystem::exists(rig_.work + "Made.COD"));
        QCOMPARE(ReadFile(rig_.work + "Broken.ZPP"), broken);  // never saved over
        QVERIFY(rig_.session->ProjectOpen());
    }

    void QuitFromTheReducedChoosersNewProjectDialogEnds()
    {
        WriteFile(rig_.work + "Broken.ZPP", "[Something else]\r\n");
        WhenModalAppears<TUniButtonBox>([](TUniButtonBox* box) {
            WhenModalAppears<TWinPrjNew>([](TWinPrjNew* dialog) { Click(dialog, "btnQuit"); });
            box->Button(2)->click();
        });
        rig_.ui->QueueAnswer(MsgAnswer::Ok);   // the load's error
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // "The application ZEPA will be closed. Are you sure?"
        StartUp({"Broken"}, /*expectStarted*/ false);
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Confirmation),
                 std::vector<std::string>{"The application ZEPA will be closed. Are you sure?"});
        QCOMPARE(ReadFile(rig_.work + "Broken.ZPP"), std::string("[Something else]\r\n"));
    }

    void NewProjectDialogKeysAndButtons()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        bool checked = false;
        WhenModalAppears<TWinPrjNew>([this, &checked](TWinPrjNew* dialog) {
            // A blank in the name is typed, not taken for OK.
            dialog->NameEdit()->setFocus();
            QTest::keyClick(dialog->NameEdit(), Qt::Key_Space);
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral(" "));
            QVERIFY(rig_.ui->Messages().empty());
            dialog->NameEdit()->clear();

            // COD projects have no creation method and no HEX import.
            dialog->TypeButton(NewProjectType::Cod)->click();
            QVERIFY(!dialog->MethodButton(NewProjectMethod::Template)->parentWidget()->isEnabled());
            QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("btnImportHex"))->isEnabled());
            dialog->TypeButton(NewProjectType::Asm)->click();
            bool imported = false;
            WhenModalAppears<TWinImportHex>([&imported](TWinImportHex* import) {
                imported = true;
                import->reject();
            });
            Click(dialog, "btnImportHex");
            QVERIFY(imported);
            QVERIFY(dialog->isVisible());

            // Browse proposes the name in the path and takes the chosen file's; a double click on the
            // path does the same.
            QTest::keyClicks(dialog->NameEdit(), "Draft");
            rig_.ui->QueueFileName(rig_.root + "elsewhere/Other.ZPP");
            Click(dialog, "btnPrjSel");
            QCOMPARE(rig_.ui->FileDialogs().back().directory, rig_.work + "Draft");
            QCOMPARE(rig_.ui->FileDialogs().back().filter, std::string("ZEPA Project files (*.ZPP)"));
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(rig_.root + "elsewhere/"));
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Other"));
            rig_.ui->QueueFileName(std::nullopt);
            QTest::mouseDClick(dialog->PathEdit(), Qt::LeftButton);
            QCOMPARE(rig_.ui->FileDialogs().size(), std::size_t(2));
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Other"));
            dialog->MethodButton(NewProjectMethod::ExistingSource)->click();
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(rig_.work));
            QVERIFY(dialog->NameEdit()->text().isEmpty());

            // Changing the equipment empties the processor choice.
            dialog->EquipmentCombo()->setCurrentIndex(4);
            emit dialog->EquipmentCombo()->activated(4);
            QCOMPARE(dialog->PartCombo()->currentIndex(), -1);
            QCOMPARE(dialog->PartCombo()->count(), 25);

            // Space elsewhere presses OK; the failed OK holds the close box back, Esc still cancels.
            QTest::keyClick(dialog->PathEdit(), Qt::Key_Space);
            QCOMPARE(rig_.ui->Messages().back().text, std::string("Name must be specified!"));
            dialog->close();
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->PathEdit(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            checked = true;
        });
        rig_.Item("MenuProjectNew")->trigger();
        QVERIFY(checked);
        QVERIFY(!rig_.window->findChild<TWinPrjNew*>()->Confirmed());
        QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Blink"));

        // "Quit ZEPA" ends as Exit does: the open project is saved.
        WhenModalAppears<TWinPrjNew>([](TWinPrjNew* dialog) { Click(dialog, "btnQuit"); });
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.Item("MenuProjectNew")->trigger();
        QVERIFY(!rig_.window->isVisible());
        QCOMPARE(History0(), rig_.work + "Blink");
        QVERIFY(ReadFile(rig_.work + "Blink.ZPP").find("Project=" + rig_.work + "Blink.ZPP") != std::string::npos);
    }

    void EditChangesEquipmentAndProcessorAndReloads()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        QCOMPARE(rig_.window->StatusPanel(0)->text(), QStringLiteral("PIC16F84A"));
        bool edited = false;
        WhenModalAppears<TWinPrjEdit>([this, &edited](TWinPrjEdit* dialog) {
            QCOMPARE(dialog->NameLabel()->text(), QStringLiteral("Blink"));
            QCOMPARE(dialog->PathLabel()->text(), QString::fromStdString(rig_.work));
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
            rig_.ui->QueueAnswer(MsgAnswer::Yes);
            QTest::keyClick(dialog->EquipmentCombo(), Qt::Key_Space);  // Space presses OK
            edited = true;
        });
        rig_.Item("MenuProjectEdit")->trigger();
        QVERIFY(edited);

        QVERIFY(rig_.ConsoleHas("Restarting with new project parameters..."));
        QVERIFY(rig_.ConsoleHas("Device type        : PIC16F628"));
        QCOMPARE(rig_.session->Project().Equipment, EquipmentKind::VxBeta);
        QCOMPARE(rig_.session->Processor().index, 19);
        QCOMPARE(rig_.window->StatusPanel(0)->text(), QStringLiteral("PIC16F628"));
        QCOMPARE(rig_.window->EquipmentLabel()->text(), QStringLiteral("VX Beta"));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, rig_.work + "Blink"), ProjectFileResult::Read);
        QCOMPARE(saved.Equipment, EquipmentKind::VxBeta);
        QCOMPARE(int(saved.ProcType), 19);
        // The program was built anew for the new processor.
        QVERIFY(ReadFile(rig_.work + "Blink.LST").find("16F628") != std::string::npos);
    }

    // Project -> Reopen Project lists the projects of this and earlier runs, most recent first, and
    // opens the one chosen; the history written at the end keeps the project left behind.
    void ReopenListsRecentProjectsAndOpensOne()
    {
        MakeWorkProject("Blink");
        MakeWorkProject("Lamp");
        StartUp({"Blink"});
        rig_.ui->QueueFileName(rig_.work + "Lamp.ZPP");
        rig_.Item("MenuFileOpen")->trigger();
        QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Lamp"));

        auto* recent = rig_.window->findChild<QMenu*>(QStringLiteral("MenuRecentProjects"));
        QVERIFY(recent);
        emit recent->aboutToShow();
        const QList<QAction*> items = recent->actions();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items[0]->text(), QString::fromStdString("&1 " + rig_.work + "Blink.ZPP"));
        items[0]->trigger();
        QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Blink"));
        QVERIFY(rig_.ConsoleHas("Project -> Reopen Project"));

        rig_.window->close();
        IniFile ini;
        QCOMPARE(ini.Load(rig_.app + "ZEPA.INI"), IniLoadResult::Ok);
        QCOMPARE(ini.ReadString("Project History", "Project0", ""), rig_.work + "Blink");
        QCOMPARE(ini.ReadString("Project History", "Project1", ""), rig_.work + "Lamp");
    }

    void DeleteFromTheMenu()
    {
        MakeWorkProject("Blink");
        WriteFile(rig_.work + "Gone.ZPP", exampleFile_);
        WriteFile(rig_.work + "Gone.ZLE", "layout");
        WriteFile(rig_.work + "Gone.HEX", ":00000001FF\r\n");
        StartUp({"Blink"});
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.ui->QueueFileName(rig_.work + "Gone.ZPP");
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.Item("MenuProjectDelete")->trigger();
        QCOMPARE(rig_.ui->UnusedAnswers(), std::size_t(0));
        QVERIFY(!std::filesystem::exists(rig_.work + "Gone.ZPP"));
        QVERIFY(!std::filesystem::exists(rig_.work + "Gone.HEX"));
        QCOMPARE(ReadFile(rig_.work + "Gone.~ZP"), exampleFile_);
        QCOMPARE(ReadFile(rig_.work + "Gone.~ZL"), std::string("layout"));
        QVERIFY(rig_.ConsoleHas("Project deleted."));
        QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Blink"));
    }

    // "zepa ~/pic/Blink" for a project that does not exist, answered Yes: the new-project dialog comes
    // with that folder and name, and the project made there is the one loaded, folder and all.
    void CommandLineProjectToCreateIsCreatedThere()
    {
        const std::string folder = rig_.work + "pic/";
        bool offered = false;
        WhenModalAppears<TWinPrjNew>([&offered, folder](TWinPrjNew* dialog) {
            offered = true;
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(folder));
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Blink"));
            QCOMPARE(dialog->PartCombo()->currentText(), QStringLiteral("PIC16F84A"));
            Click(dialog, "btnOK");
        });
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // "The project specified in command line does not exist! ..."
        StartUp({folder + "Blink"});
        QVERIFY(QTest::qWaitFor([&offered] { return offered; }, 5000));
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
        QCOMPARE(ReadFile(folder + "Blink.ASM"), ReadFile(rig_.app + "Template/T16F84A.ASM"));
        QVERIFY(std::filesystem::exists(folder + "Blink.ZPP"));
        QCOMPARE(rig_.window->windowTitle(), Caption(folder, "Blink"));
        QVERIFY(!rig_.session->Flags().useExampleLayout);
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Error).empty());
        rig_.window->close();
        QCOMPARE(History0(), folder + "Blink");
    }

    // Browse for a project from a template is a save dialog, so a new name (and folder) can be given;
    // the folder is made when the project is created.
    void BrowseNamesANewProjectInANewFolder()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        const std::string folder = rig_.work + "new/lamp/";
        WhenModalAppears<TWinPrjNew>([this, folder](TWinPrjNew* dialog) {
            rig_.ui->QueueFileName(folder + "Lamp.ZPP");
            Click(dialog, "btnPrjSel");
            QVERIFY(rig_.ui->FileDialogs().back().save);
            QCOMPARE(dialog->PathEdit()->text(), QString::fromStdString(folder));
            QCOMPARE(dialog->NameEdit()->text(), QStringLiteral("Lamp"));
            Click(dialog, "btnOK");
        });
        rig_.Item("MenuProjectNew")->trigger();
        QVERIFY(std::filesystem::exists(folder + "Lamp.ZPP"));
        QVERIFY(std::filesystem::exists(folder + "Lamp.ASM"));
        QCOMPARE(rig_.window->windowTitle(), Caption(folder, "Lamp"));
    }

    // Edit on the simulated VX Beta to another processor: the FPGA is configured for it and the new
    // program is uploaded without errors; the source is changed to the new processor when the user
    // agrees.
    void EditToAnotherProcessorReconfiguresTheEquipment()
    {
        std::string project = exampleFile_;
        ReplaceKey(project, "Project", "");
        ReplaceKey(project, "Equipment", "0x00000004");
        WriteFile(rig_.work + "Blink.ZPP", project);
        WriteFile(rig_.work + "Blink.ASM", std::string("        LIST P=16F84A\r\n        #include <p16f84a.inc>\r\n") +
                                               kPlainSource);
        StartUp({"Blink"});
        QCOMPARE(rig_.window->EquipmentLabel()->text(), QStringLiteral("VX Beta"));
        const auto& lines = rig_.session->Console().Lines();
        const auto fpgaDone = [&lines] { return std::count(lines.begin(), lines.end(), "FPGA configuration done."); };
        const auto before = fpgaDone();
        QVERIFY(before >= 1);

        WhenModalAppears<TWinPrjEdit>([](TWinPrjEdit* dialog) {
            dialog->PartCombo()->setCurrentIndex(dialog->PartCombo()->findText(QStringLiteral("PIC16F628")));
            Click(dialog, "btnOK");
        });
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // the change of the project's parameters
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // change the source's processor
        rig_.Item("MenuProjectEdit")->trigger();

        QCOMPARE(rig_.session->Processor().index, 19);
        QCOMPARE(fpgaDone(), before + 1);
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Error).empty());
        QVERIFY(!rig_.ConsoleHas("Error1: Cannot load code to emulator!"));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        const std::string source = ReadFile(rig_.work + "Blink.ASM");
        QVERIFY(source.find("LIST P=16F628\r\n") != std::string::npos);
        QVERIFY(source.find("#include <p16f628.inc>") != std::string::npos);
        QVERIFY(ReadFile(rig_.work + "Blink.LST").find("16F628") != std::string::npos);
    }

    // A project file written "Low.zpp" opens by either spelling, and Exit saves it in place.
    void LowerCaseProjectFileOpensAndIsSavedInPlace()
    {
        for (const char* parameter : {"Low.zpp", "Low"}) {
            std::string project = exampleFile_;
            ReplaceKey(project, "Project", "");
            WriteFile(rig_.work + "Low.zpp", project);
            WriteFile(rig_.work + "Low.ASM", kPlainSource);
            StartUp({parameter});
            QVERIFY(rig_.ui->MessageTexts(MsgKind::Confirmation).empty());
            QCOMPARE(rig_.window->windowTitle(), Caption(rig_.work, "Low"));
            QVERIFY(!rig_.session->Flags().useExampleLayout);
            rig_.window->close();
            QVERIFY(!std::filesystem::exists(rig_.work + "Low.ZPP"));
            QVERIFY(ReadFile(rig_.work + "Low.zpp").find("Project=" + rig_.work + "Low.zpp") != std::string::npos);
            rig_.Stop();
        }
    }

    // Deleting the open project closes it: the chooser offers what to do next, and leaving the program
    // then does not write the deleted project file back.
    void DeletingTheOpenProjectOffersTheChooser()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        bool offered = false;
        WhenModalAppears<TUniButtonBox>([&offered](TUniButtonBox* box) {
            offered = true;
            box->Button(1)->click();  // go on with the example
        });
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.ui->QueueFileName(rig_.work + "Blink.ZPP");
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.Item("MenuProjectDelete")->trigger();
        QVERIFY(offered);
        QVERIFY(!std::filesystem::exists(rig_.work + "Blink.ZPP"));
        QCOMPARE(rig_.window->windowTitle(), Caption(example_, "Example"));

        rig_.window->close();
        QVERIFY(!std::filesystem::exists(rig_.work + "Blink.ZPP"));
        QCOMPARE(History0(), example_ + "Example");
    }

    // Quitting from that chooser ends the program with nothing saved.
    void QuitAfterDeletingTheOpenProjectWritesNothingBack()
    {
        MakeWorkProject("Blink");
        StartUp({"Blink"});
        WhenModalAppears<TUniButtonBox>([](TUniButtonBox* box) { box->Button(4)->click(); });
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.ui->QueueFileName(rig_.work + "Blink.ZPP");
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        rig_.Item("MenuProjectDelete")->trigger();
        QVERIFY(!std::filesystem::exists(rig_.work + "Blink.ZPP"));
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Information), std::vector<std::string>{"See you later..."});
        QVERIFY(!rig_.window->isVisible());
        QVERIFY(!std::filesystem::exists(rig_.work + "Blink.ZPP"));
        QVERIFY(History0() != rig_.work + "Blink");
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::ProjectMenuTest)
#include "ProjectMenuTest.moc"
