#pragma once
// The build results window: the listing, error, cross-reference and local symbol files of the project
// on four read-only pages, each on its own background. Keys: Esc hides, Alt+Right/Alt+Left turn the
// pages, 1/L, 2/E, 3/C and 4/V select a page and put its caret on a row.

#include "core/image/BuildResults.h"
#include "gui/TMDIWindow.h"

#include <array>

class QPlainTextEdit;
class QTabWidget;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TMDIBuildRes : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDIBuildRes(Session& session, QWidget* parent = nullptr);

    // Reloads the four files of the project (nothing while hidden).
    void Naplnit() override;

    void SelectPage(BuildResultsPage page);
    BuildResultsPage CurrentPage() const;
    QTabWidget* Pages() const { return tabs_; }
    QPlainTextEdit* PageView(BuildResultsPage page) const { return views_[static_cast<std::size_t>(page)]; }
    // The text of a page as shown, lines separated by '\n'.
    QString PageText(BuildResultsPage page) const;

    bool HandleKey(QKeyEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects the key's page and puts its caret on the key's row, keeping the caret's column.
    void GoToPageRow(const BuildResultsPageKey& key);
    void PageChanged();

    Session& session_;
    QTabWidget* tabs_ = nullptr;
    std::array<QPlainTextEdit*, kBuildResultsPages> views_{};
};

}  // namespace zepa::gui
