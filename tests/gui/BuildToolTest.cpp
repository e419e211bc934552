// A project someone else made names its own language tool: zepa shows what would run and asks before
// anything of it runs, and a tool that never ends is ended by Esc while the window stays usable.

#include "core/debug/BuildTexts.h"
#include "support/ZepaRig.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace zepa::gui {

using namespace test;

class BuildToolTest : public QObject {
    Q_OBJECT

private:
    ZepaRig rig_;

    // The example as a COD project without its debug file, whose tool is a shell running `script`.
    bool MakeSharedProject(const std::string& script)
    {
        return rig_.MakeExample(
            [&script](std::string& zpp) {
                ReplaceKey(zpp, "ProjectType", "1");
                ReplaceKey(zpp, "BldLngToolUse", "1");
                ReplaceKey(zpp, "BldLngExecutable", "/bin/sh");
                ReplaceKey(zpp, "BldLngCmdLine", "-c \"" + script + "\"");
            },
            /*assemble*/ false);
    }

    bool Launch() { return rig_.Launch({"Example", "/DEMO"}); }

private slots:
    void init()
    {
        QVERIFY(rig_.Init("zepa-buildtool"));
        QVERIFY(rig_.MakeAppDir());
    }
    void cleanup() { rig_.Cleanup(); }

    void UntrustedToolIsShownAndRunsNothingWhenDeclined()
    {
        const std::string marker = rig_.root + "ran";
        QVERIFY(MakeSharedProject("touch " + marker));
        QVERIFY(Launch());
        rig_.ui->QueueAnswer(MsgAnswer::No);
        QVERIFY(rig_.window->StartProject());

        const auto questions = rig_.ui->MessageTexts(MsgKind::Confirmation);
        QCOMPARE(questions.size(), std::size_t{1});
        QVERIFY(questions[0].find("\"/bin/sh\" -c \"touch " + marker + "\"") != std::string::npos);
        QVERIFY(!std::filesystem::exists(marker));

        // Project -> Build asks again; No still runs nothing.
        rig_.ui->QueueAnswer(MsgAnswer::No);
        rig_.Item("MenuProjectBuild")->trigger();
        QCOMPARE(rig_.ui->MessageTexts(MsgKind::Confirmation).size(), std::size_t{2});
        QVERIFY(!std::filesystem::exists(marker));
        QVERIFY(!std::filesystem::exists(rig_.root + "config/zepa/trust.ini"));
    }

    void EscEndsAToolThatNeverEnds()
    {
        QVERIFY(MakeSharedProject("echo $$ > tool.pid; exec sleep 1000"));
        QVERIFY(Launch());
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        const std::string pidFile = rig_.work + "tool.pid";
        // The user presses Esc once the tool is seen running.
        rig_.ui->onPendingEvents = [this, pidFile](int) {
            std::ifstream in(pidFile);
            long pid = 0;
            if (in >> pid)
                QTest::keyClick(rig_.window.get(), Qt::Key_Escape);
        };
        QVERIFY(rig_.window->StartProject());
        rig_.ui->onPendingEvents = nullptr;

        QVERIFY(rig_.ConsoleHas(build_texts::kToolStopped));
        std::ifstream in(pidFile);
        long pid = 0;
        QVERIFY(in >> pid);
        QVERIFY(::kill(static_cast<pid_t>(pid), 0) != 0);
        // The window takes its menus and keys again.
        QVERIFY(rig_.window->menuBar()->isEnabled());
        QVERIFY(rig_.window->MdiArea()->isEnabled());
    }

    void ClosingTheWindowEndsTheToolAndThenCloses()
    {
        QVERIFY(MakeSharedProject("echo $$ > tool.pid; exec sleep 1000"));
        QVERIFY(Launch());
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        const std::string pidFile = rig_.work + "tool.pid";
        bool closed = false;
        rig_.ui->onPendingEvents = [this, pidFile, &closed](int) {
            std::ifstream in(pidFile);
            long pid = 0;
            if (!closed && in >> pid) {
                closed = true;
                rig_.window->close();  // Alt+F4 while the tool runs
            }
        };
        QVERIFY(rig_.window->StartProject());
        rig_.ui->onPendingEvents = nullptr;
        QVERIFY(closed);

        std::ifstream in(pidFile);
        long pid = 0;
        QVERIFY(in >> pid);
        QVERIFY(::kill(static_cast<pid_t>(pid), 0) != 0);
        // The close that was asked for follows once the build has ended.
        QTRY_VERIFY(!rig_.window->isVisible());
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::BuildToolTest)
#include "BuildToolTest.moc"
