/*
 * Monitor window: a fixed table with a row for each monitored value. Naplnit takes the names from
 * the project's MonName and the values from consecutive registers starting at
 * kMonitorFirstRegister. MonitorRows formats them, and SetCell writes name, hex, decimal, binary
 * and character into the row's columns. Obnovit refills the table only for XicdTk equipment.
 */
#include "gui/TMDIMonitor.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/MonitorView.h"
#include "gui/Text1250.h"

#include <QHeaderView>
#include <QTableWidget>

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_Monitor";
constexpr int kLabelWidth = 12;
constexpr std::array<int, MonitorText::kColumns.size()> kColumnWidths = {112, 28, 24, 54, 18};
constexpr int kRowHeight = 16;
constexpr int kFontPixels = 10;
// One loop index fills both the names and the values, so the two counts must be equal.
static_assert(kMonitorValues == kMonitoredNames);

// The item is created on the first write. Later its text is changed only when it differs, which
// avoids needless repaints.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text)
{
    const QString shown = FromWin1250(text);
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem(shown);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    } else if (item->text() != shown) {
        item->setText(shown);
    }
}
}  // namespace

TMDIMonitor::TMDIMonitor(Session& session, QWidget* parent)
    : TMDIWindow(LayoutWindow::Moni, QString::fromLatin1(MonitorText::kCaption), kHelpTopic, parent),
      session_(session)
{
    setObjectName(QStringLiteral("TMDIMonitor"));
    grid_ = new QTableWidget(kMonitorValues, static_cast<int>(MonitorText::kColumns.size()), this);
    grid_->setObjectName(QStringLiteral("GridMonitor"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList columns;
    for (const char* column : MonitorText::kColumns)
        columns << QString::fromLatin1(column);
    grid_->setHorizontalHeaderLabels(columns);
    QStringList rows;
    for (int i = 0; i < kMonitorValues; ++i)
        rows << QString::number(i);
    grid_->setVerticalHeaderLabels(rows);
    // The columns are narrow: a small font, no cell padding, nothing cut with an ellipsis.
    QFont small = grid_->font();
    small.setPixelSize(kFontPixels);
    grid_->setFont(small);
    grid_->horizontalHeader()->setFont(small);
    grid_->verticalHeader()->setFont(small);
    // Without padding a two-digit cell fits in 24 pixels, and the header fits in its fixed height.
    grid_->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px; } QHeaderView::section { padding: 0px; }"));
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setWordWrap(false);
    grid_->setFrameShape(QFrame::NoFrame);
    // A minimum section size of 1 lets the widths from kColumnWidths, such as 18 pixels, stay
    // below Qt's default minimum.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setFixedWidth(kLabelWidth);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column)
        grid_->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    setWidget(grid_);
    SetMainControl(grid_);
}

QSize TMDIMonitor::sizeHint() const
{
    // The grid's designed size and the frame around it; a project's layout gives the window its own.
    return TMDIWindow::sizeHint() - grid_->sizeHint() + QSize(kClientWidth, kClientHeight);
}

void TMDIMonitor::Zobrazit()
{
    state_ = 1;
    Naplnit();
    TMDIWindow::Zobrazit();
}

void TMDIMonitor::Naplnit()
{
    if (state_ < 0)
        return;
    const DataMemoryImage& data = session_.Hw().Data();
    MonitorNames names;
    MonitorValues values{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = session_.Project().MonName[i];
        // Entry i reads register kMonitorFirstRegister + i and keeps its low eight bits.
        values[i] = static_cast<uint8_t>(data.Get(kMonitorFirstRegister + i));
    }
    const auto rows = MonitorRows(names, values);
    for (int row = 0; row < kMonitorValues; ++row) {
        const MonitorRow& r = rows[static_cast<std::size_t>(row)];
        SetCell(grid_, row, 0, r.name);
        SetCell(grid_, row, 1, r.hex);
        SetCell(grid_, row, 2, r.decimal);
        SetCell(grid_, row, 3, r.binary);
        SetCell(grid_, row, 4, r.character);
    }
}

void TMDIMonitor::Obnovit()
{
    // Other equipment refreshes only through Naplnit, when the window is shown or a project is
    // loaded; the hidden check happens in Naplnit.
    if (session_.Project().Equipment == EquipmentKind::XicdTk)
        Naplnit();
}

}  // namespace zepa::gui
