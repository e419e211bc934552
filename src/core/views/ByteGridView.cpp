/*
 * Turns the data memory image into the cell texts, status text and edit targets of the data memory
 * and EEPROM grids. For the data memory grid of a known processor, DataMemory fills sources_ with
 * one entry per register address. An entry holds the address itself where the poll plan reads it,
 * another address for a bank mirror, kIndirect for INDF, or kNotImplemented. Shown resolves a cell
 * through that table, following INDF through FSR one level, and CellText, StatusText and Value all
 * go through Shown. The EEPROM grid ignores the table and maps address e to image cell
 * DataAddress::Eeprom + e.
 */
#include "core/views/ByteGridView.h"

#include "core/views/DataViewTexts.h"
#include "core/base/NumberFormat.h"
#include "core/hw/VxPollPlan.h"

#include <algorithm>

namespace zepa {

namespace {
constexpr uint8_t kBell = 7;
constexpr int kByteMask = 0xFF;
constexpr int kBankSize14 = 0x80;
constexpr int kBankSize12 = 0x20;
constexpr int kSharedSfrs12 = 0x10;  // the first 16 addresses of every 12-bit bank are those of bank 0
constexpr uint16_t kStatus = 3;
constexpr uint16_t kFsr = 4;
// STATUS bit that, on the 14-bit cores, adds 0x100 to the register INDF reads.
constexpr uint8_t kIrp = 0x80;
// On the 12-bit cores only FSR's low seven bits select the register INDF reads.
constexpr int kIndirectMask12 = 0x7F;
// The core registers of a 14-bit bank that every bank shares with bank 0 (PCL, STATUS, FSR, PCLATH,
// INTCON); INDF, at offset 0, is resolved through FSR.
constexpr int kSharedSfrs14[] = {0x02, 0x03, 0x04, 0x0A, 0x0B};

// Banks of a 14-bit family: the 16F84 group and the 12F629 group have two, the others four.
int Banks14(int family) { return family == 1 || family == 5 ? 2 : 4; }

// General purpose registers a 14-bit family maps into bank 1 from bank 0: first, last of bank 0.
std::optional<std::pair<int, int>> MappedGpr(int family)
{
    // For example, family 1 maps 0x0C..0x4F, so 0x8C..0xCF in bank 1 show those registers.
    if (family == 1)
        return std::pair{0x0C, 0x4F};
    if (family == 5)
        return std::pair{0x20, 0x5F};
    return std::nullopt;
}
}  // namespace

ByteGridView::ByteGridView() = default;

ByteGridView ByteGridView::DataMemory(const ProcessorDescriptor& processor)
{
    ByteGridView view;
    const int family = processor.coreFamily;
    if (family == 0)
        return view;  // a processor without parameters: nothing known, nothing hidden
    // The other known families use 32-byte banks: four of them cover 0x00..0x7F.
    view.core14_ = family == 1 || family == 4 || family == 5;
    auto& sources = view.sources_;
    // Every register starts as not implemented; only the poll plan's read ranges mark a cell as
    // showing its own image cell.
    sources.assign(DataAddress::RegisterEnd, kNotImplemented);
    const VxPollPlan plan = MakeVxPollPlan(processor);
    for (const DebugRange& range : plan.reads) {
        // The range end is clamped so a read range past the register space never indexes beyond
        // sources.
        for (int a = range.first; a <= std::min<int>(range.last, DataAddress::RegisterEnd - 1); ++a)
            sources[a] = static_cast<int16_t>(a);
    }
    // Zeroed addresses are applied after the reads, so they show no value even inside a read
    // range.
    for (uint16_t a : plan.zeroed) {
        if (a < DataAddress::RegisterEnd)
            sources[a] = kNotImplemented;
    }
    // A mirror only fills a cell nothing reads, and only when the mirrored register shows itself,
    // so a mirror never points at INDF or at an unimplemented cell; e.g. 0x103 shows 0x03 when
    // 0x03 is read and 0x103 is not.
    auto mirror = [&](int address, int of) {
        if (sources[address] == kNotImplemented && sources[of] == of)
            sources[address] = static_cast<int16_t>(of);
    };
    if (view.core14_) {
        const int banks = Banks14(family);
        for (int bank = 0; bank < banks; ++bank) {
            // Offset 0 of every bank is INDF, set even where a read range covered it.
            sources[bank * kBankSize14] = kIndirect;
            for (int offset : kSharedSfrs14)
                if (bank > 0)
                    mirror(bank * kBankSize14 + offset, offset);
        }
        if (const auto gpr = MappedGpr(family)) {
            for (int a = gpr->first; a <= gpr->second; ++a)
                mirror(kBankSize14 + a, a);
        }
    } else {
        // Banks at 0x00, 0x20, 0x40 and 0x60; offsets 1..15 of banks 1..3 mirror bank 0, e.g. 0x25
        // shows 0x05.
        for (int bank = 0; bank * kBankSize12 < kBankSize14; ++bank) {
            sources[bank * kBankSize12] = kIndirect;
            for (int offset = 1; bank > 0 && offset < kSharedSfrs12; ++offset)
                mirror(bank * kBankSize12 + offset, offset);
        }
    }
    return view;
}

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
    if (kind_ == ByteGridKind::Eeprom)
        return static_cast<uint16_t>(DataAddress::Eeprom + offset);
    // Editing a mirror changes the register it mirrors.
    if (address >= 0 && static_cast<std::size_t>(address) < sources_.size() && sources_[address] >= 0)
        return static_cast<uint16_t>(sources_[address]);
    // Outside the table, or for INDF and unimplemented cells, editing targets the address itself.
    return offset;
}

