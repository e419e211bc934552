/*
 * The main window owns the MDI area with the debug windows, the poll timer and the command
 * dispatch. Every window and dialog is created once in the constructor; closing a sub-window only
 * hides it. On each TimerTick the engine is polled, and UpdateAll refreshes the shown windows, the
 * status bar and the run/halt button, and reports a detected break. PausePoll and ResumePoll nest
 * through pauseDepth_, so the timer restarts only at the outermost resume, and only while polling_
 * is set and shutdown has not begun. Commands go to the window's own handlers or to the engine,
 * one at a time. The layout functions translate between the saved WindowLayout and the windows'
 * geometry.
 */
#include "gui/TMain.h"

#include "core/debug/RunTexts.h"
#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "core/platform/Paths.h"
#include "core/session/HelpFiles.h"
#include "core/session/LoadProject.h"
#include "core/session/ProjectBuilder.h"
#include "core/session/Session.h"
#include "core/session/Shutdown.h"
#include "core/views/ViewTexts.h"
#include "gui/PollPause.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TWinDbgEventBrk.h"
#include "gui/TWinHelp.h"
#include "gui/TWinValueEdit.h"
#include "gui/Text1250.h"
#include "gui/ZepaLoadStages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace zepa::gui {

namespace {

constexpr const char* kNotImplemented =
    "Function is not implemented yet. Please wait.\r"
    "If you need it urgently, please contact the maker of ZEPA.";
constexpr const char* kSystemInitialization = "System initialization.";
constexpr const char* kEditWTitle = "Edit Value of W Register";
constexpr const char* kEditPrescalerTitle = "Edit Timer0 Prescaler";

// The fixed arrangement of Window -> Arrange: left, top, width, height (the chip keeps its size).
struct ArrangePlace {
    LayoutWindow window;
    QRect bounds;
};
// A window without a size of its own only takes the top-left corner, which is why a zero size is
// enough for the chip.
constexpr std::array<ArrangePlace, 7> kArrangePlaces = {{
    {LayoutWindow::Srce, QRect(0, 0, 730, 250)},
    {LayoutWindow::Prog, QRect(0, 250, 360, 200)},
    {LayoutWindow::Data, QRect(0, 450, 360, 130)},
    {LayoutWindow::Eepr, QRect(0, 400, 360, 50)},
    {LayoutWindow::Wtch, QRect(730, 0, 260, 470)},
    {LayoutWindow::Cons, QRect(480, 500, 500, 100)},
    {LayoutWindow::Chip, QRect(360, 250, 0, 0)},
}};

// Each colour is written as six lowercase hex digits, padded with zeros: a value of 0xFF00 becomes
// "00ff00".
QString StyleFor(const TargetLabel& label)
{
    return QStringLiteral("QLabel { background-color: #%1; color: #%2; }")
        .arg(label.background, 6, 16, QLatin1Char('0'))
        .arg(label.foreground, 6, 16, QLatin1Char('0'));
}

}  // namespace

TMain::TMain(Session& session, Ui& ui, QWidget* parent) : QMainWindow(parent), session_(session), ui_(ui)
{
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QStringLiteral("ZEPA"));
    setProperty("helpContext", kHelpContext);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(mdi_);

    // The windows live as long as the program; closing one only hides it.
    console_ = new TMDIConsole(session_.Console());
    progMem_ = new TMDIProgMem(session_, cursor_);
    srcCode_ = new TMDISrcCode(session_, cursor_);
    // At this point DebugWindows holds only the source, program memory and console windows;
    // windows added later get onHelp in AddDebugWindow.
    for (TMDIWindow* window : DebugWindows()) {
        window->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
        mdi_->addSubWindow(window);
    }
    console_->resize(470, 150);
    // The chained assignment gives both code windows the same callbacks.
    srcCode_->onStep = progMem_->onStep = [this] { Command(DebugCommand::Step); };
    srcCode_->onGotoSource = progMem_->onGotoSource = [this] { Command(DebugCommand::GotoSourceLocation); };
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { console_->KeepOnTop(); });

    valueEdit_ = new TWinValueEdit(this);
    valueEdit_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    eventBreaks_ = new TWinDbgEventBrk(session_, *valueEdit_, this);
    eventBreaks_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };

    // The other windows and dialogs, in the program's creation order.
    CreateBuildResultsViews();
    CreateWatchViews();
    CreateDataViews();
    CreateSmallViews();
    CreateProjectDialogs();
    CreateEquipmentDialog();
    CreateProjectOptionDialogs();
    CreateGlobalOptionDialogs();
    CreateImportHexDialog();

    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    // The timer is only created here; StartProject starts it once a project is loaded.
    timerMain_ = new QTimer(this);
    timerMain_->setObjectName(QStringLiteral("TimerMain"));
    timerMain_->setInterval(kTimerMainInterval);
    connect(timerMain_, &QTimer::timeout, this, &TMain::TimerTick);

    stages_ = std::make_unique<ZepaLoadStages>(*this);
    // The session keeps stages it already has. The destructor clears them only if they are still
    // these, so another owner's stages are never cleared.
    if (!session_.LoadStages())
        session_.SetLoadStages(stages_.get());
    // The filter sees every event of the application; the destructor removes it first.
    qApp->installEventFilter(this);
}

