#pragma once
// The data memory window ("Data Memory"): the 0x200 registers of the data memory image as a hex grid
// of 32 rows, with the selected byte in the status panel.

#include "gui/TMDIByteGrid.h"

namespace zepa::gui {

class TMDIDataMem : public TMDIByteGrid {
    Q_OBJECT

public:
    // The grid follows the session's processor, which a project load replaces in place.
    TMDIDataMem(const DataMemoryImage& image, const ProcessorDescriptor& processor, QWidget* parent = nullptr);

    // The grid set up anew for the processor of the project just loaded.
    void Naplnit() override;

    // The grid set up anew and shown.
    void Zobrazit() override;

private:
    const ProcessorDescriptor& processor_;
};

}  // namespace zepa::gui
