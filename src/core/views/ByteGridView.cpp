#include "core/views/ByteGridView.h"

#include "core/views/DataViewTexts.h"
#include "core/base/NumberFormat.h"

namespace zepa {

namespace {
constexpr uint8_t kBell = 7;
constexpr int kByteMask = 0xFF;
}  // namespace

ByteGridView::ByteGridView() = default;

ByteGridView::ByteGridView(const ProcessorDescriptor& processor)
    : kind_(ByteGridKind::Eeprom), rows_(HasEeprom(processor) ? EepromGridRows(processor.eepromTop) : 1)
{
}

std::string ByteGridView::ColumnHeader(int column)
{
    return HexDigit(static_cast<uint32_t>(column));
}

std::string ByteGridView::RowHeader(int row)
{
    return HexByte(static_cast<uint32_t>(row)) + DataViewText::kRowHeaderSuffix;
}

uint16_t ByteGridView::ImageAddress(int address) const
{
    const auto offset = static_cast<uint16_t>(address);
    return kind_ == ByteGridKind::Eeprom ? static_cast<uint16_t>(DataAddress::Eeprom + offset) : offset;
}

uint8_t ByteGridView::Value(const DataMemoryImage& image, int address) const
{
    return static_cast<uint8_t>(image.Get(ImageAddress(address)) & kByteMask);
}

std::string ByteGridView::CellText(const DataMemoryImage& image, int address) const
{
    return HexByte(Value(image, address));
}

std::string ByteGridView::StatusText(const DataMemoryImage& image, int address) const
{
    return GridStatusText(address, Value(image, address));
}

ByteEditTarget ByteGridView::EditTarget(int address) const
{
    const char* title = kind_ == ByteGridKind::Eeprom ? DataViewText::kEditEepromTitle : DataViewText::kEditDataTitle;
    return {title + Hex12(static_cast<uint32_t>(address)), ImageAddress(address)};
}

int EepromGridRows(uint16_t eepromTop)
{
    return (eepromTop + 1) / ByteGridView::kBytesPerRow + 1;
}

bool HasEeprom(const ProcessorDescriptor& processor)
{
    return processor.eepromTop != 0;
}

std::string GridStatusText(int address, uint8_t value)
{
    using namespace DataViewText;
    const char shown = value == kBell ? '\0' : static_cast<char>(value);
    std::string text = kStatusAddress + Hex12(static_cast<uint32_t>(address)) + kStatusData + HexByte(value) +
                       kStatusEquals + std::to_string(value) + kStatusDecimal + BinByte(value) + kStatusBinary;
    text += '"';
    text += shown;
    text += '"';
    return text;
}

}  // namespace zepa
