/*
 * Shows a read-only list of colour-tagged byte lines: ColorTagModel holds the lines and the shown
 * width of the widest one, the delegate parses and paints a row each time Qt draws it, and
 * ColorTagList joins both into a single-selection QListView. SetLines either changes a few rows in
 * place, announcing each with dataChanged, or resets the whole model. widest_ is kept current on
 * both paths because sizeHint multiplies it by the width of 'M' to give every row one width.
 * data() hands out the text with its tags removed, for display and accessibility.
 */
#include "gui/ColorTagList.h"

#include "core/views/ColorTags.h"
#include "gui/Text1250.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zepa::gui {

namespace {

// Selected lines get a light background so that the tag colours stay readable on it.
const QColor kSelectionBackground(0xFF, 0xFF, 0xC0);
const QColor kSelectionFrame(0x80, 0x80, 0x80);

class ColorTagDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast holds because the constructor installs this delegate only on a view whose model
        // is a ColorTagModel.
        const auto* model = static_cast<const ColorTagModel*>(index.model());
        const std::string& line = model->Lines()[static_cast<std::size_t>(index.row())];
        painter->save();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected) {
            painter->fillRect(option.rect, kSelectionBackground);
            painter->setPen(kSelectionFrame);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        const QColor plain = option.palette.color(QPalette::Text);
        int x = option.rect.left() + 2;
        // Centres the text vertically, e.g. top 0, height 20, ascent 12, descent 3 gives a
        // baseline at (20 + 12 - 3) / 2 = 14.
        const int baseline = option.rect.top() + (option.rect.height() + metrics.ascent() - metrics.descent()) / 2;
        for (const ColorRun& run : ExpandTabs(ParseColorTags(line), ColorTagList::kTabCells)) {
            const QString text = FromWin1250(run.text);
            painter->setPen(run.color ? QColor(run.color->red, run.color->green, run.color->blue) : plain);
            painter->drawText(x, baseline, text);
            x += metrics.horizontalAdvance(text);
            // Runs past the right edge are not drawn, so a long line costs no more than what fits.
            if (x > option.rect.right())
                break;
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row gets the width of the widest line, so the list scrolls far enough sideways.
        const auto* model = static_cast<const ColorTagModel*>(index.model());
        const QFontMetrics metrics(option.font);
        // For 'M' 7 pixels wide and a widest line of 80 cells, every row asks for 564 pixels.
        return {metrics.horizontalAdvance(QLatin1Char('M')) * model->WidestLine() + 4, metrics.lineSpacing()};
    }
};

}  // namespace

int ColorTagModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant ColorTagModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(lines_.size()))
        return {};
    // Tabs stay unexpanded here, unlike in DisplayText.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return FromWin1250(StripColorTags(lines_[static_cast<std::size_t>(index.row())]));
    return {};
}

int ColorTagModel::ShownWidth(const std::string& line)
{
    const std::string shown = StripColorTags(line);
    const auto tabs = std::count(shown.begin(), shown.end(), '\t');
    // A tab counts as the full 8 cells whatever its column, e.g. "a\tb" gives 3 + 1 * 7 = 10.
    return static_cast<int>(shown.size() + static_cast<std::size_t>(tabs) * (ColorTagList::kTabCells - 1));
}

void ColorTagModel::MeasureAll()
{
    widest_ = 0;
    for (const std::string& line : lines_)
        widest_ = std::max(widest_, ShownWidth(line));
}

bool ColorTagModel::SetLines(std::vector<std::string> lines)
{
    // A refill on every step would otherwise reset thousands of rows for the two whose PC mark moved.
    if (!lines_.empty() && lines.size() == lines_.size()) {
        std::vector<int> changed;
        // The scan stops at kInPlaceRows + 1 differences, which already rules out the in-place
        // path.
        for (std::size_t row = 0; row < lines.size() && changed.size() <= kInPlaceRows; ++row)
            if (lines[row] != lines_[row])
                changed.push_back(static_cast<int>(row));
        if (changed.size() <= kInPlaceRows) {
            // Only a widest line that became narrower calls for measuring them all again.
            bool narrower = false;
            for (int row : changed) {
                const auto at = static_cast<std::size_t>(row);
                const int before = ShownWidth(lines_[at]);
                const int after = ShownWidth(lines[at]);
                // Growth only raises widest_, but e.g. a 40-cell widest line shrinking to 30
                // leaves unknown whether another line is also 40, so all are measured again.
                narrower = narrower || (before == widest_ && after < before);
                widest_ = std::max(widest_, after);
                lines_[at] = std::move(lines[at]);
            }
            if (narrower)
                MeasureAll();
            // Identical lines leave `changed` empty: nothing is signalled, and the answer is still
            // true.
            LinesChanged(changed);
            return true;
        }
    }
    // Reached on the first fill, a changed line count, or more than kInPlaceRows differing rows.
    beginResetModel();
    lines_ = std::move(lines);
    MeasureAll();
    endResetModel();
    return false;
}

void ColorTagModel::LinesChanged(const std::vector<int>& rows)
{
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(lines_.size()))
            emit dataChanged(index(row), index(row));
}

ColorTagList::ColorTagList(QWidget* parent) : QListView(parent)
{
    model_ = new ColorTagModel(this);
    setModel(model_);
    setItemDelegate(new ColorTagDelegate(this));
    // One size for all rows lets Qt ask sizeHint once, which matches every row getting the widest
    // line's width.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setLayoutMode(QListView::SinglePass);
}

void ColorTagList::SetLines(std::vector<std::string> lines)
{
    setUpdatesEnabled(false);
    // A reset drops the selection; lines changed in place must not keep it either.
    if (model_->SetLines(std::move(lines)))
        selectionModel()->clear();
    setUpdatesEnabled(true);
}

int ColorTagList::CurrentRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection allows at most one selected row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ColorTagList::SelectRow(int row)
{
    if (row < 0 || row >= LineCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row);
    // ClearAndSelect replaces any earlier selection and moves the current index too.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ColorTagList::ScrollToTop(int row)
{
    if (row >= 0 && row < LineCount())
        scrollTo(model_->index(row), QAbstractItemView::PositionAtTop);
}

void ColorTagList::EnsureVisible(int row)
{
    if (row >= 0 && row < LineCount())
        scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
}

int ColorTagList::TopRow() const
{
    // The row under a point just inside the viewport's top-left corner; -1 when the list is empty
    // there.
    const QModelIndex top = indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : -1;
}

QString ColorTagList::DisplayText(int row) const
{
    if (row < 0 || row >= LineCount())
        return {};
    QString shown;
    for (const ColorRun& run : ExpandTabs(ParseColorTags(Lines()[static_cast<std::size_t>(row)]), kTabCells))
        shown += FromWin1250(run.text);
    return shown;
}

void ColorTagList::SetColors(const QColor& background, const QColor& text)
{
    // Base paints the list's background; Text is the colour the delegate uses for runs without a
    // tag.
    QPalette p = palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    setPalette(p);
}

}  // namespace zepa::gui
