// The main window on the example project, assembled with gpasm at test time: the source code and
// program memory windows, the menus, the status bar driven by a scripted debug engine, the poll around
// modal dialogs, and the window layout saved and restored.

#include "core/views/DebugCommands.h"
#include "gui/ColorTagList.h"
#include "gui/QtUi.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace zepa::gui {

using namespace test;

namespace {

// A debug engine that does what the test tells it: a step moves the PC by one, run and halt set the
// running flag. Every command is recorded. It offers every command but those the test withholds.
class ScriptedEngine final : public DebugCommands {
public:
    // Offers a command unless the test put it in withheld; withheld starts empty, so by default
    // every command is offered.
    bool Offers(DebugCommand command) const override { return !withheld.contains(command); }
    // The command and its context are recorded before anything else, so a test can check both even
    // for commands that fall to the default branch and leave the target unchanged.
    void Execute(DebugCommand command, const CommandContext& context) override
    {
        executed.push_back(command);
        contexts.push_back(context);
        // duringCommand is moved into a local and cleared before it runs. It therefore fires for
        // one command only, and an Execute reached from inside it would not run it again.
        if (duringCommand) {
            auto once = std::move(duringCommand);
            duringCommand = nullptr;
            once();
        }
        // Only these four commands change the snapshot. Step and AsmStep both advance the PC by
        // one, so two steps from reset read PC 0x002. Run and Halt set or clear the running flag
        // that the Run/Halt button text follows.
        switch (command) {
        case DebugCommand::Step:
        case DebugCommand::AsmStep: ++target.pc; break;
        case DebugCommand::Run: target.running = true; break;
        case DebugCommand::Halt: target.running = false; break;
        default: break;
        }
    }
    // Counts polls so a test can see that a full update asked the engine to poll (polls > 0).
    void Poll() override { ++polls; }
    // Runs while a command is being carried out, as a long step loop lets window events through.
    std::function<void()> duringCommand;
    TargetSnapshot Target() const override { return target; }
    // Called by the window after a break has been reported; the break test checks that the flag is
    // false afterwards.
    void ClearBreak() override { target.breakDetected = false; }

    // Returned by value from Target(); tests write its fields directly and then call UpdateAll or
    // GetAndUpdateAll so the windows read them.
    TargetSnapshot target;
    std::set<DebugCommand> withheld;
    // executed and contexts grow in step, one entry each per Execute, so back() of both describes
    // the same command.
    std::vector<DebugCommand> executed;
    std::vector<CommandContext> contexts;
    int polls = 0;
};

// One expected menu action: its object name, text, shortcut, and whether it is enabled and visible
// right after the project starts.
struct ItemSpec {
    const char* name;
    const char* text;
    QKeySequence keys;
    bool enabled;
    bool visible;
};

}  // namespace

class ViewWindowsTest : public QObject {
    Q_OBJECT

private:
    // A real Qt Ui, used only where a genuine modal dialog must open; init rebuilds it for each
    // test.
    std::unique_ptr<QtUi> qtUi_;
    // init assigns a fresh engine, so recorded commands, withheld commands and target state never
    // carry over between tests.
    ScriptedEngine engine_;
    // The test's engine stands in for the program's.
    ZepaRig rig_{ZepaRig::Engine::None};

    // zepa on the example project with the scripted engine, the scripted Ui or `ui` answering.
    void Start(Ui* ui = nullptr)
    {
        // With ui null, the rig's scripted Ui answers messages; the modal-dialog test passes the
        // real QtUi instead.
        QVERIFY(rig_.Launch({"Example"}, ui));
        // The engine is installed before StartProject, so the windows the project start builds
        // already read the scripted target.
        rig_.window->SetDebugCommands(&engine_);
        QVERIFY(rig_.window->StartProject());
    }

    QString PanelText(int index) const { return rig_.window->StatusPanel(index)->text(); }

    // The line of an address in the program memory window as it reads on screen.
    QString ProgramLine(int address) const { return rig_.window->ProgMem()->List()->DisplayText(address); }

private slots:
    // An application directory with only the help entry page: the program's own defaults.
    void init()
    {
        // Each test gets a fresh application and work directory under this name; cleanup removes
        // them.
        QVERIFY(rig_.Init("zepa-views-gui"));
        WriteFile(rig_.app + "Info/Help/Index.htm", "<html></html>");
        qtUi_ = std::make_unique<QtUi>();
        // Reassigns the engine member in place, because the window keeps a pointer to engine_
        // across Start calls.
        engine_ = ScriptedEngine{};
    }

