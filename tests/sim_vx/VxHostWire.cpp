/*
 * Implements the PC side of the VX protocol on a PortIo at base_. A bit cell is three
 * data-register writes, with bit 0 carrying the bit and bit 2 pulsed high in the middle. A frame
 * is its payload bits, then its address or register bits, then two or three tail bits, closed
 * either by a latch pulse on bit 1 or by a handshake that polls status bit 5. Results come back
 * through read cells, each sampling status bit 5 and then clocking an empty cell. The operations
 * further down are fixed sequences of these frames; lastHandshakeReads_ is the only state kept
 * besides the port.
 */
#include "VxHostWire.h"

#include <cmath>

namespace vxtest {

namespace {
// Extra polls after the first sample: the handshake gives up after 1 + 99999 reads, SetClock after
// 99999 status reads, SingleStep after 8192.
constexpr int kHandshakeReads = 99999;
constexpr int kClockSetReads = 99999;
constexpr int kStepReads = 8192;
}  // namespace

// ---- Port level --------------------------------------------------------------------------------

void VxHostWire::BitCell(bool bit)
{
    const uint8_t d = bit ? 0x01 : 0x00;
    Out(d);
    Out(uint8_t(d | 0x04));
    Out(d);
}

void VxHostWire::Bits(uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) BitCell((value >> i) & 1);
}

// Pulses data bit 1 with the data bit low; frames that need no reply wait use this to end.
void VxHostWire::Latch()
{
    Out(0x00);
    Out(0x02);
    Out(0x00);
}

// Raising bits 0 and 1 asks for the ready signal. The count includes the first sample, so a box
// answering on the sixth read records 6, and one that never answers records 100000. Bits 0 and 1
// are dropped again whatever the outcome.
bool VxHostWire::Handshake()
{
    Out(0x00);
    Out(0x02);
    Out(0x03);
    bool ready = Bit5();
    int reads = 1;
    for (int i = 0; i < kHandshakeReads && !ready; ++i, ++reads) ready = Bit5();
    lastHandshakeReads_ = reads;
    Out(0x02);
    Out(0x00);
    return ready;
}

// Samples before clocking, so the first sample is bit 0; a short count leaves the rest of the
// result unread on the box side.
uint32_t VxHostWire::ReadCells(int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        if (Bit5()) value |= 1u << i;
        BitCell(false);
    }
    return value;
}

// ---- Frames ------------------------------------------------------------------------------------

void VxHostWire::ControlWrite(unsigned reg, uint32_t value, int width)
{
    Bits(value, width);
    Bits(reg, 6);
    BitCell(true);
    BitCell(true);
    Latch();
}

uint32_t VxHostWire::StatusRead(unsigned reg, int count)
{
    // Tail 1, 0 after five register bits. The box side then answers through read cells.
    Bits(reg, 5);
    BitCell(true);
    BitCell(false);
    Latch();
    return ReadCells(count);
}

void VxHostWire::ProgramWrite(uint16_t address, uint16_t word, int addressBits, bool flag)
{
    // Tail flag, 0, 1. The flag set selects the trace memory, with 10 address bits.
    Bits(word, 16);
    Bits(address, addressBits);
    BitCell(flag);
    BitCell(false);
    BitCell(true);
    Latch();
}

uint16_t VxHostWire::ProgramRead(uint16_t address, int addressBits)
{
    // Tail 0, 0, 0. TraceRead below differs only in the first tail bit and in a fixed 10-bit
    // address.
    Bits(address, addressBits);
    BitCell(false);
    BitCell(false);
    BitCell(false);
    Latch();
    return uint16_t(ReadCells(16));
}

uint16_t VxHostWire::TraceRead(uint16_t address)
{
    Bits(address, 10);
    BitCell(true);
    BitCell(false);
    BitCell(false);
    Latch();
    return uint16_t(ReadCells(16));
}

bool VxHostWire::DataWrite(uint16_t address, uint8_t value)
{
    // Tail 1, 1, 1 ends with a handshake instead of a latch, so the result reports whether the box
    // acknowledged.
    Bits(value, 8);
    Bits(address, 10);
    BitCell(true);
    BitCell(true);
    BitCell(true);
    return Handshake();
}

