// The main window's menus, tool bar and status bar.

#include "core/session/Session.h"
#include "core/views/ViewTexts.h"
#include "gui/Text1250.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMDIWindow.h"
#include "gui/TMain.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSizePolicy>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace zepa::gui {

namespace {

// Each top-level menu carries its help number under this property name, set by AddMenu.
constexpr const char* kHelpContextProperty = "helpContext";
// Minimum widths in pixels of the status panels, taken by index in CreateStatusBar: panel 0 gets
// 70, panel 6 gets 110.
constexpr std::array<int, TMain::kStatusPanels> kPanelWidths = {70, 70, 55, 60, 40, 45, 110, 50, 50};

// Makes a one-chord key sequence from a combination such as Qt::CTRL | Qt::Key_O.
QKeySequence Keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// An empty sequence: an item given it gets no shortcut and shows no keys.
const QKeySequence kNone;

}  // namespace

QMenu* TMain::AddMenu(const char* name, const char* title, int helpContext)
{
    // Menus join the bar to the right of those added before, so the order of AddMenu calls in
    // CreateMenus is the order on the bar.
    QMenu* menu = menuBar()->addMenu(Text(title));
    menu->setObjectName(Text(name));
    menu->setProperty(kHelpContextProperty, helpContext);
    return menu;
}

QAction* TMain::AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys,
                        std::function<void()> action)
{
    QAction* item = menu->addAction(Text(caption));
    // The object name is how ApplyEquipmentKind and the EEPROM window's set-up find the item with
    // findChild, which returns the first match, so names must stay unique.
    item->setObjectName(Text(name));
    // A command offered in two menus (Open Project) keeps one shortcut: two actions on the same keys
    // would make Qt refuse both as ambiguous. The second item only shows the keys.
    if (!keys.isEmpty() && ShortcutTaken(keys))
        item->setText(item->text() + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
    else
        item->setShortcut(keys);
    // WindowShortcut makes the keys act whenever this main window is the active window, whichever
    // of its children has the focus.
    item->setShortcutContext(Qt::WindowShortcut);
    // An item made with a null action, as AddInert makes them, gets no connection, so triggering
    // it does nothing.
    if (action)
        connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

bool TMain::ShortcutTaken(const QKeySequence& keys) const
{
    // findChildren searches recursively, so the actions of every menu and submenu below this
    // window count; the item being added has no shortcut yet and the check runs only for non-empty
    // keys, so it never matches itself.
    const QList<QAction*> actions = findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&keys](const QAction* a) { return a->shortcut() == keys; });
}

QAction* TMain::AddCommand(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys,
                           DebugCommand command)
{
    // The command is captured by value, so each item keeps its own DebugCommand and reaches
    // Command with it.
    return AddItem(menu, name, caption, keys, [this, command] { Command(command); });
}

QAction* TMain::AddInert(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys, bool hidden)
{
    // Inert items still go through AddItem, so their keys are set like any other and reserve those
    // keys against later items, while being disabled they never fire.
    QAction* item = AddItem(menu, name, caption, keys, nullptr);
    item->setEnabled(false);
    // A hidden item is removed from view; one not hidden stays shown in grey.
    item->setVisible(!hidden);
    return item;
}

