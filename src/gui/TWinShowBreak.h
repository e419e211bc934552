#pragma once
// The break window: which causes stopped the target, one label each (lit red and yellow when active,
// grey when not), and the choice to halt the program or let it continue. Esc and closing the window
// halt.

#include "core/platform/Ui.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace zepa::gui {

class TWinShowBreak : public QDialog {
    Q_OBJECT

public:
    static constexpr std::size_t kCauseLabels = 9;

    explicit TWinShowBreak(QWidget* parent = nullptr);

    // Shows the dialog modally for the emulator's break cause byte (0 is a code break).
    BreakAnswer Ask(uint8_t cause);

    // The labels in the window's order: code, register read, register write, register write value &
    // mask, trace overflow, external, stack, watchdog, Timer0.
    QLabel* CauseLabel(std::size_t index) const { return labels_[index]; }
    bool CauseLit(std::size_t index) const;
    QPushButton* HaltButton() const { return halt_; }
    QPushButton* ContinueButton() const { return continue_; }

private:
    std::array<QLabel*, kCauseLabels> labels_{};
    std::array<bool, kCauseLabels> lit_{};
    QPushButton* halt_ = nullptr;
    QPushButton* continue_ = nullptr;
};

}  // namespace zepa::gui