    // Runs after every test, including one whose check failed, so a failed test leaves no
    // directories or windows behind.
    void cleanup() { rig_.Cleanup(); }

    void ExampleShowsSourceAndProgramMemory()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        QVERIFY(rig_.ui->Messages().empty());

        TMDIProgMem* program = rig_.window->ProgMem();
        QVERIFY(program->isVisible());
        // One line per program word of the device, unused words included.
        QCOMPARE(program->List()->LineCount(), 1024);  // PIC16F84A
        // The "=>" marks the PC line; address 0 holds the reset goto, and the following words are
        // unused until the code resumes.
        QVERIFY(ProgramLine(0).startsWith(QStringLiteral("0000:   T =>         goto    start")));
        QVERIFY(ProgramLine(1).contains(QStringLiteral("*** Unused program memory location. ***")));
        QVERIFY(ProgramLine(4).startsWith(QStringLiteral("0004:   T            retfie")));
        QCOMPARE(program->SelectedAddress(), 0);
        QCOMPARE(program->StatusPanel(0)->text(), QStringLiteral("PC: 0x0000"));
        // The disassembly gives the goto its numeric target, which shows that the label start sits
        // at 0x005.
        QCOMPARE(program->StatusPanel(1)->text(), QStringLiteral("DisAsm: goto    0x005"));
        QCOMPARE(program->StatusPanel(3)->text(), QStringLiteral("File: Example.ASM"));