void TMain::CreateMenus()
{
    // File. The captions of Quit and Exit are the ones start-up gives them.
    QMenu* file = AddMenu("MenuFile", "&File", 200000);
    // This first Ctrl+O item holds the real shortcut; the Project menu's Open item added later
    // finds the keys taken and only shows them.
    AddItem(file, "MenuFileOpen", "&Open Project", Keys(Qt::CTRL | Qt::Key_O), [this] { OpenProject(); });
    AddCommand(file, "MenuFileOpenText", "Open &Text File in External Editor", Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_O),
               DebugCommand::OpenInEditor);
    AddItem(file, "MenuFileImportHex", "&Import HEX File", kNone, [this] { ImportHex(); });
    file->addSeparator();
    // Quit (Shift+Q) goes through QuitWithoutSaving while Exit (Q) only calls close(), so what is
    // saved at exit is decided in the close handling.
    AddItem(file, "MenuFileQuit", "&Quit without saving", Keys(Qt::SHIFT | Qt::Key_Q), [this] { QuitWithoutSaving(); });
    AddItem(file, "MenuFileExit", "E&xit and save enviroment", Keys(Qt::Key_Q), [this] { close(); });

    QMenu* project = AddMenu("MenuProject", "&Project", 201000);
    AddItem(project, "MenuProjectOpen", "&Open Project", Keys(Qt::CTRL | Qt::Key_O), [this] { OpenProject(); });
    // The recent projects: a submenu of the Project and the File menu; its keys open it where the mouse is.
    QMenu* recent = new QMenu(Text("&Reopen Project"), this);
    recent->setObjectName(QStringLiteral("MenuRecentProjects"));
    // The entries are rebuilt each time the submenu is about to open, from the recent list in the
    // options at that moment.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentProjects(recent); });
    QAction* reopen = recent->menuAction();
    reopen->setObjectName(QStringLiteral("MenuProjectReopen"));
    project->addAction(reopen);
    reopen->setShortcut(Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
    reopen->setShortcutContext(Qt::WindowShortcut);
    connect(reopen, &QAction::triggered, this, [recent] { recent->popup(QCursor::pos()); });
    AddItem(project, "MenuProjectNew", "&New Project", Keys(Qt::CTRL | Qt::Key_N), [this] { NewProject(); });
    // At this point File holds Open, Open Text File, Import HEX, a separator, Quit and Exit, so
    // index 2 is Import HEX and the submenu goes in front of it; adding File items earlier would
    // move it.
    file->insertMenu(file->actions().at(2), recent);  // after the two Open items
    QMenu* manage = project->addMenu(Text("&Manage Projects"));
    manage->setObjectName(QStringLiteral("MenuProjectManage"));
    // Copy and Undelete are shown but disabled; only Delete acts.
    AddInert(manage, "MenuProjectCopy", "&Copy", kNone, false);
    AddItem(manage, "MenuProjectDelete", "&Delete", kNone, [this] { DeleteProject(); });
    AddInert(manage, "MenuProjectUndelete", "&Undelete", kNone, false);
    project->addSeparator();
    AddItem(project, "MenuProjectEdit", "Ed&it Project", Keys(Qt::SHIFT | Qt::Key_F3), [this] { EditProject(); });
    AddItem(project, "MenuProjectEquipment", "&Equipment Options", Keys(Qt::SHIFT | Qt::Key_F4),
            [this] { EquipmentOptions(); });
    AddItem(project, "MenuProjectEnvironment", "E&nvironment Options", Keys(Qt::SHIFT | Qt::Key_F5),
            [this] { EnvironmentOptions(); });
    AddItem(project, "MenuProjectBuildOptions", "B&uild Options", Keys(Qt::SHIFT | Qt::Key_F10),
            [this] { BuildOptions(); });
    project->addSeparator();
    // Build goes through Command, like the A key and the tool bar's Build button.
    AddCommand(project, "MenuProjectBuild", "&Build", Keys(Qt::Key_F10), DebugCommand::Build);

    QMenu* edit = AddMenu("MenuEdit", "&Edit", 202000);
    AddItem(edit, "MenuEditDataByte", "&Data Byte", kNone, [this] { EditDataByte(); });
    // The hidden, disabled entries here (Registers, Break memory, Code memory, Stack, Trace enable
    // memory) leave only the entries with an action in view.
    AddInert(edit, "MenuEditRegisters", "&Registers", kNone, true);
    AddItem(edit, "MenuEditSfr", "Special &Function Register", kNone, [this] { EditSfr(); });
    // W Register and Prescaler go through Command, while the byte edits call their own functions,
    // which pause the poll themselves.
    AddCommand(edit, "MenuEditW", "&W Register", kNone, DebugCommand::EditW);
    AddInert(edit, "MenuEditBreakMemory", "&Break memory", kNone, true);
    AddInert(edit, "MenuEditCodeMemory", "&Code memory", kNone, true);
    AddItem(edit, "MenuEditEeprom", "&EEPROM memory", kNone, [this] { EditEeprom(); });
    AddCommand(edit, "MenuEditPrescaler", "&Prescaler", kNone, DebugCommand::EditPrescaler);
    AddInert(edit, "MenuEditStack", "St&ack and Stack pointer", kNone, true);
    AddInert(edit, "MenuEditTraceMemory", "&Trace enable memory", kNone, true);
    edit->addSeparator();
    AddCommand(edit, "MenuEditSource", "&Source Code", Keys(Qt::Key_F12), DebugCommand::EditSource);
    AddCommand(edit, "MenuEditGotoSource", "&Goto Current Source Location", Keys(Qt::Key_F11),
               DebugCommand::GotoSourceLocation);
    AddCommand(edit, "MenuEditCloseEditor", "Close E&xternal Editor", Keys(Qt::CTRL | Qt::Key_F12),
               DebugCommand::CloseEditor);

    QMenu* search = AddMenu("MenuSearch", "&Search", 203000);
    // The Search entries are inert but keep their keys, so Ctrl+F and F3 are reserved and no later
    // item can take them.
    AddInert(search, "MenuSearchFind", "&Find", Keys(Qt::CTRL | Qt::Key_F), false);
    AddInert(search, "MenuSearchNext", "Find &Next", Keys(Qt::Key_F3), false);
    AddInert(search, "MenuSearchLabel", "Find &Label", kNone, false);
    AddInert(search, "MenuSearchSymbol", "Find &Symbol", kNone, false);

    QMenu* view = AddMenu("MenuView", "&View", 204000);
    // Source Code, Program Memory and Console call Zobrazit directly; the data views' Show
    // functions pause the poll around it.
    AddItem(view, "MenuViewSource", "&Source Code", Keys(Qt::Key_1), [this] { srcCode_->Zobrazit(); });
    AddItem(view, "MenuViewProgram", "&Program Memory", Keys(Qt::Key_2), [this] { progMem_->Zobrazit(); });
    AddItem(view, "MenuViewData", "&Data Memory", Keys(Qt::Key_3), [this] { ShowDataMemory(); });
    AddItem(view, "MenuViewEeprom", "&EEPROM", Keys(Qt::Key_4), [this] { ShowEeprom(); });
    AddItem(view, "MenuViewSfr", "Special &Function Registers", Keys(Qt::Key_5), [this] { ShowSfr(); });
    AddItem(view, "MenuViewChip", "&Chip", Keys(Qt::Key_6), [this] { ShowChip(); });
    AddItem(view, "MenuViewStack", "St&ack", Keys(Qt::Key_7), [this] { ShowStack(); });
    // -1 keeps the page the Watches window has selected; Shift+digit in the key table asks for a
    // page instead.
    AddItem(view, "MenuViewWatches", "&Watches", Keys(Qt::Key_8), [this] { ShowWatches(-1); });
    AddItem(view, "MenuViewStopwatch", "Stopwatc&h", Keys(Qt::Key_9), [this] { ShowStopwatch(); });
    AddItem(view, "MenuViewConsole", "C&onsole", Keys(Qt::Key_C), [this] { console_->Zobrazit(); });
    AddItem(view, "MenuViewTrace", "&Trace Memory", Keys(Qt::Key_K), [this] { ShowTrace(); });
    // -1 keeps the selected page; the four entries below select pages 0 to 3.
    AddItem(view, "MenuViewBuildResults", "&Build Results", Keys(Qt::Key_U), [this] { ShowBuildResults(-1); });
    AddItem(view, "MenuViewListing", "&Listing", kNone, [this] { ShowBuildResults(0); });
    AddItem(view, "MenuViewErrors", "&Errors", kNone, [this] { ShowBuildResults(1); });
    AddItem(view, "MenuViewCrossreference", "&Crossreference", kNone, [this] { ShowBuildResults(2); });
    AddItem(view, "MenuViewLocals", "Local &Variables", kNone, [this] { ShowBuildResults(3); });

    QMenu* run = AddMenu("MenuRun", "&Run", 205000);
    // Every Run item is a DebugCommand handed to Command; none calls the engine directly.
    AddCommand(run, "MenuRunRun", "&Run", Keys(Qt::Key_F9), DebugCommand::Run);
    AddCommand(run, "MenuRunGo", "&Go from Reset", Keys(Qt::Key_G), DebugCommand::GoFromReset);
    AddCommand(run, "MenuRunCursor", "Goto &Cursor", Keys(Qt::Key_F4), DebugCommand::GotoCursor);
    AddCommand(run, "MenuRunHalt", "&Halt (Stop)", Keys(Qt::Key_F5), DebugCommand::Halt);
    AddCommand(run, "MenuRunReset", "R&eset", Keys(Qt::Key_F6), DebugCommand::Reset);
    run->addSeparator();
    AddCommand(run, "MenuRunStep", "&Single Step", Keys(Qt::Key_F7), DebugCommand::Step);
    AddCommand(run, "MenuRunAsmStep", "Single &ASM Step", Keys(Qt::ALT | Qt::Key_F7), DebugCommand::AsmStep);
    AddCommand(run, "MenuRunStepOver", "Step &Over", Keys(Qt::Key_F8), DebugCommand::StepOver);
    AddCommand(run, "MenuRunStepOut", "Step O&ut", Keys(Qt::ALT | Qt::Key_F8), DebugCommand::StepOut);
    // The last three Run items have no keys and are reached only from the menu.
    AddCommand(run, "MenuRunCycles", "&Machine Cycle Number Step", kNone, DebugCommand::CycleStep);
    AddCommand(run, "MenuRunSteps", "&Number of Steps", kNone, DebugCommand::CountedStep);
    AddCommand(run, "MenuRunAnimate", "An&imate", kNone, DebugCommand::Animate);

    QMenu* debug = AddMenu("MenuDebug", "&Debug", 206000);
    // Bare B toggles the break at the current address, Ctrl+B clears and Shift+B opens event
    // breaks; the L keys follow the same pattern for trace.
    AddCommand(debug, "MenuDebugBreak", "Toggle current address &Break", Keys(Qt::Key_B), DebugCommand::ToggleBreak);
    AddCommand(debug, "MenuDebugClearBreaks", "&Clear All Code Break Requests", Keys(Qt::CTRL | Qt::Key_B),
               DebugCommand::ClearAllBreaks);
    AddCommand(debug, "MenuDebugEventBreaks", "&Event Breaks Setup", Keys(Qt::SHIFT | Qt::Key_B),
               DebugCommand::EventBreaks);
    AddCommand(debug, "MenuDebugTrace", "Toggle current address &Trace", Keys(Qt::Key_L), DebugCommand::ToggleTrace);
    AddCommand(debug, "MenuDebugClearTraces", "C&lear All Trace Requests", Keys(Qt::CTRL | Qt::Key_L),
               DebugCommand::ClearAllTraces);
    AddCommand(debug, "MenuDebugSetTraces", "Set &All Trace Requests", Keys(Qt::SHIFT | Qt::Key_L),
               DebugCommand::SetAllTraces);
    // Code Breaks is disabled but still holds Alt+B, so no later item can use those keys.
    AddInert(debug, "MenuDebugCodeBreaks", "Co&de Breaks", Keys(Qt::ALT | Qt::Key_B), false);
    debug->addSeparator();
    // Ctrl+F7 reaches the same SetupWatch as Ctrl+A in the key table.
    AddItem(debug, "MenuDebugWatch", "Add &Watch / Setup Watch", Keys(Qt::CTRL | Qt::Key_F7), [this] { SetupWatch(); });
    debug->addSeparator();
    AddCommand(debug, "MenuDebugNewPc", "&New PC - Place to Cursor Position", Keys(Qt::Key_N), DebugCommand::NewPc);
    AddCommand(debug, "MenuDebugClearReset", "Clear &Reset Flag", kNone, DebugCommand::ClearResetFlag);
    AddCommand(debug, "MenuDebugClearTraceOverflow", "Clear Trace &overflow flag", kNone,
               DebugCommand::ClearTraceOverflow);
    AddCommand(debug, "MenuDebugWakeUp", "Wake&Up from SLEEP", kNone, DebugCommand::WakeUp);
    // Called directly rather than through Command.
    AddItem(debug, "MenuDebugCursorToPc", "&Move Cursor to PC Position", Keys(Qt::ALT | Qt::Key_Home),
            [this] { MoveCursorToPc(); });

    QMenu* tools = AddMenu("MenuTools", "&Tools", 207000);
    // The doubled "&&" shows a single "&" in the menu; a lone "&" would mark the next letter as
    // the accelerator.
    AddCommand(tools, "MenuToolsClearStopwatch", "Clear &Stopwatch (#1 && #2)", Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
               DebugCommand::ClearStopwatch);
    AddCommand(tools, "MenuToolsClearStopwatch2", "Cl&ear Stopwatch (#2 only)", Keys(Qt::SHIFT | Qt::Key_S),
               DebugCommand::ClearStopwatch2);
    AddCommand(tools, "MenuToolsRandomize", "Ran&domize RAM", kNone, DebugCommand::RandomizeRam);
    tools->addSeparator();
    // Options -> Global calls the same InitializeEquipment when its changes need the equipment
    // brought up again.
    AddItem(tools, "MenuToolsInitialize", "&Initialize Equipment", Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_I),
            [this] { InitializeEquipment(); });
    AddCommand(tools, "MenuToolsInfo", "In&fo", kNone, DebugCommand::SystemInfo);
    tools->addSeparator();
    // Unlike the other commands, this item starts disabled even though it has an action.
    AddCommand(tools, "MenuToolsProgram", "&Program Target Device", Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_P),
               DebugCommand::ProgramDevice)
        ->setEnabled(false);
    // The hidden Logic Analyzer item still holds Shift+Ctrl+L, so no later item can take it.
    AddInert(tools, "MenuToolsLogan", "&Logic Analyzer", Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_L), true);

    QMenu* options = AddMenu("MenuOptions", "&Options", 208000);
    AddItem(options, "MenuOptionsGlobal", "&Global", Keys(Qt::SHIFT | Qt::Key_F8), [this] { GlobalOptionsDialog(); });
    AddItem(options, "MenuOptionsDisplay", "&Display", Keys(Qt::SHIFT | Qt::Key_D), [this] { DisplayOptions(); });

    QMenu* windows = AddMenu("MenuWindows", "&Windows", 209000);
    AddInert(windows, "MenuWindowsLoadDefault", "&Load Default Layout", kNone, true);
    AddInert(windows, "MenuWindowsSaveDefault", "Save As &Default Layout", kNone, true);
    AddItem(windows, "MenuWindowsTileVertical", "Tile &Vertically", kNone, [this] { TileVertically(); });
    AddItem(windows, "MenuWindowsTileHorizontal", "Tile &Horizontally", kNone, [this] { TileHorizontally(); });
    AddItem(windows, "MenuWindowsCascade", "&Cascade", kNone, [this] { Cascade(); });
    AddItem(windows, "MenuWindowsArrange", "A&rrange", kNone, [this] { Arrange(); });
    AddItem(windows, "MenuWindowsCloseAll", "Close &All Windows", Keys(Qt::SHIFT | Qt::CTRL | Qt::Key_W),
            [this] { CloseAllWindows(); });
    // The separator's action marks where the window list starts; the opening handler below hands
    // it to FillWindowList.
    QAction* listStart = windows->addSeparator();
    connect(windows, &QMenu::aboutToShow, this, [this, windows, listStart] { FillWindowList(windows, listStart); });

    QMenu* help = AddMenu("MenuHelp", "&Help", 210000);
    // ContextHelpTopic is asked when F1 is pressed, so the topic follows whichever debug window is
    // active then.
    AddItem(help, "MenuHelpHelp", "&Help", Keys(Qt::Key_F1), [this] { ShowHelpTopic(ContextHelpTopic()); });
    AddItem(help, "MenuHelpKeyboard", "&Keyboard Shortcuts", Keys(Qt::CTRL | Qt::Key_K),
            [this] { ShowHelpTopic("Zepa_Keyboard"); });
    AddItem(help, "MenuHelpAbout", "&About", kNone, [this] { ShowHelpTopic("General_About"); });
}

