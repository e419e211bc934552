#pragma once
// The program memory window: one line per program address with the break, trace and PC columns, and a
// status panel with the PC, the selected instruction and its source line. A PC move patches two lines
// instead of rebuilding thousands. Enter steps, a double click goes to the current source location.

#include "core/views/ProgramMemoryView.h"
#include "gui/TMDIWindow.h"

#include <array>
#include <functional>

class QLabel;

namespace zepa {
class CursorTracker;
class Session;
}  // namespace zepa

namespace zepa::gui {

class ColorTagList;

class TMDIProgMem : public TMDIWindow {
    Q_OBJECT

public:
    static constexpr int kStatusPanels = 4;

    TMDIProgMem(Session& session, const CursorTracker& cursor, QWidget* parent = nullptr);

    // Show with the cursor address selected.
    void Zobrazit() override;
    // Every line rebuilt, the cursor address selected.
    void Naplnit() override;
    // The PC marker moved to the current PC, the cursor address selected.
    void Obnovit() override;

    // Selects an address's line and scrolls it into view.
    void SelectAddress(int address);
    // The selected address, -1 for none.
    int SelectedAddress() const;

    void SetStatus(const ProgramMemoryStatus& status);
    QLabel* StatusPanel(int index) const { return panels_[static_cast<std::size_t>(index)]; }

    ColorTagList* List() const { return list_; }
    const ProgramMemoryView& View() const { return view_; }

    bool HandleKey(QKeyEvent* event) override;

    std::function<void()> onStep;
    std::function<void()> onGotoSource;

private:
    Session& session_;
    const CursorTracker& cursor_;
    ProgramMemoryView view_;
    ColorTagList* list_ = nullptr;
    std::array<QLabel*, kStatusPanels> panels_{};
};

}  // namespace zepa::gui
