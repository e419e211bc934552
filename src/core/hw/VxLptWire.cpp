#include "core/hw/VxLptWire.h"

namespace zepa {

namespace {

constexpr uint16_t kStatusOffset = 1;
constexpr int kControlAddressBits = 6;
constexpr int kStatusAddressBits = 5;
constexpr int kWordBits = 16;
constexpr int kByteBits = 8;
constexpr int kTraceAddressBits = 10;

}  // namespace

void VxLptWire::Out(uint8_t data) { ctx_.lpt->PortWrite(ctx_.PortBase(), data); }

uint8_t VxLptWire::In() { return ctx_.lpt->PortRead(static_cast<uint16_t>(ctx_.PortBase() + kStatusOffset)); }

uint8_t VxLptWire::DataRegister() { return ctx_.lpt->PortRead(ctx_.PortBase()); }

void VxLptWire::BitCell(bool bit)
{
    const uint8_t data = bit ? VxLptLine::Data : 0;
    Out(data);
    Out(data | VxLptLine::Clock);
    Out(data);
}

void VxLptWire::Bits(uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) BitCell((value >> i) & 1);
}

void VxLptWire::Latch()
{
    Out(0);
    Out(VxLptLine::Strobe);
    Out(0);
}

bool VxLptWire::Handshake()
{
    Out(0);
    Out(VxLptLine::Strobe);
    Out(VxLptLine::Strobe | VxLptLine::Data);
    bool ready = SerialBit();
    for (int reads = 0; !ready && reads < kHandshakeReads; ++reads) ready = SerialBit();
    Out(VxLptLine::Strobe);
    Out(0);
    if (!ready) linkOk_ = false;
    return ready;
}

uint32_t VxLptWire::ReadCells(int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        if (SerialBit()) value |= 1u << i;
        BitCell(false);
    }
    return value;
}

void VxLptWire::ControlWrite(unsigned reg, uint32_t value, int width)
{
    Bits(value, width);
    Bits(reg, kControlAddressBits);
    BitCell(true);
    BitCell(true);
    Latch();
}

uint32_t VxLptWire::StatusRead(unsigned reg, int width)
{
    Bits(reg, kStatusAddressBits);
    BitCell(true);
    BitCell(false);
    Latch();
    return ReadCells(width);
}

void VxLptWire::ProgramWrite(uint16_t address, uint16_t word, int addressBits)
{
    Bits(word, kWordBits);
    Bits(address, addressBits);
    BitCell(false);  // program, not trace
    BitCell(false);
    BitCell(true);
    Latch();
}

uint16_t VxLptWire::ProgramRead(uint16_t address, int addressBits)
{
    Bits(address, addressBits);
    BitCell(false);  // program
    BitCell(false);
    BitCell(false);
    Latch();
    return static_cast<uint16_t>(ReadCells(kWordBits));
}

uint16_t VxLptWire::TraceRead(uint16_t address)
{
    Bits(address, kTraceAddressBits);
    BitCell(true);  // trace
    BitCell(false);
    BitCell(false);
    Latch();
    return static_cast<uint16_t>(ReadCells(kWordBits));
}

bool VxLptWire::DataWrite(uint16_t address, uint8_t value)
{
    Bits(value, kByteBits);
    Bits(address, kDebugAddressBits);
    BitCell(true);
    BitCell(true);
    BitCell(true);
    return Handshake();
}

bool VxLptWire::WordWrite(uint16_t address, uint16_t value)
{
    Bits(value >> kByteBits, kByteBits);
    Bits(value & 0xFF, kByteBits);
    Bits(address, kDebugAddressBits);
    BitCell(true);
    BitCell(true);
    BitCell(true);
    return Handshake();
}

std::optional<uint16_t> VxLptWire::RdDebug(uint16_t address, int width)
{
    Bits(address, kDebugAddressBits);
    BitCell(true);
    BitCell(true);
    BitCell(false);
    if (!Handshake()) return std::nullopt;
    return static_cast<uint16_t>(ReadCells(width));
}

}  // namespace zepa
