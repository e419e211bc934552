/*
 * Shows the special function registers as a QTableWidget whose rows come from an SfrView built for
 * the session's processor. Naplnit rebuilds the view, sizes the table, creates any missing cells,
 * writes each row's address and name, restores the selection and then calls Obnovit. Obnovit reads
 * the hardware's data memory image and rewrites the hex, decimal and binary cells whose text
 * changed. A double click selects its row before running onEdit, and Enter runs onEdit on the
 * current row.
 */
#include "gui/TMDISFR.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/DataViewTexts.h"
#include "gui/DisplayStyles.h"
#include "gui/Text1250.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_SfrRegisters";
constexpr int kRowHeight = 16;
// Column numbers for cell access; kAdr is also the cell SelectRow makes current.
enum Column { kAdr, kName, kHex, kDec, kBin };
}  // namespace

TMDISFR::TMDISFR(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Sfrs, QString::fromLatin1(DataViewText::kSfrCaption), kHelpTopic, parent),
      session_(session),
      view_(session.Processor())
{
    setObjectName(QStringLiteral("TMDISFR"));
    list_ = new QTableWidget(this);
    list_->setObjectName(QStringLiteral("ListSfr"));
    // Small enough for "0x000" in the 35 pixels of the address column.
    list_->setFont(DisplayFont(QStringLiteral("Courier New"), 7));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Texts are clipped at the column edge rather than shortened with an ellipsis or wrapped.
    list_->setTextElideMode(Qt::ElideNone);
    list_->setWordWrap(false);
    list_->setColumnCount(static_cast<int>(SfrView::kColumns.size()));
    QStringList titles;
    for (const SfrColumn& column : SfrView::kColumns)
        titles << QString::fromLatin1(column.title);
    list_->setHorizontalHeaderLabels(titles);
    QHeaderView* header = list_->horizontalHeader();
    // Lets sections be narrower than Qt's default minimum, so the widths from kColumns apply as
    // given.
    header->setMinimumSectionSize(10);
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->setColumnWidth(c, SfrView::kColumns[static_cast<std::size_t>(c)].width);
    // The last column takes whatever width remains.
    header->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    // Rows have a fixed-size 16 pixel default that cannot shrink below that height.
    list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    setWidget(list_);
    SetMainControl(list_);

    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The clicked row becomes current first, so onEdit reads it through SelectedRow.
        SelectRow(row);
        if (onEdit)
            onEdit();
    });
}

void TMDISFR::Zobrazit()
{
    state_ = 1;
    Naplnit();
    TMDIWindow::Zobrazit();
}

void TMDISFR::Naplnit()
{
    if (state_ < 0)
        return;
    // Rebuilt on every fill, so a change of processor brings its own register table.
    view_ = SfrView(session_.Processor());
    const int rows = view_.Rows();
    // Read before setRowCount can drop it: with row 40 selected and a new table of 30 rows, row 0
    // is selected instead.
    const int selected = SelectedRow();
    list_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < list_->columnCount(); ++c) {
            // Cells are created only where missing; existing items are reused and only their text
            // changes.
            if (!list_->item(r, c)) {
                auto* item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                list_->setItem(r, c, item);
            }
        }
        list_->item(r, kAdr)->setText(QString::fromStdString(view_.AddressText(r)));
        list_->item(r, kName)->setText(FromWin1250(view_.Name(r)));
    }
    // An empty table gets no selection.
    if (rows > 0)
        SelectRow(selected >= 0 && selected < rows ? selected : 0);
    Obnovit();
}

void TMDISFR::Obnovit()
{
    if (state_ < 0)
        return;
    const DataMemoryImage& image = session_.Hw().Data();
    // The smaller of the two counts keeps the loop inside both the view and the table, for example
    // before Naplnit has sized the table.
    const int rows = std::min(view_.Rows(), list_->rowCount());
    for (int r = 0; r < rows; ++r) {
        const SfrValueTexts values = view_.Values(r, image);
        const std::pair<int, const std::string*> cells[] = {{kHex, &values.hex}, {kDec, &values.decimal},
                                                            {kBin, &values.binary}};
        for (const auto& [column, text] : cells) {
            QTableWidgetItem* item = list_->item(r, column);
            const QString shown = QString::fromStdString(*text);
            // Only changed cells are written.
            if (item->text() != shown)
                item->setText(shown);
        }
    }
}

int TMDISFR::SelectedRow() const
{
    return list_->currentRow();
}

void TMDISFR::SelectRow(int row)
{
    // Out-of-range rows, including -1, leave the selection as it is.
    if (row < 0 || row >= list_->rowCount())
        return;
    list_->setCurrentCell(row, kAdr);
}

bool TMDISFR::HandleKey(QKeyEvent* event)
{
    // Plain or keypad Enter edits; with another modifier the base class handles the key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (onEdit)
            onEdit();
        return true;
    }
    return TMDIWindow::HandleKey(event);
}

}  // namespace zepa::gui
