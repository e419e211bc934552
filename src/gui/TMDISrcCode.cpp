/*
 * Shows source lines in a ColorTagList under a QTabBar with one tab per file that SourceCodeView
 * lists from the debug information. DefineTabs rebuilds the tabs, and a tab change, by the user or
 * through SelectFirstTab, loads that tab's lines in TabChanged and sets the caption. Naplnit asks
 * the view for a SourceFill and applies its parts in a fixed order: lines, tab, top line,
 * clearing, selected line, caption. Tabs changed in code are switched with signals blocked, so
 * they do not also reload lines through TabChanged.
 */
#include "gui/TMDISrcCode.h"

#include "core/session/Session.h"
#include "core/views/CursorTracker.h"
#include "core/views/ViewTexts.h"
#include "gui/ColorTagList.h"
#include "gui/DisplayStyles.h"
#include "gui/Text1250.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_SourceCode";
}

TMDISrcCode::TMDISrcCode(Session& session, const CursorTracker& cursor, QWidget* parent)
    : TMDIWindow(LayoutWindow::Srce, QString::fromLatin1(ViewText::kSourceCaption), kHelpTopic, parent),
      session_(session),
      cursor_(cursor)
{
    setObjectName(QStringLiteral("TMDISrcCode"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tabs_ = new QTabBar(body);
    tabs_->setObjectName(QStringLiteral("TabsSrcCode"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tabs_);

    list_ = new ColorTagList(body);
    list_->setObjectName(QStringLiteral("ListSrcCode"));
    const DisplayStyle style = SourceCodeStyle();
    list_->setFont(style.font);
    list_->SetColors(style.background, style.text);
    layout->addWidget(list_);
    setWidget(body);
    SetMainControl(list_);

    connect(tabs_, &QTabBar::currentChanged, this, &TMDISrcCode::TabChanged);
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] {
        if (onGotoSource)
            onGotoSource();
    });
}

SourceViewOptions TMDISrcCode::Options() const
{
    const ProjectSettings& project = session_.Project();
    // Aggregate order: gutter, undefined source, centring.
    return {project.ShowSrcCodeGutter, project.ShowUndefSrcCode, project.ScrnCntrSrc};
}

void TMDISrcCode::DefineTabs()
{
    // The view decides the tabs; the bar only mirrors view_.Tabs().
    view_.DefineTabs(session_.Debug(), session_.Project().ShowUndefSrcCode);
    // Without the blocker, each removal and addition that moves the current index would emit
    // currentChanged and load lines for a passing tab.
    const QSignalBlocker block(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (const SourceTab& tab : view_.Tabs())
        tabs_->addTab(FromWin1250(tab.caption));
}

void TMDISrcCode::SelectFirstTab()
{
    // No tab is selected (-1) when there are no tabs or the first has no file; TabChanged is
    // called directly because SelectTab blocks the signal.
    SelectTab(view_.Tabs().empty() || view_.Tabs().front().file < 0 ? -1 : 0);
    TabChanged(tabs_->currentIndex());
}

void TMDISrcCode::SelectTab(int tab)
{
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tab);
}

void TMDISrcCode::TabChanged(int tab)
{
    list_->SetLines(view_.TabLines(session_.Debug(), session_.Image(), tab, session_.Project().ShowSrcCodeGutter));
    SetCaption();
}

void TMDISrcCode::SetCaption()
{
    // The caption follows the current tab index, which can be -1.
    setWindowTitle(FromWin1250(view_.Caption(session_.Debug(), tabs_->currentIndex())));
}

void TMDISrcCode::Zobrazit()
{
    state_ = 1;
    Naplnit();
    TMDIWindow::Zobrazit();
}

void TMDISrcCode::Naplnit()
{
    if (state_ < 0)
        return;
    // The viewport height lets the view work out a top line when the project asks for the source
    // to be centred.
    const SourceFill fill = view_.Fill(session_.Debug(), session_.Image(), session_.Processor(), Options(),
                                       cursor_.Pc(), cursor_.CursorAddress(), list_->viewport()->height(),
                                       session_.Console());
    if (fill.replaceLines)
        list_->SetLines(fill.lines);
    // The tab switches silently; the lines come from the fill, not from TabChanged.
    if (fill.tab >= 0)
        SelectTab(fill.tab);
    // A given top line decides the scroll position; EnsureVisible is used only when there is none.
    if (fill.topLine >= 0)
        list_->ScrollToTop(fill.topLine);
    // Clearing comes before a new selection, so a fill can do both.
    if (fill.clearSelection)
        list_->SelectRow(-1);
    if (fill.selectLine >= 0) {
        list_->SelectRow(fill.selectLine);
        if (fill.topLine < 0)
            list_->EnsureVisible(fill.selectLine);
    }
    if (fill.setCaption)
        SetCaption();
}

uint32_t TMDISrcCode::Cursor() const
{
    // Combines the current tab and row; with no tab or row the index is -1.
    return view_.CursorOf(tabs_->currentIndex(), list_->CurrentRow());
}

bool TMDISrcCode::HandleKey(QKeyEvent* event)
{
    // Plain or keypad Enter steps; the key is consumed even without onStep.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (onStep)
            onStep();
        return true;
    }
    return TMDIWindow::HandleKey(event);
}

}  // namespace zepa::gui
