#pragma once
// The target's data memory as the equipment layer last read it: 16-bit cells by data-space address.
// Registers live at bank x 128 + offset (the cell at 2 holds the whole program counter), then W, the
// port latches and hold register, values the emulator reports, stack levels and the EEPROM bytes.
// The addresses are those of the emulator's debug address space, so a poll stores each value read at
// the address it was read from.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zepa {

namespace DataAddress {
constexpr uint16_t Pc = 0x002;
constexpr uint16_t RegisterEnd = 0x200;   // registers 0x000..0x1FF
constexpr uint16_t W = 0x200;
constexpr uint16_t Prescaler = 0x210;     // Timer0 prescaler count (emulator status register 4)
constexpr uint16_t LatchFirst = 0x220;    // latch of the first port (A or GPIO)
constexpr uint16_t LatchSecond = 0x221;   // latch of the second port (B or C)
constexpr uint16_t Hold = 0x230;          // hold latch of the port with change detection
constexpr uint16_t Stack = 0x240;         // + level: hardware stack (emulator debug address 576)
constexpr uint16_t StackInUse = 0x248;    // levels holding return addresses, 0..depth (debug address 584)
constexpr uint16_t StackPointer = 0x260;  // stack pointer (emulator status register 3, low bits)
constexpr uint16_t Eeprom = 0x300;        // + n: EEPROM byte n
constexpr std::size_t Cells = 0x400;
}  // namespace DataAddress

class DataMemoryImage {
public:
    // A cell's value; addresses beyond the image read 0.
    uint16_t Get(std::size_t address) const { return address < cells_.size() ? cells_[address] : 0; }
    // Stores a cell; addresses beyond the image are ignored.
    void Set(std::size_t address, uint16_t value)
    {
        if (address < cells_.size()) cells_[address] = value;
    }
    void Clear() { cells_.fill(0); }

    uint16_t Pc() const { return cells_[DataAddress::Pc]; }
    void SetPc(uint16_t pc) { cells_[DataAddress::Pc] = pc; }

private:
    std::array<uint16_t, DataAddress::Cells> cells_{};
};

}  // namespace zepa
