#pragma once
// The special function register window ("Special Function Regs"): one row per register of the
// processor's SFR table with its address, name and value in hex, decimal and binary. A double click or
// Enter on a row asks to edit it.

#include "core/views/SfrView.h"
#include "gui/TMDIWindow.h"

#include <functional>

class QTableWidget;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TMDISFR : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDISFR(Session& session, QWidget* parent = nullptr);

    // Filled anew and shown.
    void Zobrazit() override;
    // The rows of the current processor, then their values; nothing while hidden.
    void Naplnit() override;
    // The values; nothing while hidden.
    void Obnovit() override;

    // The selected row, -1 for none.
    int SelectedRow() const;
    void SelectRow(int row);

    const SfrView& View() const { return view_; }
    QTableWidget* List() const { return list_; }

    bool HandleKey(QKeyEvent* event) override;

    // Double click or Enter on a row: edit the selected register.
    std::function<void()> onEdit;

private:
    Session& session_;
    SfrView view_;
    QTableWidget* list_ = nullptr;
};

}  // namespace zepa::gui
