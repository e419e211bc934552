#include "gui/TMain.h"

#include "core/platform/Paths.h"
#include "core/session/HelpFiles.h"
#include "core/session/LoadProject.h"
#include "core/session/Session.h"
#include "core/session/Shutdown.h"
#include "gui/TMDIConsole.h"
#include "gui/Text1250.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSizePolicy>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace zepa::gui {

namespace {

constexpr const char* kNotImplemented =
    "Function is not implemented yet. Please wait.\r"
    "If you need it urgently, please contact the maker of ZEPA.";
constexpr const char* kOpenProjectLog = "File -> Open Project";
constexpr const char* kNoProjectOpened = "No project opened, continuing work with:";
constexpr const char* kProjectFilter = "ZEPA Project files (*.ZPP)";

struct PanelSpec {
    const char* text;
    int width;
};

constexpr std::array<PanelSpec, TMain::kStatusPanels> kPanels = {{
    {"???????", 70}, {"PC: 0x????", 70}, {"W: 0x??", 55}, {"Z: ? Cy: ?", 60}, {"Pg: ?", 40},
    {"Bnk: ?", 45}, {"Frq: ?? ??? ??? Hz", 110}, {"TrcOfl: ?", 50}, {"Cyc1: ?", 50},
}};

struct ButtonSpec {
    const char* name;
    const char* caption;
    const char* hint;
};

// Run control reaches these buttons once the equipment layer exists; until then they stay disabled.
constexpr std::array<ButtonSpec, 7> kRunButtons = {{
    {"BtnReset", "Reset", "Reset: <F6>, <Z>, <Y> and <*>"},
    {"BtnRunHalt", "Run",
     "Run: <F9>, <X>, <.>, <,> and <Ctrl+R>. Halt: <F5>, <Num0>, <Ctrl+H> and except Watches windows also "
     "<Space>."},
    {"BtnStep", "Step", ""},
    {"BtnStepOver", "Step over", ""},
    {"BtnStepOut", "Step out", ""},
    {"BtnBuild", "Build...", ""},
    {"BtnEditSrc", "Editor...", ""},
}};

}  // namespace

TMain::TMain(Session& session, Ui& ui, QWidget* parent) : QMainWindow(parent), session_(session), ui_(ui)
{
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QStringLiteral("ZEPA"));

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(mdi_);

    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    console_ = new TMDIConsole(session_.Console());
    console_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    mdi_->addSubWindow(console_);
    console_->resize(470, 150);

    timerMain_ = new QTimer(this);
    timerMain_->setObjectName(QStringLiteral("TimerMain"));
    timerMain_->setInterval(kTimerMainInterval);
    connect(timerMain_, &QTimer::timeout, this, &TMain::UpdateAll);
}

TMain::~TMain() = default;

void TMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("MenuFile"));

    QAction* quit = file->addAction(QStringLiteral("&Quit without saving"));
    quit->setObjectName(QStringLiteral("MenuFileQuit"));
    quit->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &TMain::QuitWithoutSaving);

    QAction* exit = file->addAction(QStringLiteral("E&xit and save enviroment"));
    exit->setObjectName(QStringLiteral("MenuFileExit"));
    exit->setShortcut(QKeySequence(Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // Further ways to leave that the tool bar hint promises.
    for (QKeySequence keys : {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::ALT | Qt::Key_Q),
                              QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, &QWidget::close);
        addAction(action);
    }
}

void TMain::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("ToolBar"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("&Help")), &QAction::triggered, this,
                [this] { ShowHelpTopic("Zepa_Toolbar"); });
        menu.exec(bar->mapToGlobal(pos));
    });

    for (const ButtonSpec& spec : kRunButtons) {
        QAction* action = bar->addAction(QString::fromLatin1(spec.caption));
        action->setIconText(QString::fromLatin1(spec.caption));  // keeps the "..." of "Build..."
        action->setObjectName(QString::fromLatin1(spec.name));
        action->setToolTip(QString::fromLatin1(spec.hint));
        action->setEnabled(false);
    }

    auto* space = new QWidget(bar);
    space->setObjectName(QStringLiteral("PanelToolBarSpace1"));
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(space);

    labelStatus_ = new QLabel(QStringLiteral("off-line"), bar);
    labelStatus_->setObjectName(QStringLiteral("labelStatus"));
    labelStatus_->setToolTip(QStringLiteral("off-line"));
    labelStatus_->setAlignment(Qt::AlignCenter);
    labelStatus_->setFixedWidth(80);
    labelStatus_->setAutoFillBackground(true);
    labelStatus_->setStyleSheet(QStringLiteral("QLabel { background-color: #AA0000; color: white; }"));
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
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TMain::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        auto* panel = new QLabel(QString::fromLatin1(kPanels[i].text), bar);
        panel->setMinimumWidth(kPanels[i].width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        statusPanels_[i] = panel;
    }
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("&Help")), &QAction::triggered, this,
                [this] { ShowHelpTopic("Zepa_Statusbar"); });
        menu.exec(bar->mapToGlobal(pos));
    });
}

