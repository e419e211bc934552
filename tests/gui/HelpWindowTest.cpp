// The help window as the user meets it: F1 on a debug window opens that window's page, Back and
// Forward go through the pages read, the search finds the pages with a word, Help -> About shows the
// version and build date, and Help -> Keyboard Shortcuts lists the keys the main window really has.
// The rig's installation gets the help as the build wrote it (shipped pages and the keyboard page).

#include "core/session/HelpFiles.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDIWindow.h"
#include "gui/TWinHelp.h"
#include "gui/TWinValueEdit.h"
#include "support/ZepaRig.h"

#include <QAction>
#include <QDate>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <string>

namespace zepa::gui {

using namespace test;

class HelpWindowTest : public QObject {
    Q_OBJECT

    ZepaRig rig_;

    bool CopyBuiltHelp()
    {
        namespace fs = std::filesystem;
        const fs::path from = std::string(ZEPA_APP_DIR) + kHelpFolder;
        const fs::path to = rig_.app + kHelpFolder;
        std::error_code error;
        fs::create_directories(to, error);
        fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive, error);
        return !error && fs::is_regular_file(to / "Zepa_Keyboard.htm");
    }

    bool ActivateMain()
    {
        rig_.window->activateWindow();
        return QTest::qWaitForWindowActive(rig_.window.get());
    }

    TWinHelp* Help() const { return rig_.window->HelpWindow(); }

    // The page's text with the placeholders of the pages left as they are, if any.
    QString PageText() const { return Help()->Browser()->toPlainText(); }

private slots:
    void init()
    {
        QVERIFY(rig_.Init("zepa-help"));
        QVERIFY(rig_.MakeAppDir());
        QVERIFY2(CopyBuiltHelp(), "the build's help folder with the keyboard page");
        QVERIFY(rig_.MakeExample());
    }
    void cleanup() { rig_.Cleanup(); }

