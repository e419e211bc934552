#pragma once
// The main window: menus, tool bar, status bar, the MDI area with the debug windows, the key table and
// the 300 ms poll. Every user action enters here and goes to core: run-control commands through the
// DebugCommands interface, window commands to the debug windows. After each command and on each tick
// UpdateAll refreshes the status bar and the open windows from the target's state.

#include "core/session/ProjectShell.h"
#include "core/views/CursorTracker.h"
#include "core/views/DebugCommands.h"
#include "core/views/StatusTexts.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace zepa {
class ProjectBuilder;
class ProjectLoadStages;
class Session;
class Ui;
}  // namespace zepa

namespace zepa::gui {

class TMDIBuildRes;
class TMDIChip;
class TMDIConsole;
class TMDIDataMem;
class TMDIEeprom;
class TMDIMonitor;
class TMDIProgMem;
class TMDISFR;
class TMDISrcCode;
class TMDIStack;
class TMDIStopwatch;
class TMDITraceMem;
class TMDIWatches;
class TMDIWindow;
class TUniButtonBox;
class TWinHelp;
class TWinImportHex;
class TWinOptDisplay;
class TWinOptGlob;
class TWinPrjBuildOpt;
class TWinPrjEnvi;
class TWinPrjEquip;
class TWinDbgEventBrk;
class TWinPrjEdit;
class TWinPrjNew;
class TWinValueEdit;
class TWinWatchEdit;
class TWinWatchSetup;
class ZepaLoadStages;

class TMain : public QMainWindow, public ProjectShell {
    Q_OBJECT

public:
    static constexpr int kTimerMainInterval = 300;  // ms
    static constexpr int kStatusPanels = kStatusPanelCount;
    static constexpr int kHelpContext = 100000;

    TMain(Session& session, Ui& ui, QWidget* parent = nullptr);
    ~TMain() override;

    // The debug engine the run-control commands go to, and the build used when a project's debug
    // information cannot be read. Either may be absent: its commands then show the not-implemented notice.
    void SetDebugCommands(DebugCommands* engine) { engine_ = engine; }
    void SetProjectBuilder(ProjectBuilder* builder) { builder_ = builder; }
    ProjectBuilder* Builder() const { return builder_; }
    // Bringing the equipment up after a project was loaded, and releasing it at the end.
    void SetEquipmentStages(ProjectLoadStages* equipment);

    // Loads the session's current project; when its file cannot be read, follows the user's choice
    // (open another project, ...). False when the user chose to quit. Starts the poll.
    bool StartProject();

    // Refreshes the status bar, the target-state label and the open windows from the target's state.
    void UpdateAll();
    // Reads the target's state from the equipment first.
    void GetAndUpdateAll();

    // The poll stops while a modal dialog or a long operation runs; pauses nest.
    void PausePoll();
    void ResumePoll();

    // After the debug information was read: the views filled, program memory in front.
    void FillViews();
    // After a build: program memory refilled, the source tabs defined anew and the source refilled.
    void FillCodeViews();
    void BringToFront();
    // While a build tool runs the window takes only Esc and its close, and either ends the tool; a close
    // asked for then closes the window once the tool has ended.
    void SetToolRunning(bool running);
    bool ToolStopRequested() const { return toolStop_; }
    // Menu items and windows that the project's kind of equipment has or lacks.
    void ApplyEquipmentKind();

    // Window menu.
    void Arrange();
    void TileVertically();
    void TileHorizontally();
    void Cascade();
    void CloseAllWindows();

    void ShowHelpTopic(const std::string& topic);
    // The help window, once help was shown.
    TWinHelp* HelpWindow() const { return help_; }
    // F1's topic: the active debug window's own, else the index.
    std::string ContextHelpTopic() const;