void TMain::FillRecentProjects(QMenu* menu)
{
    // Entries from the previous opening are removed first, so numbering starts from 1 each time.
    menu->clear();
    const std::vector<std::string> recent = RecentProjects(session_.Options());
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // The options keep project paths without the extension; it is added only for the caption.
        const QString path = QString::fromStdString(recent[i] + kProjectFileExtension);  // a file name, as the file dialogs take it
        // The first nine entries are numbered &1 to &9; from the tenth on each is labelled &0, so
        // index 9 and index 12 both show "&0".
        QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(i < 9 ? QString::number(i + 1) : QStringLiteral("0"), path));
        item->setObjectName(QStringLiteral("MenuRecent%1").arg(i));
        // The path is captured as stored, without the extension, and that is what ReopenProject
        // receives.
        connect(item, &QAction::triggered, this, [this, project = recent[i]] { ReopenProject(project); });
    }
    // With no recent projects the submenu shows one disabled "(none)" entry rather than opening
    // empty.
    if (recent.empty())
        menu->addAction(Text("(none)"))->setEnabled(false);
}

void TMain::FillWindowList(QMenu* menu, QAction* listStart)
{
    // The list of open windows follows `listStart`; it is made anew each time the menu opens.
    const QList<QAction*> actions = menu->actions();
    // i starts one past listStart; if listStart is missing, indexOf gives -1, i starts at 0 and
    // the i > 0 test removes nothing. With the separator at index 7 and ten actions, entries 8 and
    // 9 are removed.
    for (qsizetype i = actions.indexOf(listStart) + 1; i > 0 && i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // deleteLater defers the deletion to the event loop instead of freeing the actions while
        // the menu is being prepared.
        actions[i]->deleteLater();
    }
    int number = 1;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        // Hidden sub-windows are skipped and use no number: with three sub-windows of which the
        // second is hidden, the list reads &1 and &2.
        if (!window->isVisible())
            continue;
        QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == mdi_->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, window] {
            // Choosing an entry acts only for debug windows; any other sub-window is left as it
            // is.
            if (auto* debugWindow = qobject_cast<TMDIWindow*>(window))
                debugWindow->Zobrazit();
        });
    }
}

