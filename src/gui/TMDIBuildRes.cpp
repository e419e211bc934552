#include "gui/TMDIBuildRes.h"

#include "core/image/ImageTexts.h"
#include "core/session/Session.h"
#include "core/views/ColorTags.h"
#include "gui/DisplayStyles.h"
#include "gui/Text1250.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>

#include <algorithm>

namespace zepa::gui {

namespace {

constexpr const char* kHelpTopic = "Windows_BuildResults";
constexpr int kPagePoints = 9;

// The character of a page key typed without modifiers (digits also from the keypad); 0 for other keys.
char PageKeyChar(const QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<char>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>('A' + (key - Qt::Key_A));
    return 0;
}

// A "&" in a tab caption makes Qt take Alt+letter for the whole main window, where Alt+E and Alt+V
// already open the Edit and View menus; both would then answer in turn. The pages have their own keys,
// so the tabs keep the underlined letter without taking the key: the shortcut grabbed between two
// placeholder grabs is the tab's, and it is given back.
void AddTabWithoutMnemonic(QTabWidget& tabs, QWidget* page, const QString& caption)
{
    QTabBar* bar = tabs.tabBar();
    const QKeySequence placeholder(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F35);
    const int before = bar->grabShortcut(placeholder);
    tabs.addTab(page, caption);
    const int after = bar->grabShortcut(placeholder);
    // Ids count down in some Qt versions and up in others.
    for (int id = std::min(before, after) + 1; id < std::max(before, after); ++id)
        bar->releaseShortcut(id);
    bar->releaseShortcut(before);
    bar->releaseShortcut(after);
}

bool IsPageKey(const QKeyEvent* event)
{
    return BuildResultsKeyPage(PageKeyChar(event)).has_value();
}

// Core keeps the files' own line breaks; the view wants '\n'.
QString PageTextOf(const std::string& bytes)
{
    QString text = FromWin1250(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

}  // namespace

TMDIBuildRes::TMDIBuildRes(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Bldr, QString::fromLatin1(ImageText::kBuildResultsCaption), kHelpTopic, parent),
      session_(session)
{
    setObjectName(QStringLiteral("TMDIBuildRes"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl"));
    tabs_->setDocumentMode(true);
    const QFont font = DisplayFont(QStringLiteral("Fixedsys"), kPagePoints);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        auto* view = new QPlainTextEdit(tabs_);
        view->setObjectName(QStringLiteral("PageView%1").arg(i));
        view->setReadOnly(true);
        // Read-only, yet the caret shows and moves with the keys.
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setFont(font);
        const auto page = static_cast<BuildResultsPage>(i);
        const TagColor background = TagColor::FromBgr(BuildResultsPageBackground(page));
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, QColor(background.red, background.green, background.blue));
        palette.setColor(QPalette::Text, QColor(Qt::black));
        view->setPalette(palette);
        view->installEventFilter(this);
        views_[i] = view;
        AddTabWithoutMnemonic(*tabs_, view, QString::fromLatin1(BuildResultsPageCaption(page).c_str()));
    }
    setWidget(tabs_);
    SetMainControl(views_[0]);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
}

void TMDIBuildRes::Naplnit()
{
    if (state_ < 0)
        return;
    const auto pages = LoadBuildResults(session_.Dirs().project, session_.Dirs().projectName);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        views_[i]->setPlainText(PageTextOf(pages[i].text));
        views_[i]->moveCursor(QTextCursor::Start);
    }
}

void TMDIBuildRes::SelectPage(BuildResultsPage page)
{
    tabs_->setCurrentIndex(static_cast<int>(page));
}

BuildResultsPage TMDIBuildRes::CurrentPage() const
{
    return static_cast<BuildResultsPage>(tabs_->currentIndex());
}

QString TMDIBuildRes::PageText(BuildResultsPage page) const
{
    return PageView(page)->toPlainText();
}

void TMDIBuildRes::PageChanged()
{
    // The pop-up menu and the focus of Zobrazit belong to the page in front.
    QPlainTextEdit* view = PageView(CurrentPage());
    disconnect(view, &QWidget::customContextMenuRequested, this, nullptr);
    SetMainControl(view);
}

void TMDIBuildRes::GoToPageRow(const BuildResultsPageKey& key)
{
    SelectPage(key.page);
    QPlainTextEdit* view = PageView(key.page);
    QTextCursor cursor = view->textCursor();
    const int column = cursor.positionInBlock();
    QTextBlock block = view->document()->findBlockByNumber(key.caretRow - 1);
    if (!block.isValid())
        block = view->document()->lastBlock();
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    view->setFocus();
}

bool TMDIBuildRes::HandleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        Schovat();
        return true;
    }
    if (mods == Qt::AltModifier && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        SelectPage(NeighbourBuildResultsPage(CurrentPage(), event->key() == Qt::Key_Right));
        PageView(CurrentPage())->setFocus();
        return true;
    }
    if (const auto key = BuildResultsKeyPage(PageKeyChar(event))) {
        GoToPageRow(*key);
        return true;
    }
    return TMDIWindow::HandleKey(event);
}

bool TMDIBuildRes::eventFilter(QObject* watched, QEvent* event)
{
    // The page keys are also menu shortcuts of the main window (View by digit, Console, Toggle Trace);
    // in this window they turn the pages.
    if (event->type() == QEvent::ShortcutOverride && IsPageKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return TMDIWindow::eventFilter(watched, event);
}

}  // namespace zepa::gui
