/*
 * Builds the program's objects in a fixed order (UI, clock and session, global options and
 * help-file check, main window, debug engine), then picks the start project, shows the window and
 * runs Qt's event loop. The session is given the primary screen's width, or 1024 when Qt reports
 * no screen.
 */
#include "gui/ZepaApp.h"

#include "core/platform/Clock.h"
#include "core/platform/Paths.h"
#include "core/platform/Process.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/QtUi.h"
#include "gui/TMDIConsole.h"
#include "gui/TMain.h"
#include "gui/ZepaEngine.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include <string>
#include <vector>

namespace zepa::gui {

namespace {

// Below 1024 pixels the small built-in window arrangement is used.
constexpr int kFallbackScreenWidth = 1024;
constexpr const char* kQuitAtStartVariable = "ZEPA_QUIT_AT_START";

int ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : kFallbackScreenWidth;
}

}  // namespace

int RunZepa(int argc, char** argv)
{
    QtUi ui;
    SteadyClock clock;
    Session session(ui, clock, ApplicationDirectory(), CurrentDirectory(), ScreenWidth());

    LoadGlobalOptionsAtStart(session);
    CheckHelpFile(session);

    TMain window(session, ui);
    ui.SetParentWindow(&window);
    PosixProcess process;
    ZepaEngine engine(session, window, process);

    WriteBanner(session);
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    // A Terminate result returns before the window is shown or any project is started.
    if (SelectStartProject(session, parameters) == StartupResult::Terminate)
        return kExitStartupFailed;

    // Refreshes the console before every dialog; the lambda keeps a reference to the window, so it
    // must not run once the window is gone.
    ui.beforeDialog = [&window] { window.Console()->Obnovit(); };

    window.show();
    const bool started = window.StartProject();
    // Lets a script check an installation: the program comes up, reaches its event loop and leaves.
    if (const char* quit = std::getenv(kQuitAtStartVariable); started && quit && *quit == '1')
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The event loop runs only when StartProject succeeded, so a failed start exits at once with
    // kExitStartupFailed; otherwise the result depends on the loop returning 0.
    const int result = started && QApplication::exec() == 0 ? kExitOk : kExitStartupFailed;
    ui.beforeDialog = nullptr;  // the window goes first
    return result;
}

}  // namespace zepa::gui