bool VxHostWire::WordWrite(uint16_t address, uint16_t value)
{
    // Same tail as DataWrite, but 16 value bits precede the address, high byte first.
    Bits(value >> 8, 8);
    Bits(value & 0xFF, 8);
    Bits(address, 10);
    BitCell(true);
    BitCell(true);
    BitCell(true);
    return Handshake();
}

std::optional<uint16_t> VxHostWire::RdDebug(uint16_t address, int count)
{
    // Tail 1, 1, 0. The value is only read after the box signals ready; on a time-out no cells are
    // read.
    Bits(address, 10);
    BitCell(true);
    BitCell(true);
    BitCell(false);
    if (!Handshake()) return std::nullopt;
    return uint16_t(ReadCells(count));
}

// ---- Operations --------------------------------------------------------------------------------

int VxHostWire::ConnectionCheck()
{
    // Toggles data bits 4 and 5 in turn and watches status bit 6. Bit 5 is tested before bit 4, so
    // a cable looping both back counts as variant 2. The status line never falling on a clear, or
    // never rising on a set, means no equipment. The original data byte is written back before
    // returning.
    const uint8_t o = DataRegister();
    auto probe = [&](uint8_t data) {
        Out(data);
        clock_.Sleep(1);
        return (In() & 0x40) != 0;
    };
    const bool set4 = probe(uint8_t(o | 0x10));
    const bool clear4 = !probe(uint8_t(o & 0xEF));
    const bool set5 = probe(uint8_t(o | 0x20));
    const bool clear5 = !probe(uint8_t(o & 0xDF));
    Out(o);
    if ((!clear4 && !clear5) || (!set4 && !set5)) return -1;
    if (set5 && clear5) return 2;
    if (set4 && clear4) return 1;
    return 0;
}

// Data bit 3 is the program line. Status bit 5 must be low while it is held, and high after
// release.
int VxHostWire::FpgaInit()
{
    Out(0x08);
    clock_.Sleep(20);
    if (Bit5()) return 2;
    Out(0x00);
    clock_.Sleep(20);
    return Bit5() ? 0 : 3;
}

bool VxHostWire::ConfigureByte(uint8_t byte)
{
    // Header plus eight groups of two write entries (entry 0x00, then a data byte): the bit alone,
    // then the bit with bit 1 raised. Bits go out least significant first. With no read entries,
    // any reply means something went wrong.
    uint8_t request[2 + 32];
    request[0] = uint8_t(base_);
    request[1] = uint8_t(base_ >> 8);
    for (int i = 0; i < 8; ++i) {
        const uint8_t bit = (byte >> i) & 1;
        request[2 + 4 * i] = 0;
        request[3 + 4 * i] = bit;
        request[4 + 4 * i] = 0;
        request[5 + 4 * i] = uint8_t(bit | 0x02);
    }
    std::vector<uint8_t> reply;
    return io_.Batch(request, sizeof request, reply) && reply.empty();
}

// Status 3 bits 4 and 5 equal to 2 (0x20) mean configured and running.
bool VxHostWire::FpgaConfigured() { return ((StatusRead(3, 6) >> 4) & 3) == 2; }

bool VxHostWire::SplitHwx(const std::vector<uint8_t>& file, std::string& id, std::vector<uint8_t>& config)
{
    // Splits at the first 0x7F. A file without one returns false and leaves id and config
    // untouched.
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == 0x7F) {
            id.assign(file.begin(), file.begin() + long(i));
            config.assign(file.begin() + long(i) + 1, file.end());
            return true;
        }
    }
    return false;
}

void VxHostWire::WriteSignature(uint16_t signature)
{
    // One single-bit control write per bit, most significant bit first.
    for (int bit = 15; bit >= 0; --bit) ControlWrite(20, (signature >> bit) & 1);
}

uint16_t VxHostWire::ReadSignature()
{
    uint16_t value = 0;
    for (int i = 0; i < 16; ++i) {
        // Samples status 3 bit 3, then writes 0 to register 20 to move to the next bit. The first
        // sample ends up in bit 15.
        value = uint16_t((value << 1) | ((StatusRead(3, 6) >> 3) & 1));
        ControlWrite(20, 0);
    }
    return value;
}

uint32_t VxHostWire::ClockValue(uint32_t hz)
{
    // Rounds to the nearest step and keeps 20 bits: 4000000 / 38.14697265625 = 104857.6, which
    // gives 104858.
    return uint32_t(std::nearbyint(double(hz) / 38.14697265625)) & 0xFFFFF;
}