        TMDISrcCode* source = rig_.window->SrcCode();
        QVERIFY(source->isVisible());
        QTabBar* tabs = source->Tabs();
        // Two file tabs, one for the source and one for its include file, followed by a "?" tab.
        // Only the "?" tab stays when the debug file is missing.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Example.ASM"));
        QCOMPARE(tabs->tabText(1).toLower(), QStringLiteral("p16f84a.inc"));
        // The include file's tab is compared in lower case, so the test does not depend on the
        // case of the name the build records.
        QCOMPARE(tabs->tabText(2), QStringLiteral("?"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(source->windowTitle(), QString::fromStdString("Source Code: " + rig_.work + "Example.ASM"));
        const int line = source->List()->CurrentRow();
        QVERIFY(source->List()->DisplayText(line).contains(QStringLiteral("goto    start")));
        // Stored lines begin with an 11-character colour tag such as "<c:$0000CC>". The PC line
        // carries this one, so comparing the first 11 characters checks the PC mark rather than
        // the text.
        QCOMPARE(QString::fromStdString(source->List()->Lines()[std::size_t(line)].substr(0, 11)),
                 QStringLiteral("<c:$0000CC>"));  // the PC line
        QCOMPARE(PanelText(0), QStringLiteral("PIC16F84A"));
    }

    void MenusShortcutsAndStates()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        const ItemSpec items[] = {
            {"MenuFileOpen", "&Open Project", QKeySequence(Qt::CTRL | Qt::Key_O), true, true},
            {"MenuFileQuit", "&Quit without saving", QKeySequence(Qt::SHIFT | Qt::Key_Q), true, true},
            {"MenuFileExit", "E&xit and save enviroment", QKeySequence(Qt::Key_Q), true, true},
            {"MenuProjectReopen", "&Reopen Project", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R), true, true},
            {"MenuProjectCopy", "&Copy", QKeySequence(), false, true},
            {"MenuProjectUndelete", "&Undelete", QKeySequence(), false, true},
            {"MenuProjectBuild", "&Build", QKeySequence(Qt::Key_F10), true, true},
            {"MenuEditRegisters", "&Registers", QKeySequence(), false, false},
            {"MenuEditW", "&W Register", QKeySequence(), true, true},
            {"MenuEditPrescaler", "&Prescaler", QKeySequence(), true, true},
            {"MenuEditSource", "&Source Code", QKeySequence(Qt::Key_F12), true, true},
            {"MenuEditGotoSource", "&Goto Current Source Location", QKeySequence(Qt::Key_F11), true, true},
            {"MenuSearchFind", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F), false, true},
            {"MenuSearchNext", "Find &Next", QKeySequence(Qt::Key_F3), false, true},
            {"MenuViewSource", "&Source Code", QKeySequence(Qt::Key_1), true, true},
            {"MenuViewProgram", "&Program Memory", QKeySequence(Qt::Key_2), true, true},
            {"MenuViewStopwatch", "Stopwatc&h", QKeySequence(Qt::Key_9), true, true},
            {"MenuViewConsole", "C&onsole", QKeySequence(Qt::Key_C), true, true},
            {"MenuViewBuildResults", "&Build Results", QKeySequence(Qt::Key_U), true, true},
            {"MenuRunRun", "&Run", QKeySequence(Qt::Key_F9), true, true},
            {"MenuRunGo", "&Go from Reset", QKeySequence(Qt::Key_G), true, true},
            {"MenuRunCursor", "Goto &Cursor", QKeySequence(Qt::Key_F4), true, true},
            {"MenuRunHalt", "&Halt (Stop)", QKeySequence(Qt::Key_F5), true, true},
            {"MenuRunReset", "R&eset", QKeySequence(Qt::Key_F6), true, true},
            {"MenuRunStep", "&Single Step", QKeySequence(Qt::Key_F7), true, true},
            {"MenuRunAsmStep", "Single &ASM Step", QKeySequence(Qt::ALT | Qt::Key_F7), true, true},
            {"MenuRunStepOver", "Step &Over", QKeySequence(Qt::Key_F8), true, true},
            {"MenuRunStepOut", "Step O&ut", QKeySequence(Qt::ALT | Qt::Key_F8), true, true},
            {"MenuDebugBreak", "Toggle current address &Break", QKeySequence(Qt::Key_B), true, true},
            {"MenuDebugClearBreaks", "&Clear All Code Break Requests", QKeySequence(Qt::CTRL | Qt::Key_B), true,
             true},
            {"MenuDebugCodeBreaks", "Co&de Breaks", QKeySequence(Qt::ALT | Qt::Key_B), false, true},
            {"MenuDebugCursorToPc", "&Move Cursor to PC Position", QKeySequence(Qt::ALT | Qt::Key_Home), true, true},
            {"MenuToolsClearStopwatch", "Clear &Stopwatch (#1 && #2)", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
             true, true},
            {"MenuToolsInitialize", "&Initialize Equipment", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I), true,
             true},
            {"MenuToolsProgram", "&Program Target Device", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P), false,
             true},
            {"MenuToolsLogan", "&Logic Analyzer", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_L), false, false},
            {"MenuOptionsDisplay", "&Display", QKeySequence(Qt::SHIFT | Qt::Key_D), true, true},
            {"MenuWindowsLoadDefault", "&Load Default Layout", QKeySequence(), false, false},
            {"MenuWindowsCloseAll", "Close &All Windows", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_W), true, true},
            {"MenuHelpKeyboard", "&Keyboard Shortcuts", QKeySequence(Qt::CTRL | Qt::Key_K), true, true},
        };
        // Each check names the item on failure, so a mismatch in this long table points to its
        // entry.
        for (const ItemSpec& spec : items) {
            QAction* item = rig_.Item(spec.name);
            QVERIFY2(item, spec.name);
            QCOMPARE(item->text(), QString::fromLatin1(spec.text));
            QCOMPARE(item->shortcut(), spec.keys);
            QVERIFY2(item->isEnabled() == spec.enabled, spec.name);
            QVERIFY2(item->isVisible() == spec.visible, spec.name);
        }
        // Help context of each top menu, 1000 apart, starting at 200000; the main window itself
        // carries 100000.
        const std::pair<const char*, int> menus[] = {
            {"MenuFile", 200000}, {"MenuProject", 201000}, {"MenuEdit", 202000}, {"MenuSearch", 203000},
            {"MenuView", 204000}, {"MenuRun", 205000}, {"MenuDebug", 206000}, {"MenuTools", 207000},
            {"MenuOptions", 208000}, {"MenuWindows", 209000}, {"MenuHelp", 210000},
        };
        for (const auto& [name, context] : menus) {
            auto* menu = rig_.window->findChild<QMenu*>(QString::fromLatin1(name));
            QVERIFY2(menu, name);
            QCOMPARE(menu->property("helpContext").toInt(), context);
        }
        QCOMPARE(rig_.window->property("helpContext").toInt(), 100000);
    }

    void MissingActionsShowTheNotice()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        // Every menu command has its action now; a command the engine does not carry out shows the
        // notice instead.
        engine_.withheld = {DebugCommand::SystemInfo, DebugCommand::RandomizeRam};
        // Both commands are withheld, so each trigger shows the notice and never calls Execute;
        // executed stays empty.
        rig_.Item("MenuToolsInfo")->trigger();
        rig_.Item("MenuToolsRandomize")->trigger();
        const auto notices = rig_.ui->MessageTexts(MsgKind::Information);
        QCOMPARE(notices.size(), std::size_t(2));
        QCOMPARE(notices[0], std::string("Function is not implemented yet. Please wait.\r"
                                         "If you need it urgently, please contact the maker of ZEPA."));
        QCOMPARE(notices[1], notices[0]);
        QVERIFY(engine_.executed.empty());

        // Without an engine the run commands show it too, and the target is off-line.
        rig_.window->SetDebugCommands(nullptr);
        rig_.Item("MenuRunStep")->trigger();
        // Two notices from before plus one for the step, which found no engine to run.
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Information).size(), std::size_t(3));
        QCOMPARE(rig_.window->StateLabel()->text(), QStringLiteral("off-line"));
    }

    void CommandsMoveThePcThroughTheWindows()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        // The window must be active and shown before key clicks, or menu shortcuts such as F7
        // would not reach its actions.
        rig_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig_.window.get()));
        TMDIProgMem* program = rig_.window->ProgMem();
        // The program memory window becomes the active view, which the step's recorded context
        // reports as ProgramMemory.
        program->Zobrazit();

        QTest::keyClick(program->List(), Qt::Key_F7);  // Single Step: a menu shortcut
        QCOMPARE(engine_.executed.back(), DebugCommand::Step);
        QCOMPARE(engine_.contexts.back().active, ActiveView::ProgramMemory);
        // One step from PC 0 gives 1; the main status panel prints three hex digits, while the
        // program memory panel prints four.
        QCOMPARE(PanelText(1), QStringLiteral("PC: 0x001"));
        QVERIFY(ProgramLine(1).startsWith(QStringLiteral("0001:   T =>")));
        QVERIFY(ProgramLine(0).startsWith(QStringLiteral("0000:   T   ")));
        // The selection follows the PC marker from address 0 to address 1.
        QCOMPARE(program->SelectedAddress(), 1);

        QTest::keyClick(program->List(), Qt::Key_Return);  // Enter in the window steps
        QCOMPARE(engine_.executed.back(), DebugCommand::Step);
        // Enter steps again: PC 1 becomes 2.
        QCOMPARE(PanelText(1), QStringLiteral("PC: 0x002"));

        QTest::keyClick(program->List(), Qt::Key_X);  // a key of the table: Run
        QCOMPARE(engine_.executed.back(), DebugCommand::Run);
        // The button text shows the opposite of the engine's running flag, which Run just set.
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Halt"));
        QTest::keyClick(program->List(), Qt::Key_Space);  // Halt
        QCOMPARE(engine_.executed.back(), DebugCommand::Halt);
        QCOMPARE(rig_.Item("BtnRunHalt")->text(), QStringLiteral("Run"));

        rig_.Item("BtnRunHalt")->trigger();
        QCOMPARE(engine_.executed.back(), DebugCommand::Run);
        rig_.Item("BtnRunHalt")->trigger();
        QCOMPARE(engine_.executed.back(), DebugCommand::Halt);

        // Keys pressed while a long command runs: Esc is seen, a second command is not started inside it.
        engine_.duringCommand = [this, program] {
            QTest::keyClick(program->List(), Qt::Key_Escape);
            // Esc pressed during the command sets the session's escape request at once.
            QVERIFY(rig_.session->Run().escapeRequest);
            // This F7 arrives while StepOut is still executing; the size check below shows it
            // started no Step.
            QTest::keyClick(program->List(), Qt::Key_F7);
        };
        const std::size_t before = engine_.executed.size();
        rig_.Item("MenuRunStepOut")->trigger();
        // Only StepOut was added: the nested F7 recorded nothing.
        QCOMPARE(engine_.executed.size(), before + 1);
        QCOMPARE(engine_.executed.back(), DebugCommand::StepOut);
        QTest::keyClick(program->List(), Qt::Key_Down);
        QVERIFY(!rig_.session->Run().escapeRequest);  // any other key clears it

        // Press and release select row 2 first; the double click then asks the engine to go to the
        // source location.
        const QRect rect = program->List()->visualRect(program->List()->Model()->index(2));
        QTest::mousePress(program->List()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(program->List()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(program->List()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(engine_.executed.back(), DebugCommand::GotoSourceLocation);

        // The PC goes to the interrupt vector: the source window follows it and marks its line.
        engine_.target.pc = 4;
        // UpdateAll re-reads the target, so the source window moves to the line of address 4.
        rig_.window->UpdateAll();
        TMDISrcCode* source = rig_.window->SrcCode();
        const int row = source->List()->CurrentRow();
        QVERIFY(source->List()->DisplayText(row).contains(QStringLiteral("retfie")));
        QCOMPARE(QString::fromStdString(source->List()->Lines()[std::size_t(row)].substr(0, 11)),
                 QStringLiteral("<c:$0000CC>"));
    }

    void SelectingASourceLineMovesTheCursorAddress()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        TMDISrcCode* source = rig_.window->SrcCode();
        source->Zobrazit();
        ColorTagList* list = source->List();
        int retfie = -1;
        // Finds the first source row whose text starts with retfie, the instruction at 0004 in
        // program memory.
        for (int row = 0; row < list->LineCount() && retfie < 0; ++row)
            if (list->DisplayText(row).trimmed().startsWith(QStringLiteral("retfie")))
                retfie = row;
        QVERIFY(retfie >= 0);
        // Selecting a source row sets the cursor address once UpdateAll runs; the program memory
        // selection follows to 4.
        list->SelectRow(retfie);
        rig_.window->UpdateAll();
        QCOMPARE(rig_.window->Cursor().CursorAddress(), 4);
        QVERIFY(rig_.window->Cursor().CursorHasCode());
        QCOMPARE(rig_.window->ProgMem()->SelectedAddress(), 4);

        rig_.Item("MenuRunCursor")->trigger();
        // The source window holds the selection, so Goto Cursor reports SourceCode as the active
        // view along with cursor address 4.
        QCOMPARE(engine_.contexts.back().active, ActiveView::SourceCode);
        QCOMPARE(engine_.contexts.back().cursorAddress, 4);

        rig_.Item("MenuDebugCursorToPc")->trigger();
        // The scripted PC is still 0 because no command moved it, so Cursor to PC returns to 0 and
        // makes the program memory window active.
        QCOMPARE(rig_.window->Cursor().CursorAddress(), 0);
        QCOMPARE(rig_.window->ProgMem()->SelectedAddress(), 0);
        QCOMPARE(rig_.window->MdiArea()->activeSubWindow(), rig_.window->ProgMem());
    }

    void StatusBarAndTargetLabelFollowTheTarget()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        engine_.target.hardwareEnabled = true;
        engine_.target.equipmentStatus = 0x06;  // halted at a break
        engine_.target.pc = 0x1405;             // above the program top of a PIC16F84A
        engine_.target.w = 0xA5;
        engine_.target.status = 0x05;
        engine_.target.frequency = 4000000;
        engine_.target.cycles = 77;
        // Polls the engine and then updates every view from the snapshot set above.
        rig_.window->GetAndUpdateAll();
        QVERIFY(engine_.polls > 0);
        QCOMPARE(PanelText(1), QStringLiteral("PC: 0x1405"));
        QCOMPARE(rig_.window->ProgMem()->StatusPanel(0)->text(), QStringLiteral("PC: 0x0005"));
        QCOMPARE(PanelText(2), QStringLiteral("W: 0xA5"));
        // STATUS 0x05 sets bits 0 and 2, the PIC carry and zero flags, so both read 1. The bank
        // bits are clear, so Bnk is 0.
        QCOMPARE(PanelText(3), QStringLiteral("Z: 1 Cy: 1"));
        QCOMPARE(PanelText(5), QStringLiteral("Bnk: 0"));
        // The frequency is grouped in threes with spaces: 4000000 reads 4 000 000.
        QCOMPARE(PanelText(6), QStringLiteral("Frq: 4 000 000 Hz"));
        QCOMPARE(PanelText(7), QStringLiteral("TrcOfl:0"));
        QCOMPARE(PanelText(8), QStringLiteral("Cyc1: 77     "));
        QCOMPARE(rig_.window->StateLabel()->text(), QStringLiteral("BREAK!"));
        QVERIFY(rig_.window->StateLabel()->styleSheet().contains(QStringLiteral("#ff0000")));
        QVERIFY(ProgramLine(5).startsWith(QStringLiteral("0005:   T =>")));

        // A detected break makes the next update run BreakReport and then call ClearBreak, which
        // resets the flag checked below.
        engine_.target.breakDetected = true;
        rig_.window->UpdateAll();
        QCOMPARE(engine_.executed.back(), DebugCommand::BreakReport);
        QVERIFY(!engine_.target.breakDetected);
    }

    void StatusBarHoldsStillWhileAModalDialogIsOpen()
    {
        QVERIFY(rig_.MakeExample());
        // The real QtUi parented to the main window, so the import dialog is a true modal dialog.
        Start(qtUi_.get());
        qtUi_->SetParentWindow(rig_.window.get());
        QVERIFY(rig_.window->TimerMain()->isActive());
        QCOMPARE(PanelText(1), QStringLiteral("PC: 0x000"));

        bool seen = false;
        // A zero-delay timer fires inside the dialog's own event loop, because trigger blocks
        // until the dialog closes.
        QTimer::singleShot(0, this, [this, &seen] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The main timer is stopped while the dialog is open, so no poll can update the status
            // bar.
            QVERIFY(!rig_.window->TimerMain()->isActive());
            engine_.target.pc = 0x123;
            // Even after the PC changes and events are processed ten times, the panel keeps the
            // old 0x000.
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(PanelText(1), QStringLiteral("PC: 0x000"));
            seen = true;
            // Rejecting closes the dialog; trigger then returns and the main timer restarts.
            box->reject();
        });
        rig_.Item("MenuFileImportHex")->trigger();  // a modal dialog
        QVERIFY(seen);
        QVERIFY(rig_.window->TimerMain()->isActive());
        // The next tick after the restart shows the new PC; the check waits up to 5000 ms for it.
        QTRY_COMPARE_WITH_TIMEOUT(PanelText(1), QStringLiteral("PC: 0x123"), 5000);
    }

    void LayoutIsSavedAndRestored()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        TMDISrcCode* source = rig_.window->SrcCode();
        // The normal geometry is set before maximizing. The saved entry keeps these numbers with
        // state 1, and the window comes back unmaximized with them.
        source->setGeometry(10, 20, 500, 300);
        source->showMaximized();
        QVERIFY(source->isMaximized());
        rig_.window->Console()->Zobrazit();
        // Ctrl+W is handled by the console itself and closes it, giving state -1.
        QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(rig_.window->Console()->HandleKey(&ctrlW));
        QCOMPARE(rig_.window->Console()->State(), -1);
        // Closing the main window writes the layout into the project file that is read back below.
        rig_.window->close();

        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, rig_.work + "Example"), ProjectFileResult::Read);
        QCOMPARE(saved.Layout[LayoutWindow::Srce], (WindowPlacement{10, 20, 500, 300, 1}));
        QCOMPARE(saved.Layout[LayoutWindow::Cons].State, -1);
        QCOMPARE(saved.Layout[LayoutWindow::Prog].State, 1);
        // The watches window was never built in this run, yet its entry is saved unchanged: state
        // 1 and width 380.
        QCOMPARE(saved.Layout[LayoutWindow::Wtch].State, 1);  // a window not built yet keeps its entry
        QCOMPARE(saved.Layout[LayoutWindow::Wtch].Width, 380);

        // Stopping and starting again loads the layout just saved.
        rig_.Stop();
        Start();
        QVERIFY(!rig_.window->SrcCode()->isMaximized());
        QCOMPARE(rig_.window->SrcCode()->geometry(), QRect(10, 20, 500, 300));
        QVERIFY(rig_.window->SrcCode()->isVisible());
        QVERIFY(!rig_.window->Console()->isVisible());
        QCOMPARE(rig_.window->Console()->State(), -1);
    }

    void WindowMenuArrangesAndHides()
    {
        QVERIFY(rig_.MakeExample());
        Start();
        // A fixed main window size keeps the geometries that Arrange produces predictable.
        rig_.window->resize(1000, 720);
        rig_.Item("MenuWindowsArrange")->trigger();
        QCOMPARE(rig_.window->SrcCode()->geometry(), QRect(0, 0, 730, 250));
        QCOMPARE(rig_.window->ProgMem()->geometry(), QRect(0, 250, 360, 200));
        QCOMPARE(rig_.window->Console()->geometry(), QRect(480, 500, 500, 100));

        rig_.Item("MenuWindowsTileVertical")->trigger();
        QCOMPARE(rig_.window->SrcCode()->geometry().top(), 0);
        QCOMPARE(rig_.window->ProgMem()->geometry().top(), 0);
        // Tiled vertically, the two windows sit side by side, both at the top.
        QVERIFY(rig_.window->ProgMem()->geometry().left() >= rig_.window->SrcCode()->geometry().right());

        rig_.Item("MenuWindowsCloseAll")->trigger();
        // Close All hides every debug window and sets each state to -1.
        for (TMDIWindow* w : rig_.window->DebugWindows()) {
            QVERIFY(!w->isVisible());
            QCOMPARE(w->State(), -1);
        }
        rig_.Item("MenuViewProgram")->trigger();
        QVERIFY(rig_.window->ProgMem()->isVisible());
        // Reopened from the View menu, the window still lists all 1024 words.
        QCOMPARE(rig_.window->ProgMem()->List()->LineCount(), 1024);
    }

    void MonitorStaysClosedWithoutTheInCircuitDebugger()
    {
        // The callback edits the project text before it is written, here setting MoniState to 1.
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "MoniState", "1"); }));
        Start();
        rig_.window->close();
        ProjectSettings saved;
        QCOMPARE(ReadProjectFile(saved, rig_.work + "Example"), ProjectFileResult::Read);
        // The saved state is -1 even though the project asked for the monitor window: with this
        // equipment it stays closed.
        QCOMPARE(saved.Layout[LayoutWindow::Moni].State, -1);
    }

    void InCircuitDebuggerRenamesItsMenuItems()
    {
        // The project's Equipment key is set to 0x00000001; with it, the items checked below are
        // renamed or change their enabled state.
        QVERIFY(rig_.MakeExample([](std::string& project) { ReplaceKey(project, "Equipment", "0x00000001"); }));
        Start();
        QCOMPARE(rig_.Item("MenuViewStopwatch")->text(), QStringLiteral("&Monitor"));
        QCOMPARE(rig_.Item("MenuDebugClearBreaks")->text(), QStringLiteral("&Clear Code Break Request"));
        QVERIFY(!rig_.Item("MenuDebugNewPc")->isEnabled());
        QVERIFY(!rig_.Item("MenuEditPrescaler")->isEnabled());
        QVERIFY(rig_.Item("MenuToolsProgram")->isEnabled());
    }

    void MissingDebugFileIsReported()
    {
        QVERIFY(rig_.MakeExample());
        // The debug file is removed after the build and before the project starts, so loading
        // finds no COD file.
        std::filesystem::remove(rig_.work + "Example.cod");
        Start();
        // The missing file raises no warning dialog; only the console line records it.
        QVERIFY(rig_.ui->MessageTexts(MsgKind::Warning).empty());  // a missing file is only logged
        QVERIFY(rig_.window->Console()->Text().contains(QStringLiteral("Warning: COD file not found!")));
        // With no debug info, only the "?" tab remains and every program word reads as unused.
        QCOMPARE(rig_.window->SrcCode()->Tabs()->count(), 1);  // only "?"
        QVERIFY(ProgramLine(0).contains(QStringLiteral("*** Unused program memory location. ***")));
    }
};

}  // namespace zepa::gui

// Creates the application and runs each private slot as a test, calling init before it and cleanup
// after it.
QTEST_MAIN(zepa::gui::ViewWindowsTest)
#include "ViewWindowsTest.moc"