    TMDIConsole* Console() const { return console_; }
    TWinValueEdit* ValueEdit() const { return valueEdit_; }
    TWinDbgEventBrk* EventBreaks() const { return eventBreaks_; }
    TMDISrcCode* SrcCode() const { return srcCode_; }
    TMDIProgMem* ProgMem() const { return progMem_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QLabel* StatusPanel(int index) const { return statusPanels_[static_cast<std::size_t>(index)]; }
    QLabel* EquipmentLabel() const { return labelEqp_; }
    QLabel* StateLabel() const { return labelStatus_; }
    QTimer* TimerMain() const { return timerMain_; }
    const CursorTracker& Cursor() const { return cursor_; }
    // The debug windows that exist: source, program memory, console, then the others in creation order.
    std::vector<TMDIWindow*> DebugWindows() const;
    // The debug window that keeps `which` in the layout, or nullptr when the program has none.
    TMDIWindow* FindDebugWindow(LayoutWindow which) const;

    // ProjectShell
    void HideDebugWindows() override;
    void SetMainCaption(const std::string& caption) override;
    void ApplyLayout(const WindowLayout& layout) override;
    WindowLayout CollectLayout() override;
    void SetEquipmentLabel(const std::string& shortName) override;
    ReducedChoice ShowReducedChooser() override;

    // Project menu (TMainProject.cpp).
    void OpenProject();
    void ReopenProject(const std::string& projectPath);
    void NewProject();
    void EditProject();
    void DeleteProject();
    // The start-up chooser, run by the poll while start-up fell back to the example project.
    void ChooseProjectAtStart();
    // After the open project was deleted: the chooser until a project is open again or the user quits.
    void ChooseProjectAfterDelete();

    // Watches (TMainWatches.cpp). A page of -1 keeps the selected one.
    void ShowWatches(int page);
    void SetupWatch();

    // Data memory, EEPROM, SFR and chip windows (TMainDataViews.cpp).
    void ShowDataMemory();
    void ShowEeprom();
    void ShowSfr();
    void ShowChip();
    void EditDataByte();
    void EditSfr();
    void EditEeprom();

    // Build results and trace (TMainBuildRes.cpp). A page of -1 keeps the selected one.
    void ShowBuildResults(int page);
    void ShowTrace();

    // Stack, stopwatch and monitor (TMainSmallViews.cpp).
    void ShowStack();
    void ShowStopwatch();

    // Project -> Equipment Options (TMainEquipment.cpp).
    void EquipmentOptions();
    // Project -> Environment Options and Build Options (TMainProjectOptions.cpp).
    void EnvironmentOptions();
    void BuildOptions();
    // Options -> Global and Display (TMainGlobalOptions.cpp).
    void GlobalOptionsDialog();
    void DisplayOptions();
    // File -> Import HEX File, also offered by the new-project dialog (TMainImportHex.cpp).
    void ImportHex();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TMainMenus.cpp
    void CreateMenus();
    QMenu* AddMenu(const char* name, const char* title, int helpContext);
    bool ShortcutTaken(const QKeySequence& keys) const;
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys,
                     std::function<void()> action);
    QAction* AddCommand(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys,
                        DebugCommand command);
    QAction* AddInert(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys, bool hidden);
    void FillWindowList(QMenu* menu, QAction* listStart);
    void FillRecentProjects(QMenu* menu);
    void CreateToolBar();
    void CreateStatusBar();

    // TMainKeys.cpp
    bool HandleKey(QKeyEvent* event);
    bool HandleMainKey(QKeyEvent* event);

    void Command(DebugCommand command);
    // The commands this window carries out itself (they need its dialogs); false for the engine's.
    bool WindowCommand(DebugCommand command);
    void BuildProject();
    void EditW();
    void EditPrescaler();
    void RunHalt();
    void NotImplemented();
    void InitializeEquipment();
    void MoveCursorToPc();
    void TimerTick();
    CommandContext Context() const;
    // Works out the cursor address from the code windows' selections (and follows a moved PC).
    void ResolveCursor(const TargetSnapshot& target);
    ActiveView Active() const;
    TargetSnapshot Target() const;
    void ShowTargetState(const TargetSnapshot& target);
    void UpdateProgramDeviceItem();
    void QuitWithoutSaving();
    void Tile(bool sideBySide);
    // Adds a debug window to the MDI area and to DebugWindows(); it lives as long as this window.
    void AddDebugWindow(TMDIWindow* window);