bool VxHostWire::SetClock(uint32_t hz)
{
    bool halted = false;
    // Waits for status 0 bit 1 (halted). Register 3 is cleared around the 20-bit shift into
    // register 16, most significant bit first.
    for (int i = 0; i < kClockSetReads && !halted; ++i) halted = StatusRead(0, 9) & 0x02;
    if (!halted) return false;
    ControlWrite(3, 0);
    const uint32_t value = ClockValue(hz);
    for (int bit = 19; bit >= 0; --bit) ControlWrite(16, (value >> bit) & 1);
    ControlWrite(3, 1);
    return true;
}

void VxHostWire::WritePrescaler(uint8_t value)
{
    // Reads the present count from status 4, then steps it one pulse at a time until it equals
    // value. The uint8_t wraps, so this takes (value - current) mod 256 + 1 pulses, always at
    // least one: 0xA5 to 0xA7 takes three. Only the first pulse uses command 6; later ones use 5.
    ControlWrite(26, 2, 3);
    uint8_t c = uint8_t(StatusRead(4, 8));
    bool first = true;
    for (;;) {
        ControlWrite(26, first ? 6 : 5, 3);
        ControlWrite(26, 4, 3);
        first = false;
        if (c == value) break;
        c = uint8_t(c + 1);
    }
    ControlWrite(26, 6, 3);
    ControlWrite(26, 2, 3);
    ControlWrite(26, 0, 3);
}

uint32_t VxHostWire::ReadStopwatch()
{
    // Re-reads the high half until two reads agree, so a carry between the halves cannot pair a
    // stale high half with a new low half.
    uint32_t high = StatusRead(6, 16);
    for (;;) {
        const uint32_t again = StatusRead(6, 16);
        if (again == high) break;
        high = again;
    }
    const uint32_t low = StatusRead(5, 16);
    return (high << 16) | low;
}

bool VxHostWire::SingleStep()
{
    bool ready = false;
    // Status 1 bit 5 is step-ready. The step command goes out only once it is seen.
    for (int i = 0; i < kStepReads && !ready; ++i) ready = StatusRead(1, 8) & 0x20;
    if (!ready) return false;
    ControlWrite(8, 1);
    return true;
}

void VxHostWire::ApplyRegisters28And29(const Options& o)
{
    ControlWrite(28, o.setUpProc, 16);
    // Register 29 packs setUpEquip into bits 0-4, processor into bits 6-11 and wdgTime into bits
    // 12-15. Processor 3 with wdgTime 6 gives 0x60C0.
    ControlWrite(29, uint32_t(o.setUpEquip & 0x1F) | (uint32_t(o.processor & 0x3F) << 6) | (uint32_t(o.wdgTime & 0x0F) << 12),
                 16);
}

void VxHostWire::ApplyOptionWrites(const Options& o)
{
    // The oscillator goes out as 4 bits and trigOut as bits 14 down to 0, then bit 15 last.
    // Register 30 carries the value in its low byte and the mask in its high byte.
    for (int bit = 3; bit >= 0; --bit) ControlWrite(17, (o.oscillator >> bit) & 1);
    for (int bit = 14; bit >= 0; --bit) ControlWrite(19, (o.trigOut >> bit) & 1);
    ControlWrite(19, (o.trigOut >> 15) & 1);
    ControlWrite(24, o.breakEn, 16);
    ControlWrite(25, o.fiBrkAdr, 16);
    ControlWrite(30, uint32_t(o.fiBrkVal) | (uint32_t(o.fiBrkMsk) << 8), 16);
}

uint16_t VxHostWire::EmulatorWord(uint16_t word, uint8_t attributes, bool core14)
{
    const uint16_t mask = core14 ? 0x3FFF : 0x0FFF;
    const uint16_t attrMask = core14 ? 0xC000 : 0xF000;
    // Multiplying by 256 moves attribute bit 6 to bit 14 and bit 7 to bit 15 on a 14-bit core. For
    // example, 0x2805 with attributes 0x41 gives 0x6805; attribute bit 0 is dropped.
    return uint16_t((word & mask) | ((uint16_t(attributes) * 256) & attrMask));
}

