#pragma once
// The main window: menus, tool bar, status bar and the MDI area holding the debug windows. It shows
// what the session holds and hands every user action to core.

#include "core/session/ProjectShell.h"

#include <QMainWindow>

#include <array>
#include <string>

class QLabel;
class QMdiArea;
class QTimer;

namespace zepa {
class Session;
class Ui;
}  // namespace zepa

namespace zepa::gui {

class TMDIConsole;

class TMain : public QMainWindow, public ProjectShell {
    Q_OBJECT

public:
    static constexpr int kTimerMainInterval = 300;  // ms
    static constexpr int kStatusPanels = 9;

    TMain(Session& session, Ui& ui, QWidget* parent = nullptr);
    ~TMain() override;

    // Loads the session's current project; when its file cannot be read, follows the user's choice
    // (open another project, ...). False when the user chose to quit.
    bool StartProject();

    // Refreshes the status bar and the visible windows from the session.
    void UpdateAll();

    void ShowHelpTopic(const std::string& topic);

    TMDIConsole* Console() const { return console_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QLabel* StatusPanel(int index) const { return statusPanels_[static_cast<std::size_t>(index)]; }
    QLabel* EquipmentLabel() const { return labelEqp_; }

    // ProjectShell
    void HideDebugWindows() override;
    void SetMainCaption(const std::string& caption) override;
    void ApplyLayout(const WindowLayout& layout) override;
    WindowLayout CollectLayout() override;
    void SetEquipmentLabel(const std::string& shortName) override;
    ReducedChoice ShowReducedChooser() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void QuitWithoutSaving();
    bool OpenProjectAfterFailedLoad();
    void NotImplemented();

    Session& session_;
    Ui& ui_;
    QMdiArea* mdi_ = nullptr;
    TMDIConsole* console_ = nullptr;
    QLabel* labelStatus_ = nullptr;
    QLabel* labelEqp_ = nullptr;
    std::array<QLabel*, kStatusPanels> statusPanels_{};
    QTimer* timerMain_ = nullptr;
    WindowLayout appliedLayout_{};
    bool shutDown_ = false;
};

}  // namespace zepa::gui
