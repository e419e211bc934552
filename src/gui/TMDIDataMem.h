#pragma once
// The data memory window ("Data Memory"): the 0x200 registers of the data memory image as a hex grid
// of 32 rows, with the selected byte in the status panel.

#include "gui/TMDIByteGrid.h"

namespace zepa::gui {

class TMDIDataMem : public TMDIByteGrid {
    Q_OBJECT

public:
    explicit TMDIDataMem(const DataMemoryImage& image, QWidget* parent = nullptr);

    // The grid set up anew and shown.
    void Zobrazit() override;
};

}  // namespace zepa::gui