TMain::~TMain()
{
    qApp->removeEventFilter(this);
    // The MDI area reports activations while its windows go; nothing of this window may answer then.
    disconnect(mdi_, nullptr, this, nullptr);
    timerMain_->stop();
    if (session_.LoadStages() == stages_.get())
        session_.SetLoadStages(nullptr);
}

void TMain::SetEquipmentStages(ProjectLoadStages* equipment)
{
    stages_->SetEquipment(equipment);
}

// The order is source, program memory, console, then added windows. Tile places windows in this
// order, and FindDebugWindow returns the first match.
std::vector<TMDIWindow*> TMain::DebugWindows() const
{
    std::vector<TMDIWindow*> windows = {srcCode_, progMem_, console_};
    windows.insert(windows.end(), otherWindows_.begin(), otherWindows_.end());
    return windows;
}

TMDIWindow* TMain::FindDebugWindow(LayoutWindow which) const
{
    for (TMDIWindow* window : DebugWindows())
        if (window->Which() == which)
            return window;
    return nullptr;
}

void TMain::AddDebugWindow(TMDIWindow* window)
{
    window->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    mdi_->addSubWindow(window);
    otherWindows_.push_back(window);
}

// ---- project ----

bool TMain::StartProject()
{
    // Loading may open dialogs whose PollPause scopes end in ResumePoll. With polling_ off, none
    // of them can restart the timer on a half-loaded project.
    polling_ = false;
    timerMain_->stop();
    LoadOutcome outcome = LoadProject(session_, *this);
    // Loading is retried as long as the user asks to open or create a project. Terminate ends the
    // start with false, and any other outcome leaves the loop.
    for (;;) {
        if (outcome == LoadOutcome::Terminate)
            return false;
        if (outcome != LoadOutcome::OpenProjectRequested && outcome != LoadOutcome::NewProjectRequested)
            break;
        const bool chosen = outcome == LoadOutcome::OpenProjectRequested ? OpenProjectAfterFailedLoad()
                                                                          : NewProjectAfterFailedLoad();
        if (chosen) {
            outcome = LoadProject(session_, *this);
            continue;
        }
        // Cancelled: the project that failed is not loaded, so the choice is offered again.
        switch (ShowReducedChooser()) {
        case ReducedChoice::OpenProject: outcome = LoadOutcome::OpenProjectRequested; break;
        case ReducedChoice::NewProject: outcome = LoadOutcome::NewProjectRequested; break;
        case ReducedChoice::None:
        case ReducedChoice::Quit: outcome = LoadOutcome::Terminate; break;
        }
    }
    UpdateAll();
    polling_ = true;
    // If a PollPause is still active, its last ResumePoll starts the timer instead, since polling_
    // is now set.
    if (pauseDepth_ == 0)
        timerMain_->start();
    return true;
}

void TMain::FillViews()
{
    // The cursor is reset before the views fill, so they do not use a cursor address left from the
    // previous project.
    cursor_.Reset();
    console_->Naplnit();
    progMem_->Naplnit();
    srcCode_->DefineTabs();
    srcCode_->SelectFirstTab();
    for (TMDIWindow* window : otherWindows_)
        window->Naplnit();
    // Program memory is made active only if it is shown, so a hidden window is not brought back.
    if (progMem_->State() >= 0)
        mdi_->setActiveSubWindow(progMem_);
}

