/*
 * The watches window shows one page of the project's watch groups at a time, in a three-column
 * grid with a tab bar above it for switching pages. The selected page and each page's selected
 * slot are stored in the session's project, not in the widgets. Page and SelectedSlot read and
 * clamp them, and PageChosen and SlotChosen write the user's choices back. Whenever the window
 * moves the tab or grid selection itself, it raises selecting_ so that the Qt signals this fires
 * are not stored as the user's choice. Obnovit rewrites every cell from the current page and the
 * data memory image. Edit, setup and delete go out through the onEdit, onSetup and onDelete
 * callbacks.
 */
#include "gui/TMDIWatches.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/WatchTexts.h"
#include "core/views/WatchValue.h"
#include "gui/Text1250.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zepa::gui {

namespace {

// Address, name and value, in that order; Obnovit writes columns 0, 1 and 2 by these positions.
constexpr int kColumns = 3;
// The same size as the watches window's place in TMain's Window -> Arrange table (260 by 470).
constexpr int kInitialWidth = 260;
constexpr int kInitialHeight = 470;

// Keeps a page number usable as an index into the project's per-page arrays; with ten groups, -1
// becomes 0 and 12 becomes 9.
int ClampPage(int page)
{
    return std::clamp(page, 0, kWatchGroups - 1);
}

// Same for a row within a page: with 32 watches per page, 40 becomes 31.
int ClampSlot(int slot)
{
    return std::clamp(slot, 0, kWatchesPerGroup - 1);
}

// Converts from Windows-1250, creates the cell's item if the grid has none, and changes the text
// only when it differs. Obnovit calls this for every cell on every refresh, so unchanged cells
// cause no change notification and no repaint.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text)
{
    const QString shown = FromWin1250(text);
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    if (item->text() != shown)
        item->setText(shown);
}

}  // namespace

TMDIWatches::TMDIWatches(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Wtch, QString::fromLatin1(WatchText::kWindowCaption), WatchText::kWindowHelp, parent),
      session_(session)
{
    setObjectName(QStringLiteral("TMDIWatches"));

    auto* body = new QWidget(this);
    tabs_ = new QTabBar(body);
    tabs_->setObjectName(QStringLiteral("TabsWatchGroup"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    // The tabs are labelled with the bare page index, so tab i is page i.
    for (int page = 0; page < kWatchGroups; ++page)
        tabs_->addTab(QString::number(page));

    grid_ = new QTableWidget(kWatchesPerGroup, kColumns, body);
    grid_->setObjectName(QStringLiteral("GridWatches"));
    grid_->setHorizontalHeaderLabels({QString::fromLatin1(WatchText::kColumnAdr), QString::fromLatin1(WatchText::kColumnName),
                                      QString::fromLatin1(WatchText::kColumnValue)});
    grid_->verticalHeader()->hide();
    // The minimum is lowered first, because the header would not let rows be shorter than its
    // minimum section size.
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The address width also becomes the minimum for every column, so no column can be dragged
    // narrower than the address column.
    grid_->horizontalHeader()->setMinimumSectionSize(kAdrWidth);
    grid_->setColumnWidth(0, kAdrWidth);
    grid_->setColumnWidth(1, kNameWidth);
    // The value takes the rest of the width, whatever the window's size.
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Cells are never edited in place; editing goes through onEdit.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves the focus out of the grid instead of from cell to cell.
    grid_->setTabKeyNavigation(false);
    grid_->setWordWrap(false);
    QFont font = grid_->font();
    // Keeps text inside the fixed-height rows: with kRowHeight 15 the font is 11 pixels.
    font.setPixelSize(kRowHeight - 4);
    grid_->setFont(font);
    // Gives every cell an item up front, so SetCell normally finds one.
    for (int row = 0; row < kWatchesPerGroup; ++row)
        for (int column = 0; column < kColumns; ++column)
            grid_->setItem(row, column, new QTableWidgetItem);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(grid_);
    setWidget(body);
    // The grid is the control that gets the focus when the window is shown, and the one that opens
    // the pop-up menu.
    SetMainControl(grid_);
    resize(kInitialWidth, kInitialHeight);

    connect(tabs_, &QTabBar::currentChanged, this, &TMDIWatches::PageChosen);
    // Only the new row is used. Selection is by whole rows, so the column does not matter.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { SlotChosen(row); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (onEdit)
            onEdit();
    });
}

