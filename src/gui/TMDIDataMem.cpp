#include "gui/TMDIDataMem.h"

#include "core/views/DataViewTexts.h"

namespace zepa::gui {

namespace {
constexpr const char* kHelpTopic = "Windows_DataMemory";
}

TMDIDataMem::TMDIDataMem(const DataMemoryImage& image, QWidget* parent)
    : TMDIByteGrid(LayoutWindow::Data, QString::fromLatin1(DataViewText::kDataMemoryCaption), kHelpTopic, image,
                   parent)
{
    setObjectName(QStringLiteral("TMDIDataMem"));
    SetUpGrid(ByteGridView());
}

void TMDIDataMem::Zobrazit()
{
    state_ = 1;
    SetUpGrid(ByteGridView());
    TMDIWindow::Zobrazit();
}

}  // namespace zepa::gui
