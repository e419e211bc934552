/*
 * The shared base of the data memory and EEPROM windows: a table of hex cells above a status
 * label, both written from a DataMemoryImage through a ByteGridView. A subclass calls SetUpGrid
 * with its view, which sizes the rows and creates any missing cell items; WriteCells and
 * WriteStatus then change only text that differs. The selection is kept as an address in
 * selected_, set from the grid's current-cell signal, a double click or SelectAddress. A double
 * click and Enter both call onEdit when it is set.
 */
#include "gui/TMDIByteGrid.h"

#include "core/hw/DataMemoryImage.h"
#include "gui/DisplayStyles.h"
#include "gui/Text1250.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

// Used as both the default and the minimum section size, so the fixed header never narrows a
// column below two digits.
constexpr int kCellWidth = 19;   // pixels: two hex digits; sixteen fit the arranged 360 pixels
constexpr int kRowHeight = 16;

// The panel quotes the byte as a character; a control character has no glyph and is left out.
QString PanelText(const std::string& text)
{
    QString shown = FromWin1250(text);
    // Characters below 0x20 are removed, so a byte such as a line feed adds no line break or blank
    // glyph to the panel.
    shown.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return shown;
}

}  // namespace

TMDIByteGrid::TMDIByteGrid(LayoutWindow which, const QString& caption, const char* helpTopic,
                           const DataMemoryImage& image, QWidget* parent)
    : TMDIWindow(which, caption, helpTopic, parent), image_(image)
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    grid_ = new QTableWidget(body);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setFont(DisplayFont(QStringLiteral("Courier New"), 8));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Two digits fill a cell: rather cut a pixel than show an ellipsis.
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setWordWrap(false);
    // The row numbers are drawn by the vertical header, so the table has one column fewer than the
    // view counts.
    grid_->setColumnCount(ByteGridView::kColumns - 1);
    QHeaderView* top = grid_->horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setDefaultSectionSize(kCellWidth);
    top->setMinimumSectionSize(kCellWidth);
    QHeaderView* side = grid_->verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultSectionSize(kRowHeight);
    side->setMinimumSectionSize(kRowHeight);
    // The header column is the grid's first column, 25 pixels wide.
    side->setFixedWidth(ByteGridView::kHeaderColumnWidth);
    side->setDefaultAlignment(Qt::AlignCenter);
    QStringList digits;
    for (int c = 0; c < ByteGridView::kBytesPerRow; ++c)
        digits << QString::fromStdString(ByteGridView::ColumnHeader(c));
    grid_->setHorizontalHeaderLabels(digits);
    layout->addWidget(grid_);

    status_ = new QLabel(body);
    status_->setObjectName(QStringLiteral("StatusPanel"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setTextFormat(Qt::PlainText);
    layout->addWidget(status_);
    setWidget(body);
    SetMainControl(grid_);

    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Qt reports -1 when there is no current cell, for example while the rows are replaced;
        // the selection is then kept.
        if (row < 0 || column < 0)
            return;
        selected_ = ByteGridView::Address(row, column);
        WriteStatus();
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        selected_ = ByteGridView::Address(row, column);
        WriteStatus();
        if (onEdit)
            onEdit();
    });
}

// Rows and items are rebuilt only when the row count changes. Items are created only where none
// exists, so WriteCells can rely on every cell having one.
void TMDIByteGrid::SetUpGrid(const ByteGridView& view)
{
    view_ = view;
    const int rows = view_.DataRows();
    if (grid_->rowCount() != rows) {
        grid_->setRowCount(rows);
        QStringList headers;
        for (int r = 0; r < rows; ++r)
            headers << QString::fromStdString(ByteGridView::RowHeader(r));
        grid_->setVerticalHeaderLabels(headers);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < ByteGridView::kBytesPerRow; ++c)
                if (!grid_->item(r, c)) {
                    auto* item = new QTableWidgetItem;
                    item->setTextAlignment(Qt::AlignCenter);
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    grid_->setItem(r, c, item);
                }
    }
    // A smaller view, such as a chip with less EEPROM, would leave the selection outside the grid,
    // so it falls back to address 0.
    if (selected_ >= view_.Capacity())
        selected_ = 0;
    WriteCells();
    WriteStatus();
}

void TMDIByteGrid::Obnovit()
{
    // A negative state means hidden; the cells are written again when the window is set up or
    // shown.
    if (state_ < 0)
        return;
    WriteCells();
    WriteStatus();
}

void TMDIByteGrid::WriteCells()
{
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = 0; c < ByteGridView::kBytesPerRow; ++c) {
            QTableWidgetItem* item = grid_->item(r, c);
            const QString text = QString::fromStdString(view_.CellText(image_, ByteGridView::Address(r, c)));
            // Comparing first avoids a repaint of each of the cells on every refresh when the byte
            // did not change.
            if (item->text() != text)
                item->setText(text);
        }
}

void TMDIByteGrid::WriteStatus()
{
    // An empty view (capacity 0) shows an empty panel instead of asking for a byte that does not
    // exist.
    const QString text = view_.Capacity() > 0 ? PanelText(view_.StatusText(image_, selected_)) : QString();
    if (status_->text() != text)
        status_->setText(text);
}

void TMDIByteGrid::SelectAddress(int address)
{
    if (address < 0 || address >= view_.Capacity())
        return;
    selected_ = address;
    // With sixteen bytes a row, address 0x25 gives row 2 and column 5. setCurrentCell sends no
    // signal when that cell is already current, so the status is written here as well.
    grid_->setCurrentCell(address / ByteGridView::kBytesPerRow, address % ByteGridView::kBytesPerRow);
    WriteStatus();
}

bool TMDIByteGrid::HandleKey(QKeyEvent* event)
{
    // The keypad modifier is masked out, so the keypad Enter key counts too; Enter with Shift or
    // Ctrl goes to the base class. The key is consumed even when onEdit is not set.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (onEdit)
            onEdit();
        return true;
    }
    return TMDIWindow::HandleKey(event);
}

}  // namespace zepa::gui