// state_ is set before Naplnit because Naplnit does nothing while state_ is negative. A hidden
// window being shown would otherwise not be filled.
void TMDIWatches::Zobrazit()
{
    state_ = 1;
    Naplnit();
    TMDIWindow::Zobrazit();
}

void TMDIWatches::Naplnit()
{
    if (state_ < 0)
        return;
    // Moving the tab here fires currentChanged; selecting_ makes PageChosen ignore it instead of
    // storing the page again and refreshing twice.
    selecting_ = true;
    tabs_->setCurrentIndex(Page());
    selecting_ = false;
    // The slot is selected after the page, because SelectedSlot reads the entry of whichever page
    // is current.
    ShowSelectedSlot();
    Obnovit();
}

void TMDIWatches::Obnovit()
{
    if (state_ < 0)
        return;
    // Page() is clamped, so the index stays inside the project's watch groups even if WatchGroup
    // holds a stray value.
    const WatchGroupTable& page = session_.Project().Watches[static_cast<std::size_t>(Page())];
    const DataMemoryImage& image = session_.Hw().Data();
    for (int slot = 0; slot < kWatchesPerGroup; ++slot) {
        // Each watch is formatted against the current data memory image, so the value column
        // follows the latest poll.
        const WatchRowTexts row = WatchRow(page[static_cast<std::size_t>(slot)], image);
        SetCell(grid_, slot, 0, row.address);
        SetCell(grid_, slot, 1, row.name);
        SetCell(grid_, slot, 2, row.value);
    }
}

void TMDIWatches::SelectPage(int page)
{
    // The project is updated first, so Page(), ShowSelectedSlot and Obnovit all see the new page.
    // While the window is hidden, the page is still stored, but Obnovit skips the rows.
    session_.Project().WatchGroup = ClampPage(page);
    selecting_ = true;
    tabs_->setCurrentIndex(Page());
    selecting_ = false;
    ShowSelectedSlot();
    Obnovit();
}

int TMDIWatches::Page() const
{
    return ClampPage(session_.Project().WatchGroup);
}

int TMDIWatches::SelectedSlot() const
{
    return ClampSlot(session_.Project().WatchPos[static_cast<std::size_t>(Page())]);
}

void TMDIWatches::PageChosen(int page)
{
    // The tab bar reports -1 when it has no current tab; this and the window's own moves are not
    // stored.
    if (selecting_ || page < 0)
        return;
    session_.Project().WatchGroup = ClampPage(page);
    ShowSelectedSlot();
    Obnovit();
}

void TMDIWatches::SlotChosen(int row)
{
    // Row -1 means no current cell. The row is stored under the current page, so each page keeps
    // its own slot.
    if (selecting_ || row < 0)
        return;
    session_.Project().WatchPos[static_cast<std::size_t>(Page())] = ClampSlot(row);
}

// Moving the current cell fires currentCellChanged; the flag keeps SlotChosen from writing it
// back.
void TMDIWatches::ShowSelectedSlot()
{
    selecting_ = true;
    grid_->setCurrentCell(SelectedSlot(), 0);
    selecting_ = false;
}

bool TMDIWatches::HandleKey(QKeyEvent* event)
{
    const int key = event->key();
    // Keypad keys carry the keypad modifier, so it is masked out: the keypad Enter counts as bare,
    // but Shift+Enter does not.
    const bool bare = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (bare && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (onEdit)
            onEdit();
        // The key counts as used even with no callback set, so it is not passed on to the main
        // window.
        return true;
    }
    if (bare && key == Qt::Key_Insert) {
        if (onSetup)
            onSetup();
        return true;
    }
    if (bare && key == Qt::Key_Delete) {
        if (onDelete)
            onDelete();
        return true;
    }
    // Other keys, such as Ctrl+W, go to the shared handling.
    return TMDIWindow::HandleKey(event);
}

void TMDIWatches::AddMenuEntries(QMenu& menu)
{
    // The entries follow Help, which the base class adds. Their shortcuts show the keys that
    // HandleKey answers to.
    menu.addSeparator();
    QAction* setup = menu.addAction(QString::fromLatin1(WatchText::kMenuSetup));
    setup->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(setup, &QAction::triggered, this, [this] {
        if (onSetup)
            onSetup();
    });
    QAction* remove = menu.addAction(QString::fromLatin1(WatchText::kMenuDelete));
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(remove, &QAction::triggered, this, [this] {
        if (onDelete)
            onDelete();
    });
}

}  // namespace zepa::gui
