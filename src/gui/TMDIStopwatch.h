#pragma once
// The stopwatch window: the two cycle counters and their times in microseconds. A small window of
// fixed size; the layout keeps only its position.

#include "core/base/TargetSnapshot.h"
#include "gui/TMDIWindow.h"

#include <functional>

class QLabel;

namespace zepa::gui {

class TMDIStopwatch : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDIStopwatch(QWidget* parent = nullptr);

    void Zobrazit() override;
    void Naplnit() override;
    // The counters and, when the frequency is known, the times, from the target's state.
    void Obnovit() override;

    // Where the counters come from: the target's state as the main window sees it.
    std::function<TargetSnapshot()> target;

    QLabel* Time1() const { return time1_; }
    QLabel* Time2() const { return time2_; }
    QLabel* Cycles1() const { return cycles1_; }
    QLabel* Cycles2() const { return cycles2_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* time1_ = nullptr;
    QLabel* time2_ = nullptr;
    QLabel* cycles1_ = nullptr;
    QLabel* cycles2_ = nullptr;
};

}  // namespace zepa::gui
