#pragma once
// The hex grids of the data memory and EEPROM windows: sixteen bytes a row under the header digits
// "0".."F", each row headed by its number and "x", and the status panel of the selected byte. The
// data memory grid has the 32 rows of the register space; the EEPROM grid is sized to the chip.

#include "core/device/DeviceParams.h"
#include "core/hw/DataMemoryImage.h"
#include "core/views/ByteEdit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

enum class ByteGridKind { DataMemory, Eeprom };

class ByteGridView {
public:
    static constexpr int kColumns = 17;          // the header column and sixteen bytes
    static constexpr int kBytesPerRow = 16;
    static constexpr int kDataMemoryRows = 33;   // the header row and 0x200 registers
    static constexpr int kHeaderColumnWidth = 25;  // pixels

    // The data memory grid, every cell showing its own image cell.
    ByteGridView();
    // The data memory grid of a processor: a cell the equipment reads shows its own image cell; a bank
    // mirror of such a register shows the register; INDF shows the register FSR points at; any other
    // cell is not implemented (or never read) and shows no value.
    static ByteGridView DataMemory(const ProcessorDescriptor& processor);
    // The grid of the chip's EEPROM (no data rows when it has none).
    explicit ByteGridView(const ProcessorDescriptor& processor);

    ByteGridKind Kind() const { return kind_; }
    // Rows including the header row, columns including the header column.
    int Rows() const { return rows_; }
    int DataRows() const { return rows_ - 1; }
    // Bytes the grid's rows can hold; an address at or above it has no cell.
    int Capacity() const { return DataRows() * kBytesPerRow; }

    // Header texts: column 0..15 -> "0".."F"; data row 0.. -> "00x", "01x", ...
    static std::string ColumnHeader(int column);
    static std::string RowHeader(int row);

    // The address shown in data row `row`, column `column` (0-based, without the headers).
    static int Address(int row, int column) { return row * kBytesPerRow + column; }
    // The image cell of an address: the register itself (the mirrored one for a bank mirror), or
    // 0x300 + the EEPROM address.
    uint16_t ImageAddress(int address) const;
    // Two hex digits of the low byte of the address's cell; "--" for a cell without a value.
    std::string CellText(const DataMemoryImage& image, int address) const;
    // The byte a cell shows; nothing for a cell that is not implemented.
    std::optional<uint8_t> Shown(const DataMemoryImage& image, int address) const;
    uint8_t Value(const DataMemoryImage& image, int address) const;

    // "Adr:0x" + address + " - Data: 0x" + value, then decimal, binary and the character.
    std::string StatusText(const DataMemoryImage& image, int address) const;

    // What editing the byte at `address` asks and writes.
    ByteEditTarget EditTarget(int address) const;

private:
    // What a data memory cell shows: its own or another register's cell, or one of these.
    static constexpr int16_t kNotImplemented = -1;
    static constexpr int16_t kIndirect = -2;

    std::optional<uint8_t> ShownRegister(const DataMemoryImage& image, int address, int depth) const;

    ByteGridKind kind_ = ByteGridKind::DataMemory;
    int rows_ = kDataMemoryRows;
    std::vector<int16_t> sources_;  // per register address; empty: every cell is its own
    bool core14_ = true;
};

// EEPROM grid rows for the chip's last EEPROM address, the header row included: ((last + 1) / 16) + 1.
int EepromGridRows(uint16_t eepromTop);

// Whether the chip has data EEPROM: its last address is not 0. Without it the EEPROM window stays hidden
// and its menu entries disabled.
bool HasEeprom(const ProcessorDescriptor& processor);

// The status panel text of a grid: address as three hex digits, the value as hex, decimal and binary
// and as a character between double quotes (a bell, 7, is shown as character 0).
std::string GridStatusText(int address, uint8_t value);

}  // namespace zepa