void TMain::ApplyEquipmentKind()
{
    // Every listed item is enabled again when the kind is not an ICD one, but the windows hidden
    // below for an ICD kind are not shown again here.
    const bool icd = IsIcdKind(session_.Project().Equipment);
    for (const char* name : {"MenuEditPrescaler", "MenuViewTrace", "MenuViewStack", "MenuDebugEventBreaks",
                             "MenuDebugTrace", "MenuDebugClearTraces", "MenuDebugSetTraces", "MenuDebugNewPc",
                             "MenuDebugWakeUp", "MenuToolsClearStopwatch", "MenuToolsClearStopwatch2"}) {
        if (auto* item = findChild<QAction*>(Text(name)))
            item->setEnabled(!icd);
    }
    // Both items are looked up by name and used at once, so CreateMenus must have run before this.
    findChild<QAction*>(QStringLiteral("MenuViewStopwatch"))->setText(icd ? Text("&Monitor") : Text("Stopwatc&h"));
    findChild<QAction*>(QStringLiteral("MenuDebugClearBreaks"))
        ->setText(icd ? Text("&Clear Code Break Request") : Text("&Clear All Code Break Requests"));
    // The in-circuit debuggers record no trace, count no cycles and cannot read the stack.
    if (icd)
        for (LayoutWindow which : {LayoutWindow::Trac, LayoutWindow::Stpw, LayoutWindow::Stck})
            if (TMDIWindow* window = FindDebugWindow(which))
                window->Schovat();
}

