#pragma once
// What the data memory and EEPROM windows share: a hex grid of sixteen bytes a row with the digits
// "0".."F" above and the row numbers ("00x") down the side, and a status panel that shows the selected
// byte. A click selects a byte; a double click or Enter asks to edit it.

#include "core/views/ByteGridView.h"
#include "gui/TMDIWindow.h"

#include <functional>

class QLabel;
class QTableWidget;

namespace zepa {
class DataMemoryImage;
}

namespace zepa::gui {

class TMDIByteGrid : public TMDIWindow {
    Q_OBJECT

public:
    // Writes every cell and the status panel from the image; nothing while hidden.
    void Obnovit() override;

    // The selected byte's address (0 until the user picks one).
    int SelectedAddress() const { return selected_; }
    // Selects the byte at `address` (ignored when the grid has no such cell).
    void SelectAddress(int address);

    const ByteGridView& View() const { return view_; }
    QTableWidget* Grid() const { return grid_; }
    QLabel* StatusPanel() const { return status_; }

    bool HandleKey(QKeyEvent* event) override;

    // Double click or Enter on a cell: edit the selected byte.
    std::function<void()> onEdit;

protected:
    TMDIByteGrid(LayoutWindow which, const QString& caption, const char* helpTopic, const DataMemoryImage& image,
                 QWidget* parent);

    // Gives the grid the rows of `view` (headers included) and writes it.
    void SetUpGrid(const ByteGridView& view);
    void WriteCells();
    void WriteStatus();

private:
    const DataMemoryImage& image_;
    ByteGridView view_;
    QTableWidget* grid_ = nullptr;
    QLabel* status_ = nullptr;
    int selected_ = 0;
};

}  // namespace zepa::gui