// Unlike FillViews, this refills only program memory and the source, and it fills the source
// explicitly after selecting the first tab.
void TMain::FillCodeViews()
{
    cursor_.Reset();
    progMem_->Naplnit();
    srcCode_->DefineTabs();
    srcCode_->SelectFirstTab();
    srcCode_->Naplnit();
}

void TMain::BringToFront()
{
    raise();
    activateWindow();
}

void TMain::InitializeEquipment()
{
    // The poll stays stopped for the whole reinitialisation; StartProject then restarts it through
    // polling_.
    PollPause pause(*this);
    HwCtrl& hw = session_.Hw();
    // Saving gives the project a new signature, which the equipment keeps with the program it holds.
    // The FPGA is configured anew all the same: that is what the user asks for here.
    if (session_.ProjectOpen() &&
        WriteProjectFile(session_.Project(), session_.ProjectPath(), CollectLayout(), session_.DebugFiles(),
                         session_.GetClock(), ui_))
        hw.WriteSignature(session_.Project().Signature);
    hw.CloseUsbHandle();
    hw.RequestFpgaReconfiguration();
    session_.Console().Add(kSystemInitialization);
    // If no project can be started, the main window closes.
    if (!StartProject())
        close();
}

// ---- the poll ----

void TMain::PausePoll()
{
    // Each PausePoll needs a matching ResumePoll. Two nested pauses give a depth of 2, and only
    // the second resume restarts the timer.
    ++pauseDepth_;
    timerMain_->stop();
}

void TMain::ResumePoll()
{
    // An extra resume cannot push the depth below zero.
    if (pauseDepth_ > 0)
        --pauseDepth_;
    if (pauseDepth_ == 0 && polling_ && !shutDown_)
        timerMain_->start();
}

void TMain::TimerTick()
{
    // The animation step runs before the poll, so its result shows in the same tick.
    if (session_.Run().animationActive && engine_ && engine_->Offers(DebugCommand::AnimationStep))
        engine_->Execute(DebugCommand::AnimationStep, Context());
    GetAndUpdateAll();
    // Start-up fell back to the example project: once it shows, the user picks what to work on.
    if (session_.Flags().useExampleLayout && polling_)
        ChooseProjectAtStart();
}

void TMain::GetAndUpdateAll()
{
    if (engine_)
        engine_->Poll();
    UpdateAll();
}

TargetSnapshot TMain::Target() const
{
    // Without an engine nothing is connected: the target is off-line and its cached state is at rest.
    return engine_ ? engine_->Target() : TargetSnapshot{};
}

void TMain::UpdateAll()
{
    // The pause keeps ticks out while the update runs, including any break report dialog opened
    // below.
    PollPause pause(*this);
    const ProcessorDescriptor& processor = session_.Processor();
    const TargetSnapshot target = Target();
    // The cursor is resolved first, so program memory and the source are current before the status
    // texts use CursorAddress.
    ResolveCursor(target);

    // Hidden windows are skipped. Program memory and the source are refreshed through
    // ResolveCursor instead.
    if (console_->State() >= 0)
        console_->Obnovit();
    for (TMDIWindow* window : otherWindows_)
        if (window->State() >= 0)
            window->Obnovit();

    const QString runHalt = QString::fromLatin1(RunHaltCaption(target.running).c_str());
    // As with the panels, the text is set only when it changes, so no repaint happens on every
    // tick.
    if (btnRunHalt_->text() != runHalt)
        btnRunHalt_->setText(runHalt);
    ShowTargetState(target);

    progMem_->SetStatus(ProgramMemoryStatusTexts(session_.Image(), session_.Debug(), processor, target.pc,
                                                 cursor_.CursorAddress()));
    const std::array<std::string, kStatusPanels> panels = MainStatusPanels(processor, target);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const QString text = FromWin1250(panels[i]);
        if (statusPanels_[i]->text() != text)
            statusPanels_[i]->setText(text);
    }
    UpdateProgramDeviceItem();

    // ClearBreak is called whether or not BreakReport is offered, so one detected break is handled
    // once.
    if (target.breakDetected && engine_) {
        if (engine_->Offers(DebugCommand::BreakReport))
            engine_->Execute(DebugCommand::BreakReport, Context());
        engine_->ClearBreak();
    }
}

