#pragma once
// The chip window ("Chip: PIC" + the processor): a drawing of the processor's package whose port pins
// show the levels and directions read from the target, and a one-line status panel with the -MCLR,
// brown-out, reset flag and trigger input signals. Its size is fixed by the package.

#include "core/views/ChipView.h"
#include "gui/TMDIWindow.h"

#include <vector>

class QLabel;

namespace zepa {
class Session;
}

namespace zepa::gui {

// The package drawing.
class ChipPicture : public QWidget {
    Q_OBJECT

public:
    explicit ChipPicture(QWidget* parent = nullptr);

    // A new package: the widget takes the size it needs.
    void SetPackage(const ChipPackage& package, const QString& name);
    // Pin states, one per pin; repaints only when they changed.
    void SetStates(const std::vector<PinState>& states);

    const ChipPackage& Package() const { return package_; }
    const std::vector<PinState>& States() const { return states_; }
    // Where pin `number` (1-based) ends outside the package, in widget coordinates.
    QRect PinRect(int number) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PinsPerSide() const { return static_cast<int>(package_.pins.size() + 1) / 2; }
    QRect BodyRect() const;

    ChipPackage package_;
    QString name_;
    std::vector<PinState> states_;
};

class TMDIChip : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDIChip(Session& session, QWidget* parent = nullptr);

    // The package and caption of the current processor, then shown.
    void Zobrazit() override;
    // The package and caption of the current processor (also while hidden: the caption names it).
    void Naplnit() override;
    // Pin states and the status panel; nothing while hidden.
    void Obnovit() override;

    ChipPicture* Picture() const { return picture_; }
    QLabel* StatusPanel() const { return status_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUp();
    void Refresh();
    void FitToPackage();

    Session& session_;
    ChipPicture* picture_ = nullptr;
    QLabel* status_ = nullptr;
    int shownProcessor_ = -1;
    bool shownSmd_ = false;
};

}  // namespace zepa::gui