    // TMainProject.cpp
    void CreateProjectDialogs();
    // After a project could not be loaded: true when another project was chosen or created to load.
    bool OpenProjectAfterFailedLoad();
    bool NewProjectAfterFailedLoad();
    // TMainWatches.cpp
    void CreateWatchViews();
    // TMainDataViews.cpp
    void CreateDataViews();
    // TMainBuildRes.cpp
    void CreateBuildResultsViews();
    // TMainSmallViews.cpp
    void CreateSmallViews();
    // TMainEquipment.cpp, TMainProjectOptions.cpp, TMainGlobalOptions.cpp, TMainImportHex.cpp
    void CreateEquipmentDialog();
    void CreateProjectOptionDialogs();
    void CreateGlobalOptionDialogs();
    void CreateImportHexDialog();

    Session& session_;
    Ui& ui_;
    DebugCommands* engine_ = nullptr;
    ProjectBuilder* builder_ = nullptr;
    std::unique_ptr<ZepaLoadStages> stages_;
    CursorTracker cursor_;

    QMdiArea* mdi_ = nullptr;
    TMDIConsole* console_ = nullptr;
    TMDISrcCode* srcCode_ = nullptr;
    TMDIProgMem* progMem_ = nullptr;
    TWinValueEdit* valueEdit_ = nullptr;
    TWinDbgEventBrk* eventBreaks_ = nullptr;
    std::vector<TMDIWindow*> otherWindows_;  // the debug windows after source, program memory and console
    // Made by the Create... functions; owned by Qt (the MDI area or this window).
    TUniButtonBox* chooser_ = nullptr;
    TWinPrjNew* prjNew_ = nullptr;
    TWinPrjEdit* prjEdit_ = nullptr;
    TMDIWatches* watches_ = nullptr;
    TWinWatchSetup* watchSetup_ = nullptr;
    TWinWatchEdit* watchEdit_ = nullptr;
    TMDIDataMem* dataMem_ = nullptr;
    TMDIEeprom* eeprom_ = nullptr;
    TMDISFR* sfr_ = nullptr;
    TMDIChip* chip_ = nullptr;
    TMDIBuildRes* buildRes_ = nullptr;
    TMDITraceMem* traceMem_ = nullptr;
    TMDIStack* stack_ = nullptr;
    TMDIStopwatch* stopwatch_ = nullptr;
    TMDIMonitor* monitor_ = nullptr;
    TWinPrjEquip* prjEquip_ = nullptr;
    TWinPrjEnvi* prjEnvi_ = nullptr;
    TWinPrjBuildOpt* prjBuildOpt_ = nullptr;
    TWinOptGlob* optGlob_ = nullptr;
    TWinOptDisplay* optDisplay_ = nullptr;
    TWinImportHex* importHex_ = nullptr;
    TWinHelp* help_ = nullptr;
    QLabel* labelStatus_ = nullptr;
    QLabel* labelEqp_ = nullptr;
    QAction* btnRunHalt_ = nullptr;
    std::array<QLabel*, kStatusPanels> statusPanels_{};
    QTimer* timerMain_ = nullptr;
    int pauseDepth_ = 0;
    bool polling_ = false;  // the poll runs once a project is loaded
    bool commandRunning_ = false;
    TargetLabel shownLabel_{};
    WindowLayout appliedLayout_{};
    bool shutDown_ = false;
    bool toolRunning_ = false;
    bool toolStop_ = false;
    bool closeAfterTool_ = false;
    QPointer<QWidget> focusBeforeTool_;  // disabling the windows takes the focus; it comes back after the tool
};

}  // namespace zepa::gui