bool TMain::StartProject()
{
    timerMain_->stop();
    for (;;) {
        LoadOutcome outcome = LoadProject(session_, *this);
        if (outcome == LoadOutcome::OpenProjectRequested) {
            if (OpenProjectAfterFailedLoad())
                continue;
        } else if (outcome == LoadOutcome::NewProjectRequested) {
            NotImplemented();
        } else if (outcome == LoadOutcome::Terminate) {
            return false;
        }
        break;
    }
    UpdateAll();
    timerMain_->start();
    return true;
}

bool TMain::OpenProjectAfterFailedLoad()
{
    ConsoleLog& console = session_.Console();
    console.Add(kOpenProjectLog);
    const std::optional<std::string> chosen =
        ui_.OpenFileName("Open Project", session_.Dirs().project, kProjectFilter);
    if (!chosen) {
        console.Add(kNoProjectOpened);
        console.Add(session_.ProjectPath() + kProjectFileExtension);
        return false;
    }
    const PathParts parts = SplitPath(FullPath(*chosen, session_.Dirs().work));
    session_.Dirs().project = parts.directory;
    session_.Dirs().projectName = parts.name;
    return true;
}

void TMain::NotImplemented()
{
    ui_.Message(MsgKind::Information, kNotImplemented, MsgButtons::Ok);
}

void TMain::UpdateAll()
{
    statusPanels_[0]->setText(FromWin1250(ProcessorDisplayName(session_.Project().ProcType)));
    if (console_->State() >= 0)
        console_->Obnovit();
}

void TMain::ShowHelpTopic(const std::string& topic)
{
    if (!session_.Flags().helpAvailable)
        return;
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(HelpTopicPath(session_.Dirs().application, topic))));
}

void TMain::HideDebugWindows()
{
    console_->Schovat();
}

void TMain::SetMainCaption(const std::string& caption)
{
    setWindowTitle(FromWin1250(caption));
}

void TMain::ApplyLayout(const WindowLayout& layout)
{
    appliedLayout_ = layout;
    const WindowPlacement& main = layout[LayoutWindow::Main];
    if (main.State == 2) {
        showMaximized();
    } else {
        if (isMaximized() || isMinimized())
            showNormal();
        if (main.Width > 0 && main.Height > 0) {
            QPoint topLeft(main.Left, main.Top);
            // A layout saved on a bigger or second monitor must not put the window out of reach.
            const QRect wanted(topLeft, QSize(main.Width, main.Height));
            if (QGuiApplication::screenAt(wanted.center()) == nullptr && QGuiApplication::primaryScreen())
                topLeft = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
            move(topLeft);
            resize(main.Width, main.Height);
        }
    }
    console_->ApplyPlacement(layout[LayoutWindow::Cons]);
}

WindowLayout TMain::CollectLayout()
{
    WindowLayout layout = appliedLayout_;
    layout[LayoutWindow::Cons] = console_->CollectPlacement();

    WindowPlacement& main = layout[LayoutWindow::Main];
    main.State = isMaximized() ? 2 : 1;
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

ReducedChoice TMain::ShowReducedChooser()
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Select action..."));
    box.setText(QStringLiteral("Select action..."));
    QPushButton* open = box.addButton(QStringLiteral("Open existing project"), QMessageBox::AcceptRole);
    QPushButton* create = box.addButton(QStringLiteral("Create new project"), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(QStringLiteral("Quit ZEPA"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.exec();
    if (box.clickedButton() == open)
        return ReducedChoice::OpenProject;
    if (box.clickedButton() == create)
        return ReducedChoice::NewProject;
    if (box.clickedButton() == quit)
        return ReducedChoice::Quit;
    return ReducedChoice::None;
}

void TMain::QuitWithoutSaving()
{
    session_.Flags().quitWithoutSaving = true;
    close();
}

void TMain::closeEvent(QCloseEvent* event)
{
    timerMain_->stop();
    if (!shutDown_) {
        shutDown_ = true;
        Shutdown(session_, *this);
    }
    event->accept();
}

}  // namespace zepa::gui
