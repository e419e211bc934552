#pragma once
// A list of colour-tagged lines ("<c:$BBGGRR>" switches the text colour, upper- or lower-case c), drawn
// with tab stops every 8 character cells. Lines are Windows-1250 byte strings as core writes them; only
// the visible rows are parsed and drawn, so lists of thousands of lines stay cheap.

#include <QAbstractListModel>
#include <QListView>

#include <string>
#include <vector>

namespace zepa::gui {

class ColorTagModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the lines. When only a few rows differ (the same file with its PC mark moved) they are
    // changed in place instead of resetting the model; the answer says whether that happened.
    bool SetLines(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    // For changing lines in place; tell the view with LinesChanged afterwards.
    std::vector<std::string>& MutableLines() { return lines_; }
    void LinesChanged(const std::vector<int>& rows);
    // Characters of the longest line as shown (tabs counted at their widest).
    int WidestLine() const { return widest_; }

    // Rows that may change in place; more than that is a new text.
    static constexpr std::size_t kInPlaceRows = 16;

private:
    static int ShownWidth(const std::string& line);
    void MeasureAll();

    std::vector<std::string> lines_;
    int widest_ = 0;
};

class ColorTagList : public QListView {
    Q_OBJECT

public:
    static constexpr int kTabCells = 8;

    explicit ColorTagList(QWidget* parent = nullptr);

    ColorTagModel* Model() const { return model_; }
    // Replaces the lines; no row is selected afterwards.
    void SetLines(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return model_->Lines(); }
    int LineCount() const { return static_cast<int>(model_->Lines().size()); }

    // The selected row, -1 for none.
    int CurrentRow() const;
    // Selects a row (-1 clears the selection) without scrolling the list.
    void SelectRow(int row);
    // Scrolls so that `row` is the first visible line.
    void ScrollToTop(int row);
    // Scrolls only as far as needed to show `row`.
    void EnsureVisible(int row);
    int TopRow() const;

    // The text as drawn on screen (tags removed, tabs expanded), for tests and copying.
    QString DisplayText(int row) const;

    void SetColors(const QColor& background, const QColor& text);

private:
    ColorTagModel* model_ = nullptr;
};

}  // namespace zepa::gui
