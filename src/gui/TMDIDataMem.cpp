/*
 * Data memory window: the byte grid's view is built from the processor reference when the window
 * is created, shown and filled, so a processor replaced in place gives a new view the next time.
 */
#include "gui/TMDIDataMem.h"

#include "core/views/DataViewTexts.h"

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_DataMemory";
}

TMDIDataMem::TMDIDataMem(const DataMemoryImage& image, const ProcessorDescriptor& processor, QWidget* parent)
    : TMDIByteGrid(LayoutWindow::Data, QString::fromLatin1(DataViewText::kDataMemoryCaption), kHelpTopic, image,
                   parent),
      processor_(processor)
{
    setObjectName(QStringLiteral("TMDIDataMem"));
    SetUpGrid(ByteGridView::DataMemory(processor_));
}

void TMDIDataMem::Zobrazit()
{
    // The state is set before the grid is set up, so a later Obnovit writes the cells.
    state_ = 1;
    SetUpGrid(ByteGridView::DataMemory(processor_));
    TMDIWindow::Zobrazit();
}

void TMDIDataMem::Naplnit()
{
    SetUpGrid(ByteGridView::DataMemory(processor_));
}

}  // namespace zepa::gui