std::optional<uint8_t> ByteGridView::ShownRegister(const DataMemoryImage& image, int address, int depth) const
{
    // A target beyond the table, reachable through FSR with IRP set, is read straight from the
    // image.
    if (address < 0 || static_cast<std::size_t>(address) >= sources_.size())
        return static_cast<uint8_t>(image.Get(static_cast<std::size_t>(address)) & kByteMask);
    const int16_t source = sources_[address];
    if (source == kNotImplemented)
        return std::nullopt;
    if (source != kIndirect)
        return static_cast<uint8_t>(image.Get(static_cast<std::size_t>(source)) & kByteMask);
    // INDF reads the register FSR points at; INDF read through itself reads 0.
    if (depth > 0)
        return 0;
    const int fsr = image.Get(kFsr) & kByteMask;
    // For example, FSR 0x25 with IRP set gives 0x125 on a 14-bit core; FSR 0xA5 gives 0x25 on a
    // 12-bit core.
    const int target = core14_ ? fsr + ((image.Get(kStatus) & kIrp) ? 0x100 : 0) : fsr & kIndirectMask12;
    return ShownRegister(image, target, depth + 1);
}

std::optional<uint8_t> ByteGridView::Shown(const DataMemoryImage& image, int address) const
{
    // The EEPROM grid, and a data grid without a table, show the low byte of the image cell
    // directly.
    if (kind_ == ByteGridKind::Eeprom || sources_.empty())
        return static_cast<uint8_t>(image.Get(ImageAddress(address)) & kByteMask);
    return ShownRegister(image, address, 0);
}

uint8_t ByteGridView::Value(const DataMemoryImage& image, int address) const
{
    // A cell that is not implemented reads as 0.
    return Shown(image, address).value_or(0);
}

std::string ByteGridView::CellText(const DataMemoryImage& image, int address) const
{
    const std::optional<uint8_t> value = Shown(image, address);
    return value ? HexByte(*value) : DataViewText::kNoValue;
}

std::string ByteGridView::StatusText(const DataMemoryImage& image, int address) const
{
    const std::optional<uint8_t> value = Shown(image, address);
    if (!value)
        return DataViewText::kStatusAddress + Hex12(static_cast<uint32_t>(address)) + DataViewText::kStatusNoValue;
    return GridStatusText(address, *value);
}

ByteEditTarget ByteGridView::EditTarget(int address) const
{
    const char* title = kind_ == ByteGridKind::Eeprom ? DataViewText::kEditEepromTitle : DataViewText::kEditDataTitle;
    // The target goes through ImageAddress, so editing a mirror writes the register it mirrors
    // while the title keeps the shown address.
    return {title + Hex12(static_cast<uint32_t>(address)), ImageAddress(address)};
}

int EepromGridRows(uint16_t eepromTop)
{
    // For example, last address 0x3F gives 64 / 16 + 1 = 5 rows, four data rows and the header;
    // last address 0 gives 1.
    return (eepromTop + 1) / ByteGridView::kBytesPerRow + 1;
}

bool HasEeprom(const ProcessorDescriptor& processor)
{
    return processor.eepromTop != 0;
}

std::string GridStatusText(int address, uint8_t value)
{
    using namespace DataViewText;
    // The bell byte is put between the quotes as character 0 instead.
    const char shown = value == kBell ? '\0' : static_cast<char>(value);
    std::string text = kStatusAddress + Hex12(static_cast<uint32_t>(address)) + kStatusData + HexByte(value) +
                       kStatusEquals + std::to_string(value) + kStatusDecimal + BinByte(value) + kStatusBinary;
    text += '"';
    text += shown;
    text += '"';
    return text;
}

}  // namespace zepa
