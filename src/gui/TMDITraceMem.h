#pragma once
// The trace memory window: the emulator's last 256 traced instructions, one line each under a header,
// the newest selected. Reading the trace stops the capture for a moment, so the window reads it only
// when asked: View -> Trace Memory, R, Enter and its buttons (after a step); never on the poll, nor
// when a project's layout shows the window before its equipment is up.
// Keys: R refreshes, Enter steps and refreshes, Esc and Space hide.

#include "core/views/TraceView.h"
#include "gui/TMDIWindow.h"

#include <functional>

class QPushButton;

namespace zepa {
class Session;
}

namespace zepa::gui {

class ColorTagList;

class TMDITraceMem : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDITraceMem(Session& session, QWidget* parent = nullptr);

    // The lines rebuilt from the trace last read (after a new program or debug information).
    void Naplnit() override;
    // Reads the trace from the equipment and shows it, the last line selected.
    void Refresh();

    ColorTagList* Header() const { return header_; }
    ColorTagList* List() const { return list_; }
    QPushButton* RefreshButton() const { return refresh_; }
    QPushButton* StepButton() const { return step_; }

    bool HandleKey(QKeyEvent* event) override;

    // The main window's Step command.
    std::function<void()> onStep;

private:
    void Show();
    void StepAndRefresh();

    Session& session_;
    ColorTagList* header_ = nullptr;
    ColorTagList* list_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* step_ = nullptr;
    TraceMemory trace_;
    bool read_ = false;  // the trace was read at least once
};

}  // namespace zepa::gui
