#pragma once
// The monitor window of the in-circuit debugger: the eight values the debugger reports, each with its
// name from the project, in hex, decimal, binary and as a character.

#include "gui/TMDIWindow.h"

class QTableWidget;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TMDIMonitor : public TMDIWindow {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 258;
    static constexpr int kClientHeight = 147;

    explicit TMDIMonitor(Session& session, QWidget* parent = nullptr);

    void Zobrazit() override;
    // The eight rows anew (nothing while hidden).
    void Naplnit() override;
    // Refills on each refresh while the project's equipment is the in-circuit debugger.
    void Obnovit() override;

    QTableWidget* Grid() const { return grid_; }
    QSize sizeHint() const override;

private:
    Session& session_;
    QTableWidget* grid_ = nullptr;
};

}  // namespace zepa::gui