void TMain::ResolveCursor(const TargetSnapshot& target)
{
    const ProcessorDescriptor& processor = session_.Processor();
    // pc is masked with programTop: with programTop 0x3FF, pc 0x1405 becomes 0x005.
    const int pc = target.pc & processor.programTop;
    const CursorActions actions =
        cursor_.Resolve({pc, progMem_->SelectedAddress(), srcCode_->Cursor(), Active()}, session_.Debug(),
                        processor.programTop);
    if (actions.movePcMarker && progMem_->State() >= 0)
        progMem_->Obnovit();
    if (actions.selectProgramLine >= 0)
        progMem_->SelectAddress(actions.selectProgramLine);
    if (actions.refillSource)
        srcCode_->Naplnit();
    // The selections are recorded after the actions, so the next Resolve compares against what is
    // shown now.
    cursor_.Commit(progMem_->SelectedAddress(), srcCode_->Cursor());
}

void TMain::ShowTargetState(const TargetSnapshot& target)
{
    const TargetLabel label = TargetStateLabel(target);
    // The label is set when it differs, and also while it is still empty, so the first call sets
    // it even if shownLabel_ already matches.
    if (label == shownLabel_ && !labelStatus_->text().isEmpty())
        return;
    shownLabel_ = label;
    labelStatus_->setText(QString::fromLatin1(label.text.c_str()));
    labelStatus_->setStyleSheet(StyleFor(label));
}

void TMain::UpdateProgramDeviceItem()
{
    // The item is found by object name; if the menus have no such entry, nothing is done.
    auto* item = findChild<QAction*>(QStringLiteral("MenuToolsProgram"));
    if (!item)
        return;
    const ProjectSettings& project = session_.Project();
    const GlobalOptions& options = session_.Options();
    bool trainingBoard = false;
    switch (project.Equipment) {
    case EquipmentKind::VxAlpha: trainingBoard = options.AlphaPrgKitUse; break;
    case EquipmentKind::VxBeta: trainingBoard = options.BetaPrgKitUse; break;
    case EquipmentKind::VxUsb: trainingBoard = options.VxUsbPrgKitUse; break;
    default: break;
    }
    // Enabled for the XicdTk equipment, or for a PIC16F84A on equipment whose training-board
    // option is on.
    item->setEnabled(project.Equipment == EquipmentKind::XicdTk ||
                     (project.ProcType == Proc::PIC16F84A && trainingBoard));
}

// ---- commands ----

ActiveView TMain::Active() const
{
    const QMdiSubWindow* active = mdi_->activeSubWindow();
    if (active == srcCode_)
        return ActiveView::SourceCode;
    if (active == progMem_)
        return ActiveView::ProgramMemory;
    // Without the null check, a missing watches window (null) would match when no window is
    // active.
    if (active != nullptr && active == FindDebugWindow(LayoutWindow::Wtch))
        return ActiveView::Watches;
    return ActiveView::Other;
}

CommandContext TMain::Context() const
{
    return {Active(), cursor_.CursorAddress(), cursor_.CursorHasCode(), srcCode_->Cursor()};
}

bool TMain::WindowCommand(DebugCommand command)
{
    switch (command) {
    // Build counts as the window's own command only when a builder is set; otherwise it goes to
    // the engine check.
    case DebugCommand::Build: return builder_ != nullptr;
    case DebugCommand::EditW:
    case DebugCommand::EditPrescaler:
    case DebugCommand::EventBreaks: return true;
    default: return false;
    }
}

void TMain::Command(DebugCommand command)
{
    const bool own = WindowCommand(command);
    // A command is run only if it is the window's own or offered by the engine; otherwise the user
    // gets a notice.
    if (!own && (!engine_ || !engine_->Offers(command))) {
        NotImplemented();
        return;
    }
    // A long command lets window events through (that is how Esc reaches it); a second command started
    // by a key meanwhile would run inside the first.
    if (commandRunning_)
        return;
    commandRunning_ = true;
    // The line the user selected just now, not the one the last refresh saw.
    if (!own)
        ResolveCursor(Target());
    if (own) {
        PollPause pause(*this);
        switch (command) {
        case DebugCommand::Build: BuildProject(); break;
        case DebugCommand::EditW: EditW(); break;
        case DebugCommand::EditPrescaler: EditPrescaler(); break;
        case DebugCommand::EventBreaks: eventBreaks_->Execute(); break;
        default: break;
        }
    } else if (command == DebugCommand::Animate) {
        // The animation's notice stays open while the poll steps the target: no pause here.
        engine_->Execute(command, Context());
    } else {
        PollPause pause(*this);
        engine_->Execute(command, Context());
    }
    // The flag is cleared before the refresh, and UpdateAll runs after every command that got this
    // far.
    commandRunning_ = false;
    UpdateAll();
}

