#pragma once
// What the GUI tests share: a temporary installation (application and work directory), the example
// project copied and assembled into it, and zepa started on it in the program's start-up order with a
// scripted Ui and a fake clock. The checks stay in the tests; a set-up step that fails records why and
// returns false, so a test writes QVERIFY(rig_.Start()).
//
// Typical use:
//     void init() { QVERIFY(rig_.Init("zepa-mytest")); QVERIFY(rig_.MakeAppDir()); }
//     void cleanup() { rig_.Cleanup(); }
//     void Something() { QVERIFY(rig_.MakeExample()); QVERIFY(rig_.Start()); ... rig_.window ... }

#include "core/platform/Clock.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "gui/TMain.h"
#include "gui/ZepaEngine.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zepa::gui::test {

std::string ReadFile(const std::string& path);
// Creates the file's folders as needed.
void WriteFile(const std::string& path, const std::string& text);
// Sets `key=value` in an INI text, keeping the line's CR; a missing key fails the test.
void ReplaceKey(std::string& ini, const std::string& key, const std::string& value);

// The shipped example's project file with the start-up confirmation of the equipment
// (ShowHeaderInfo) switched off, and its source.
std::string ExampleProjectFile();
std::string ExampleSource();

class ZepaRig {
public:
    // The main window's debug engine: the program's own, or none (a test may connect its own).
    enum class Engine { Zepa, None };

    explicit ZepaRig(Engine engine = Engine::Zepa) : engine_(engine) {}
    ~ZepaRig() { Cleanup(); }
    ZepaRig(const ZepaRig&) = delete;
    ZepaRig& operator=(const ZepaRig&) = delete;

    // A fresh temporary root named after `tag` with the paths of app/ and work/ below it (not made
    // yet), a new scripted Ui and a fake clock at 5000 ms.
    bool Init(const std::string& tag);
    // The application directory: the build's assembler and equipment files (the shipped settings put
    // the simulated VX Beta on LPT2 and the simulated TORNIK on LPT3), ZEPA.INI from the shipped
    // defaults and a help entry page.
    bool MakeAppDir();

    // Project `name` in the work directory: the example's project file changed by `edit`, `source` as
    // its program, assembled with gpasm unless `assemble` is false (the load then runs the build).
    bool MakeProject(const std::string& name, const std::string& source,
                     const std::function<void(std::string&)>& edit = nullptr, bool assemble = true);
    // The example project itself.
    bool MakeExample(const std::function<void(std::string&)>& edit = nullptr, bool assemble = true);
    bool Assemble(const std::string& name);

    // Session, main window and engine in the program's start-up order up to the shown main window,
    // with the start project chosen from `parameters`. `shownUi` replaces the scripted Ui.
    bool Launch(const std::vector<std::string>& parameters, Ui* shownUi = nullptr);
    // Launch, the project started and the main window active, where the keys go.
    bool Start(const std::vector<std::string>& parameters = {"Example"}, Ui* shownUi = nullptr);
    // Start on the example project (with /DEMO where asked), the program memory window in front.
    bool StartExample(bool demo = false, Ui* shownUi = nullptr);

    // Engine, window and session closed in that order, as when zepa ends; the installation stays, so
    // a test can start zepa again on what the first run left.
    void Stop();
    // Stop, and the temporary root removed.
    void Cleanup();

    // The main window's child of type T (a debug window, a dialog).
    template <typename T>
    T* Find() const
    {
        return window->findChild<T*>();
    }
    // A menu item or tool button by its object name.
    QAction* Item(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    // Whether the console log holds `line`.
    bool ConsoleHas(const std::string& line) const;

    // What the main timer does on a tick, after `ms` of the target's time.
    void Tick(uint32_t ms = 0);
    // A key pressed in the program memory window, and the main timer's next tick: a command refreshes
    // the windows from what the last poll read, the tick reads the target anew.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::string root, app, work;  // with trailing "/"
    std::unique_ptr<ScriptedUi> ui;    // answers the program's questions as queued, records what it showed
    std::unique_ptr<FakeClock> clock;  // the time of the program and the simulated equipment (see Tick)
    std::unique_ptr<Session> session;
    std::unique_ptr<TMain> window;
    PosixProcess process;
    std::unique_ptr<ZepaEngine> engine;

private:
    Engine engine_;
};

namespace detail {
// Closes a dialog that a failed check left open, so the test ends instead of waiting.
inline void CloseIfOpen(QWidget* open)
{
    if (auto* dialog = qobject_cast<QDialog*>(open); dialog && dialog->isVisible())
        dialog->reject();
}
}  // namespace detail

// Runs `act` on the modal dialog of type T that the next command opens: it must be the active modal
// widget when the event loop next turns (inside the dialog's own loop). A timer tied to `context`
// dies with it.
template <typename T>
void WhenModalOpen(const std::function<void(T*)>& act, QObject* context = qApp)
{
    QTimer::singleShot(0, context, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
        detail::CloseIfOpen(dialog);
    });
}

// Runs `act` on the first modal dialog of type T that opens, looked for every few milliseconds (events
// processed before it opens do no harm); after 30 s without one the test fails. Dialogs opened from
// `act` need their own WhenModalAppears, set up before.
template <typename T>
void WhenModalAppears(const std::function<void(T*)>& act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    const QDeadlineTimer deadline(30000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        const QString missing = QStringLiteral("no %1 opened").arg(QLatin1String(T::staticMetaObject.className()));
        QVERIFY2(dialog, qPrintable(missing));
        act(dialog);
        detail::CloseIfOpen(dialog);
    });
    poll->start();
}

}  // namespace zepa::gui::test