    void F1OnADebugWindowOpensItsOwnPage()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        int visited = 0;
        for (TMDIWindow* child : rig_.window->DebugWindows()) {
            child->Zobrazit();
            if (rig_.window->findChild<QMdiArea*>()->activeSubWindow() != child)
                continue;  // a window this processor and equipment do not have
            const QString topic = QString::fromLatin1(child->HelpTopic());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            QVERIFY(Help());
            QTRY_VERIFY(Help()->isVisible());
            QCOMPARE(Help()->CurrentTopic(), topic);
            QVERIFY2(!PageText().contains(QStringLiteral("No help page")), qPrintable(topic));
            ++visited;
            Help()->hide();
            QVERIFY(ActivateMain());
        }
        QVERIFY(visited >= 10);
    }

    void F1WithoutADebugWindowOpensTheIndex()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        rig_.window->HideDebugWindows();
        QVERIFY(ActivateMain());
        QTest::keyClick(rig_.window.get(), Qt::Key_F1);
        QVERIFY(Help());
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Index"));
        QVERIFY(PageText().contains(QStringLiteral("Getting started")));
    }

    void BackAndForwardGoThroughThePagesRead()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        rig_.window->ShowHelpTopic(kHelpIndexTopic);
        QVERIFY(Help());
        auto* back = Help()->findChild<QToolButton*>(QStringLiteral("BtnHelpBack"));
        auto* forward = Help()->findChild<QToolButton*>(QStringLiteral("BtnHelpForward"));
        auto* index = Help()->findChild<QToolButton*>(QStringLiteral("BtnHelpIndex"));
        QVERIFY(back && forward && index);
        QVERIFY(!back->isEnabled());
        // A link of the index, followed as a click on it does.
        Help()->Browser()->setSource(QUrl(QStringLiteral("Windows_Stack.htm")));
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Windows_Stack"));
        Help()->Browser()->setSource(QUrl(QStringLiteral("Windows_Watches.htm")));
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Windows_Stack"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Index"));
        QVERIFY(!back->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Windows_Stack"));
        QTest::mouseClick(index, Qt::LeftButton);
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Index"));
    }

    void SearchListsThePagesWithTheWordAndShowsIt()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        rig_.window->ShowHelpTopic(kHelpIndexTopic);
        QVERIFY(Help());
        // The oracle: the shipped pages whose text holds the word.
        const QString word = QStringLiteral("prescaler");
        QStringList expected;
        const QString folder = QString::fromStdString(rig_.app + kHelpFolder);
        for (const QString& page : QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            QFile file(folder + page);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (QString::fromUtf8(file.readAll()).contains(word, Qt::CaseInsensitive))
                expected << page.chopped(4);
        }
        QVERIFY(!expected.isEmpty());

        auto* field = Help()->findChild<QLineEdit*>(QStringLiteral("EditHelpSearch"));
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("PreScaler"));
        QTest::keyClick(field, Qt::Key_Return);
        QListWidget* results = Help()->Results();
        QVERIFY(results->isVisible());
        Help()->grab();  // lays the window out as it is drawn
        QVERIFY2(results->width() >= 100, "the list of pages found has room to be read");
        QStringList found;
        for (int row = 0; row < results->count(); ++row)
            found << results->item(row)->data(Qt::UserRole).toString();
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        QCOMPARE(Help()->CurrentTopic(), results->item(0)->data(Qt::UserRole).toString());
        QCOMPARE(Help()->Browser()->textCursor().selectedText().toLower(), word);

        // A word on no page says so and leaves the page shown.
        const QString shown = Help()->CurrentTopic();
        QCOMPARE(Help()->Search(QStringLiteral("qwzxv")), 0);
        QCOMPARE(results->count(), 1);
        QVERIFY(results->item(0)->text().startsWith(QStringLiteral("Nothing found")));
        QCOMPARE(Help()->CurrentTopic(), shown);
    }

    void AboutShowsVersionBuildDateAndLicence()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        QAction* about = rig_.Item("MenuHelpAbout");
        QVERIFY(about);
        about->trigger();
        QVERIFY(Help());
        QCOMPARE(Help()->CurrentTopic(), QString::fromLatin1(kHelpAboutTopic));
        const QString text = PageText();
        QVERIFY2(!text.contains(QLatin1Char('@')), qPrintable(text));  // every field filled in
        const QRegularExpressionMatch version =
            QRegularExpression(QStringLiteral("Version:\\s*(\\d+\\.\\d+)")).match(text);
        QVERIFY2(version.hasMatch(), qPrintable(text));
        QCOMPARE(version.captured(1), TWinHelp::Version());
        const QRegularExpressionMatch built =
            QRegularExpression(QStringLiteral("Build date:\\s*(\\d{4}-\\d{2}-\\d{2})")).match(text);
        QVERIFY2(built.hasMatch(), qPrintable(text));
        const QDate date = QDate::fromString(built.captured(1), Qt::ISODate);
        QVERIFY(date.isValid());
        QVERIFY(date <= QDate::currentDate());
        QVERIFY(text.contains(QStringLiteral("Licence:")));
    }

    void KeyboardPageListsEveryShortcutOfTheWindow()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(Help());
        QCOMPARE(Help()->CurrentTopic(), QString::fromLatin1(kHelpKeyboardTopic));
        const QString text = PageText();
        int shortcuts = 0;
        for (const QAction* action : rig_.window->findChildren<QAction*>()) {
            // The main window's menu items; the frames of the debug windows bring Qt's own.
            if (action->shortcut().isEmpty() || !action->isVisible() ||
                !action->objectName().startsWith(QStringLiteral("Menu")))
                continue;
            const QString keys = action->shortcut().toString(QKeySequence::PortableText);
            QVERIFY2(text.contains(keys), qPrintable(keys + QStringLiteral(" (") + action->text() + ')'));
            ++shortcuts;
        }
        QVERIFY(shortcuts > 40);
        // The keys the window takes itself are there too.
        for (const char* keys : {"Alt+X", "Ctrl+H", "Shift+0"})
            QVERIFY2(text.contains(QLatin1String(keys)), keys);
        // Its links lead to pages of the help.
        const QString page = QString::fromStdString(HelpTopicPath(rig_.app, kHelpKeyboardTopic));
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
        int links = 0;
        for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
            const QString target = QString::fromStdString(rig_.app + kHelpFolder) + it.next().captured(1);
            QVERIFY2(QFile::exists(target), qPrintable(target));
        }
        QVERIFY(links > 0);
    }

    // A dialog's Help button opens the help while the dialog waits; the help must take the mouse and
    // keys then, not sit behind the dialog's modality.
    void HelpFromAModalDialogCanBeUsedWhileTheDialogIsOpen()
    {
        QVERIFY(rig_.StartExample(/*demo*/ true));
        bool seen = false;
        WhenModalOpen<TWinValueEdit>([this, &seen](TWinValueEdit* dialog) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Help), Qt::LeftButton);
            QVERIFY(Help());
            QTRY_VERIFY(Help()->isVisible());
            QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Dialogs_EditValue"));
            auto* index = Help()->findChild<QToolButton*>(QStringLiteral("BtnHelpIndex"));
            QVERIFY(index);
            QTest::mouseClick(index, Qt::LeftButton);
            QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Index"));
            seen = true;
            dialog->reject();
        });
        rig_.Item("MenuEditW")->trigger();
        QVERIFY(seen);
        // The help outlives the dialog it was opened from.
        QVERIFY(Help());
        rig_.window->ShowHelpTopic("Windows_Stack");
        QCOMPARE(Help()->CurrentTopic(), QStringLiteral("Windows_Stack"));
    }

    void WithoutTheHelpFolderHelpStaysOff()
    {
        QDir(QString::fromStdString(rig_.app + kHelpFolder)).removeRecursively();
        QVERIFY(rig_.StartExample(/*demo*/ true));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QVERIFY(!Help());
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::HelpWindowTest)
#include "HelpWindowTest.moc"