void TMain::RunHalt()
{
    const bool running = Target().running;
    const DebugCommand command = running ? DebugCommand::Halt : DebugCommand::Run;
    // The caption is flipped before the command runs, since Command may block; UpdateAll
    // afterwards sets it from the real target state.
    if (engine_ && engine_->Offers(command))
        btnRunHalt_->setText(QString::fromLatin1(RunHaltCaption(!running).c_str()));
    Command(command);
}

void TMain::BuildProject()
{
    builder_->BuildProject(session_);
}

void TMain::EditW()
{
    const ValueEditAnswer answer = valueEdit_->Ask(kEditWTitle, Target().w);
    if (!answer.accepted)
        return;
    // A negative answer is rejected with an error, and nothing is written.
    if (answer.value < 0) {
        ui_.Message(MsgKind::Error, runtexts::kInvalidData, MsgButtons::Ok);
        return;
    }
    HwCtrl& hw = session_.Hw();
    const auto value = static_cast<uint8_t>(answer.value);
    // The image shows the new value at once, also in DEMO, where the write reaches nothing.
    hw.Data().Set(DataAddress::W, value);
    hw.WriteW(value);
}

void TMain::EditPrescaler()
{
    HwCtrl& hw = session_.Hw();
    const ValueEditAnswer answer = valueEdit_->Ask(kEditPrescalerTitle, hw.Readings().prescaler);
    if (!answer.accepted)
        return;
    if (answer.value < 0) {
        ui_.Message(MsgKind::Error, runtexts::kInvalidData, MsgButtons::Ok);
        return;
    }
    hw.WritePrescaler(static_cast<uint8_t>(answer.value));
}

void TMain::NotImplemented()
{
    PollPause pause(*this);
    ui_.Message(MsgKind::Information, kNotImplemented, MsgButtons::Ok);
}

void TMain::MoveCursorToPc()
{
    // The same mask as in ResolveCursor keeps the cursor inside program memory.
    cursor_.SetCursorAddress(Target().pc & session_.Processor().programTop);
    progMem_->Zobrazit();
    srcCode_->Naplnit();
    UpdateAll();
}

void TMain::ShowHelpTopic(const std::string& topic)
{
    if (!session_.Flags().helpAvailable)
        return;
    // The help window is created on the first request and reused after that.
    if (!help_)
        help_ = new TWinHelp(QString::fromStdString(session_.Dirs().application + kHelpFolder), this);
    help_->ShowTopic(QString::fromStdString(topic));
    help_->show();
    help_->raise();
    help_->activateWindow();
}

std::string TMain::ContextHelpTopic() const
{
    // The active window's topic is used only if that window is visible and has a topic; otherwise
    // the index topic.
    if (const auto* child = qobject_cast<const TMDIWindow*>(mdi_->activeSubWindow());
        child && child->isVisible() && child->HelpTopic())
        return child->HelpTopic();
    return kHelpIndexTopic;
}

// ---- windows ----

void TMain::HideDebugWindows()
{
    for (TMDIWindow* window : DebugWindows())
        window->Schovat();
}

void TMain::CloseAllWindows()
{
    HideDebugWindows();
}

void TMain::Arrange()
{
    // Windows this program does not have are skipped.
    for (const ArrangePlace& place : kArrangePlaces) {
        TMDIWindow* window = FindDebugWindow(place.window);
        if (!window)
            continue;
        // A hidden window is hidden again after restoring, so Arrange never shows windows.
        if (window->isMaximized() || window->isMinimized()) {
            const bool hidden = window->State() < 0;
            window->showNormal();
            if (hidden)
                window->hide();
        }
        if (window->HasSize())
            window->setGeometry(place.bounds);
        else
            window->move(place.bounds.topLeft());
    }
}

// Only shown windows share the MDI viewport. Side by side, a viewport 1000 wide with three windows
// gives widths of 333 at x 0, 333 and 666, leaving one pixel unused.
void TMain::Tile(bool sideBySide)
{
    std::vector<TMDIWindow*> shown;
    for (TMDIWindow* window : DebugWindows())
        if (window->State() >= 0)
            shown.push_back(window);
    if (shown.empty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        TMDIWindow* window = shown[static_cast<std::size_t>(i)];
        if (window->isMaximized() || window->isMinimized())
            window->showNormal();
        if (sideBySide) {
            const int width = area.width() / n;
            window->setGeometry(i * width, 0, width, area.height());
        } else {
            const int height = area.height() / n;
            window->setGeometry(0, i * height, area.width(), height);
        }
    }
}