void TMain::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("ToolBar"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    // The bar is fixed in place and shows text only, no icons.
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking opens a local one-item menu whose Help shows the tool bar topic; its Ctrl+F1
    // is set on an action that exists only while that menu runs.
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        QMenu menu(this);
        QAction* help = menu.addAction(QStringLiteral("&Help"));
        help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
        connect(help, &QAction::triggered, this, [this] { ShowHelpTopic("Zepa_Toolbar"); });
        // exec blocks until the menu closes; the menu and its action are destroyed when the lambda
        // returns.
        menu.exec(bar->mapToGlobal(pos));
    });

    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        std::function<void()> action;
    };
    // Reset, Step, Step over, Step out, Build and Editor send a DebugCommand through Command; only
    // Run/Halt calls RunHalt instead.
    const Button buttons[] = {
        {"BtnReset", "Reset", "Reset: <F6>, <Z>, <Y> and <*>", [this] { Command(DebugCommand::Reset); }},
        {"BtnRunHalt", ViewText::kRunCaption,
         "Run: <F9>, <X>, <.>, <,> and <Ctrl+R>. Halt: <F5>, <Num0>, <Ctrl+H> and except Watches windows also "
         "<Space>.",
         [this] { RunHalt(); }},
        {"BtnStep", "Step", "", [this] { Command(DebugCommand::Step); }},
        {"BtnStepOver", "Step over", "", [this] { Command(DebugCommand::StepOver); }},
        {"BtnStepOut", "Step out", "", [this] { Command(DebugCommand::StepOut); }},
        {"BtnBuild", "Build...", "", [this] { Command(DebugCommand::Build); }},
        {"BtnEditSrc", "Editor...", "", [this] { Command(DebugCommand::EditSource); }},
    };
    for (const Button& spec : buttons) {
        QAction* action = bar->addAction(Text(spec.caption));
        action->setIconText(Text(spec.caption));  // keeps the "..." of "Build..."
        action->setObjectName(Text(spec.name));
        action->setToolTip(Text(spec.hint));
        // Each button's callable is copied into its slot, so the local array may go when this
        // function returns.
        connect(action, &QAction::triggered, this, [action = spec.action] { action(); });
        // Only the Run/Halt action is remembered, matched by object name, so this string and the
        // name in the table must stay equal.
        if (std::string_view(spec.name) == "BtnRunHalt")
            btnRunHalt_ = action;
    }

    // The expanding spacer takes the free width and pushes the state label, the equipment label
    // and Exit to the right end of the bar.
    auto* space = new QWidget(bar);
    space->setObjectName(QStringLiteral("PanelToolBarSpace1"));
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(space);

    labelStatus_ = new QLabel(bar);
    labelStatus_->setObjectName(QStringLiteral("labelStatus"));
    labelStatus_->setToolTip(QStringLiteral("off-line"));
    labelStatus_->setAlignment(Qt::AlignCenter);
    labelStatus_->setFixedWidth(80);
    // A label paints its palette's background colour only with auto-fill on.
    labelStatus_->setAutoFillBackground(true);
    // labelStatus_ must be set before this call; it starts from what ShowTargetState makes of a
    // default TargetSnapshot.
    ShowTargetState(TargetSnapshot{});
    bar->addWidget(labelStatus_);

    labelEqp_ = new QLabel(bar);
    labelEqp_->setObjectName(QStringLiteral("labelEqp"));
    labelEqp_->setToolTip(QStringLiteral("Equipment selected for current project."));
    labelEqp_->setAlignment(Qt::AlignCenter);
    labelEqp_->setMinimumWidth(80);
    bar->addWidget(labelEqp_);

    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("BtnExit"));
    exit->setToolTip(QStringLiteral(
        "Exit ZEPA and save all settings. <Q>, <Alt+X>, <Alt+Q>, <Ctrl+Q> and, of course, also <Alt+F4>"));
    // Exit closes through QWidget::close, the same path as the Exit menu item and Alt+F4.
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TMain::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    // InitialStatusPanels is indexed by panel number, so it must hold at least as many texts as
    // there are panels.
    const auto& initial = InitialStatusPanels();
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        auto* panel = new QLabel(Text(initial[i].c_str()), bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(kPanelWidths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        // Kept in statusPanels_ so StatusPanel(index) can reach each label after creation.
        statusPanels_[i] = panel;
    }
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The same local help menu as the tool bar's, showing the status bar topic.
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        QMenu menu(this);
        QAction* help = menu.addAction(QStringLiteral("&Help"));
        help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
        connect(help, &QAction::triggered, this, [this] { ShowHelpTopic("Zepa_Statusbar"); });
        menu.exec(bar->mapToGlobal(pos));
    });
}

}  // namespace zepa::gui
