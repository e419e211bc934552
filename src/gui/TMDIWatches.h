#pragma once
// The watches window: ten pages "0".."9" of 32 watches, each row with the watch's address, name and
// value. The selected page and each page's selected slot are kept in the project. Enter or Space edits
// the selected watch, Insert sets it up, Delete deletes it; the pop-up menu offers the same.

#include "gui/TMDIWindow.h"

#include <functional>

class QTabBar;
class QTableWidget;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TMDIWatches : public TMDIWindow {
    Q_OBJECT

public:
    static constexpr int kAdrWidth = 30;   // pixels
    static constexpr int kNameWidth = 100;
    static constexpr int kRowHeight = 15;
    static constexpr int kVisibleRows = 30;

    explicit TMDIWatches(Session& session, QWidget* parent = nullptr);

    // Show with the project's page and slot selected.
    void Zobrazit() override;
    // Selects the project's page and that page's slot, then refreshes (nothing while hidden).
    void Naplnit() override;
    // Rewrites the rows of the selected page from the data memory image (nothing while hidden).
    void Obnovit() override;

    // Makes `page` (0..9) the selected page.
    void SelectPage(int page);
    int Page() const;
    int SelectedSlot() const;

    QTabBar* Tabs() const { return tabs_; }
    QTableWidget* Grid() const { return grid_; }

    bool HandleKey(QKeyEvent* event) override;

    // Edit, setup and delete of the selected watch.
    std::function<void()> onEdit;
    std::function<void()> onSetup;
    std::function<void()> onDelete;

protected:
    void AddMenuEntries(QMenu& menu) override;

private:
    void PageChosen(int page);
    void SlotChosen(int row);
    void ShowSelectedSlot();

    Session& session_;
    QTabBar* tabs_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool selecting_ = false;  // the window itself moves the selection: not the user's choice
};

}  // namespace zepa::gui