int VxHostWire::Upload(const std::vector<uint16_t>& words, const std::vector<uint8_t>& attributes,
                       const std::vector<uint8_t>& eeprom, int addressBits, bool core14)
{
    // Words beyond the attribute vector get attributes 0. Every word is written before any is read
    // back, and a code mismatch returns 1 without touching the EEPROM.
    std::vector<uint16_t> image(words.size());
    for (size_t a = 0; a < words.size(); ++a)
        image[a] = EmulatorWord(words[a], a < attributes.size() ? attributes[a] : 0, core14);
    for (size_t a = 0; a < image.size(); ++a) ProgramWrite(uint16_t(a), image[a], addressBits);
    int result = 0;
    for (size_t a = 0; a < image.size(); ++a) {
        if (ProgramRead(uint16_t(a), addressBits) != image[a]) result = 1;
    }
    if (result) return result;
    // EEPROM byte i lives at debug address 768 + i. A write that times out is caught by the
    // read-back, which returns 2.
    for (size_t i = 0; i < eeprom.size(); ++i) DataWrite(uint16_t(768 + i), eeprom[i]);
    for (size_t i = 0; i < eeprom.size(); ++i) {
        auto v = RdDebug(uint16_t(768 + i), 8);
        if (!v || *v != eeprom[i]) return 2;
    }
    return 0;
}

VxHostWire::DebugState VxHostWire::Poll(int family, int addressBits, bool tiny6Pin, uint16_t mapCode)
{
    DebugState s;
    // A time-out marks the cell 0xFFFF and counts it, so one missing answer does not stop the
    // poll.
    auto read = [&](int address, int width) {
        auto v = RdDebug(uint16_t(address), width);
        if (!v) {
            ++s.timeouts;
            s.image[size_t(address)] = 0xFFFF;
        } else {
            s.image[size_t(address)] = *v;
        }
    };
    auto range = [&](int from, int to) {
        for (int a = from; a <= to; ++a) read(a, 8);
    };
    read(1, 8);
    read(2, addressBits);
    // Families 2 and 3 have two stack levels; the others have eight. An unknown family reads only
    // addresses 1 and 2 and the stack.
    int stackLevels = 8;
    switch (family) {
    case 1:
        range(3, 6);
        // Family 1 stores 0 at address 7 without reading it.
        s.image[7] = 0;
        range(8, 79);
        for (int a : {129, 133, 134, 136}) read(a, 8);
        for (int a : {512, 544, 545, 560}) read(a, 8);
        range(768, 831);
        break;
    case 2:
        range(3, 6);
        range(7, 31);
        if (!tiny6Pin) range(48, 63);
        for (int a : {129, 134, 512, 544, 560}) read(a, 8);
        if (!tiny6Pin) range(768, 783);
        stackLevels = 2;
        break;
    case 3:
        range(3, 6);
        range(7, 31);
        if (mapCode & 0x10) {
            range(48, 63);
            range(80, 95);
            range(112, 127);
        }
        for (int a : {129, 133, 134, 512, 544, 545}) read(a, 8);
        stackLevels = 2;
        break;
    case 4:
        range(3, 335);
        range(368, 415);
        range(496, 511);
        for (int a : {512, 544, 545, 560}) read(a, 8);
        range(768, 895);
        break;
    case 5:
        range(3, 95);
        range(128, 159);
        for (int a : {512, 544, 545, 560}) read(a, 8);
        range(768, 895);
        break;
    default: break;
    }
    for (int level = 0; level < stackLevels; ++level) read(576 + level, addressBits);
    s.status0 = uint16_t(StatusRead(0, 9));
    s.status1 = uint16_t(StatusRead(1, 8));
    s.cause = uint16_t(StatusRead(2, 8));
    s.fpga = uint16_t(StatusRead(3, 6) & 7);
    s.prescaler = uint16_t(StatusRead(4, 8));
    s.tracePointer = uint16_t(StatusRead(7, 10));
    // These two cells are overwritten with the prescaler and the low three bits of status 3,
    // whatever the debug reads put there.
    s.image[0x210] = s.prescaler;
    s.image[0x260] = s.fpga;
    s.stopwatch = ReadStopwatch();
    return s;
}

std::vector<uint16_t> VxHostWire::ReadTrace(uint16_t pointer)
{
    std::vector<uint16_t> words(1024);
    // Index i holds the word at (pointer + i) mod 1024, so reading wraps past 1023 back to 0.
    for (int i = 0; i < 1024; ++i) words[size_t(i)] = TraceRead(uint16_t((pointer + i) % 1024));
    return words;
}

}  // namespace vxtest
