/*
 * Formats the SFR rows from the processor's register name table, reading each value from a data
 * memory image. The INDF row's value and edit target both come from IndirectAddress, so that row
 * shows and edits the register FSR points at.
 */
#include "core/views/SfrView.h"

#include "core/views/DataViewTexts.h"
#include "core/base/NumberFormat.h"

namespace zepa {

namespace {
constexpr uint16_t kStatusRegister = 0x03;
constexpr uint16_t kFsrRegister = 0x04;
constexpr uint16_t kIrp = 0x80;
constexpr uint16_t kBank2 = 0x100;
constexpr uint16_t kByteMask = 0xFF;
constexpr uint16_t kFsr12BitMask = 0x7F;
}  // namespace

uint16_t IndirectAddress(const DataMemoryImage& image, bool core14)
{
    const auto fsr = static_cast<uint16_t>(image.Get(kFsrRegister) & kByteMask);
    // 12-bit cores keep FSR's low seven bits only; e.g. FSR 0xA5 gives 0x25.
    if (!core14)
        return fsr & kFsr12BitMask;
    // On 14-bit cores IRP adds 0x100; e.g. FSR 0x20 with IRP set gives 0x120.
    return (image.Get(kStatusRegister) & kIrp) ? static_cast<uint16_t>(fsr + kBank2) : fsr;
}

SfrView::SfrView(const ProcessorDescriptor& processor)
    : entries_(processor.sfrNames), core14_(!processor.Is12Bit())
{
}

std::string SfrView::AddressText(int row) const
{
    return DataViewText::kSfrAddressPrefix + Hex12(entries_.at(static_cast<std::size_t>(row)).address);
}

std::string SfrView::Name(int row) const
{
    return entries_.at(static_cast<std::size_t>(row)).name;
}

uint16_t SfrView::ValueAddress(int row, const DataMemoryImage& image) const
{
    if (row == kIndfRow)
        return IndirectAddress(image, core14_);
    return entries_.at(static_cast<std::size_t>(row)).address;
}

SfrValueTexts SfrView::Values(int row, const DataMemoryImage& image) const
{
    const uint32_t value = image.Get(ValueAddress(row, image)) & kByteMask;
    return {HexByte(value), std::to_string(value), BinByte(value)};
}

ByteEditTarget SfrView::EditTarget(int row, const DataMemoryImage& image) const
{
    // Out-of-range rows fall back to row 0. With an empty table, at() throws std::out_of_range,
    // which is what CanEdit lets callers test for.
    if (row < 0 || row >= Rows())
        row = kIndfRow;
    // INDF is edited where it points, the register its row shows.
    const uint16_t address = ValueAddress(row, image);
    using namespace DataViewText;
    return {kEditSfrTitle + std::string("\"") + Name(row) + "\"" + kEditSfrAddress + Hex12(address), address};
}

}  // namespace zepa