void TMain::TileVertically()
{
    Tile(true);
}

void TMain::TileHorizontally()
{
    Tile(false);
}

void TMain::Cascade()
{
    mdi_->cascadeSubWindows();
}

void TMain::SetMainCaption(const std::string& caption)
{
    setWindowTitle(FromWin1250(caption));
}

void TMain::ApplyLayout(const WindowLayout& layout)
{
    // The full layout is kept so CollectLayout can return entries for windows this program does
    // not have.
    appliedLayout_ = layout;
    // Only the in-circuit debugger has a monitor; on other equipment it stays closed whatever was saved.
    if (session_.Project().Equipment != EquipmentKind::XicdTk)
        appliedLayout_[LayoutWindow::Moni].State = kWindowClosed;
    const WindowPlacement& main = layout[LayoutWindow::Main];
    if (main.State == 2) {
        showMaximized();
    } else {
        if (isMaximized() || isMinimized())
            showNormal();
        // Position and size are applied only when a size was saved.
        if (main.Width > 0 && main.Height > 0) {
            QPoint topLeft(main.Left, main.Top);
            // A layout saved on a bigger or second monitor must not put the window out of reach.
            const QRect wanted(topLeft, QSize(main.Width, main.Height));
            // If the saved rectangle's centre lies on no screen, the window goes to the top-left
            // of the primary screen's available area.
            if (QGuiApplication::screenAt(wanted.center()) == nullptr && QGuiApplication::primaryScreen())
                topLeft = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
            move(topLeft);
            resize(main.Width, main.Height);
        }
    }
    // Each window takes its placement from the adjusted copy, so the monitor stays closed where it
    // must.
    for (TMDIWindow* window : DebugWindows())
        window->ApplyPlacement(appliedLayout_[window->Which()]);
}

WindowLayout TMain::CollectLayout()
{
    // Windows this program does not have yet keep what the layout said.
    WindowLayout layout = appliedLayout_;
    for (TMDIWindow* window : DebugWindows())
        layout[window->Which()] = window->CollectPlacement();

    WindowPlacement& main = layout[LayoutWindow::Main];
    main.State = isMaximized() ? 2 : 1;
    // A maximised or minimised main window reports its normal bounds.
    const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : QRect(pos(), size());
    main.Left = bounds.left();
    main.Top = bounds.top();
    main.Width = bounds.width();
    main.Height = bounds.height();
    return layout;
}

void TMain::SetEquipmentLabel(const std::string& shortName)
{
    labelEqp_->setText(FromWin1250(shortName));
}

void TMain::QuitWithoutSaving()
{
    // The flag is set in the session before close runs closeEvent and Shutdown.
    session_.Flags().quitWithoutSaving = true;
    close();
}

void TMain::SetToolRunning(bool running)
{
    toolRunning_ = running;
    if (running) {
        toolStop_ = false;
        // The focus is remembered when the tool starts and given back when it ends, because
        // disabling the MDI area takes it away.
        focusBeforeTool_ = QApplication::focusWidget();
    }
    menuBar()->setEnabled(!running);
    mdi_->setEnabled(!running);
    for (QToolBar* bar : findChildren<QToolBar*>())
        bar->setEnabled(!running);
    if (!running && focusBeforeTool_)
        focusBeforeTool_->setFocus();
    if (!running && closeAfterTool_) {
        closeAfterTool_ = false;
        // A close requested during the tool is carried out only after this call returns, through a
        // zero-delay timer.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TMain::closeEvent(QCloseEvent* event)
{
    if (toolRunning_) {
        // The build is still waiting for its tool: end the tool, let the build finish, then close.
        toolStop_ = true;
        closeAfterTool_ = true;
        event->ignore();
        return;
    }
    // The timer is stopped, and shutDown_ also keeps ResumePoll from starting it again.
    timerMain_->stop();
    if (!shutDown_) {
        // The flag keeps Shutdown to a single run even if close is requested again.
        shutDown_ = true;
        Shutdown(session_, *this);
    }
    event->accept();
}

}  // namespace zepa::gui
