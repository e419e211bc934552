/*
 * Emulates the VXUSB firmware between a host byte stream and the VX box's parallel lines. Receive
 * hands each byte to Command, or feeds raw bytes to the FPGA while a configuration is under way.
 * Commands drive the box through Out, which keeps the data lines in lines_, and read it through
 * Serial and Presence. Answers go straight to replies_, while read results gather in pending_
 * until EndOfRequest moves them over; Take hands replies_ to the host.
 */
#include "sim/vxusb/VxUsbFirmware.h"

#include "sim/vx/VxFrame.h"
#include "sim/vx/VxRegisters.h"
#include "sim/vxusb/VxUsbCommands.h"

#include <algorithm>

namespace zepa::sim {

namespace {

// Data lines.
constexpr uint8_t kSerialData = 0x01;   // also configuration data
constexpr uint8_t kStrobe = 0x02;       // also configuration clock
constexpr uint8_t kShiftClock = 0x04;
constexpr uint8_t kProgramLine = 0x08;
constexpr uint8_t kPresenceOut = 0x20;  // looped back by the VX Beta's cable
// Status lines.
constexpr uint8_t kSerialIn = 0x20;
constexpr uint8_t kPresenceIn = 0x40;

constexpr int kBitsPerByte = 8;
constexpr int kFpgaStateShift = 4;
constexpr uint16_t kFpgaStateMask = 3;

}  // namespace

namespace Cmd = VxUsbCommand;

VxUsbFirmware::VxUsbFirmware(LptDevice& box, zepa::Clock& clock, VxUsbFirmwareOptions options)
    : box_(box), clock_(clock), options_(options)
{
}

void VxUsbFirmware::Receive(std::span<const uint8_t> bytes)
{
    // If more than configStallMs has passed since the last configuration bytes, the stream is
    // dropped and bytes are read as commands again.
    if (configuring_ && clock_.TickCount() - lastConfigTick_ > options_.configStallMs) configuring_ = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!configuring_) {
            Command(bytes[i]);
            continue;
        }
        // Configuration data runs in blocks; only the count ends it.
        const std::size_t take = std::min<std::size_t>(bytes.size() - i, options_.configBytes - configSent_);
        for (std::size_t k = 0; k < take; ++k) ConfigByte(bytes[i + k]);
        configSent_ += uint32_t(take);
        i += take - 1;
        if (configSent_ == options_.configBytes) EndConfiguration();
    }
    if (configuring_) lastConfigTick_ = clock_.TickCount();
}

std::size_t VxUsbFirmware::Take(uint8_t* out, std::size_t max)
{
    const std::size_t n = std::min(max, replies_.size());
    std::copy_n(replies_.begin(), n, out);
    replies_.erase(replies_.begin(), replies_.begin() + std::ptrdiff_t(n));
    return n;
}

void VxUsbFirmware::Command(uint8_t byte)
{
    switch (byte) {
    case Cmd::LinkReset:
        LinkReset();
        Answer(0);
        return;
    case Cmd::Echo: Answer(1); return;
    case Cmd::Identify: Answer(kVxUsbUnitId); return;
    case Cmd::BoxState: Answer(BoxState()); return;
    case Cmd::FpgaRecovery:
        configured_ = false;
        Out(kProgramLine);
        return;
    case Cmd::FpgaInit: Answer(FpgaInit()); return;
    case Cmd::DebugBegin: debugTimedOut_ = false; return;
    case Cmd::DebugEnd: Collect(debugTimedOut_ ? 1 : 0); return;
    case Cmd::Bit0:
    case Cmd::Bit1: BitCell(byte & 1); return;
    case Cmd::Latch: LatchPulse(); return;
    case Cmd::Handshake:
        // A failed handshake marks the debug request, so the following DebugEnd queues 1 instead
        // of 0.
        if (!Handshake()) debugTimedOut_ = true;
        return;
    case Cmd::EndOfRequest: Flush(); return;
    case Cmd::Configure:
        configured_ = false;
        configuring_ = true;
        configSent_ = 0;
        lastConfigTick_ = clock_.TickCount();
        if (options_.configBytes == 0) EndConfiguration();
        return;
    case Cmd::TraceRead:
        Bits(0b001, 3);  // flag 1 (trace), 0, 0
        LatchPulse();
        return;
    case Cmd::ProgramWrite:
    case Cmd::TraceWrite:
        BitCell(byte == Cmd::TraceWrite);
        Bits(0b10, 2);  // 0, 1
        LatchPulse();
        return;
    case Cmd::FastRdDebug:
        Bits(0b011, 3);  // 1, 1, 0
        // A handshake that never got ready makes the next read command drop its two answer bytes,
        // though it still clocks the read cells.
        if (!Handshake()) dropNextRead_ = true;
        return;
    default: break;
    }
    // Bytes 0x10..0x1F read 1 to 16 bits; 0x18, for example, reads 9 cells and queues the low byte
    // and then the high byte.
    if (byte > Cmd::ReadBase && byte <= Cmd::ReadBase + Cmd::kMaxReadBits) {
        const uint16_t value = ReadCells(byte - Cmd::ReadBase);
        if (dropNextRead_) {
            dropNextRead_ = false;
            return;
        }
        Collect(uint8_t(value));
        Collect(uint8_t(value >> 8));
    } else if (byte >= Cmd::Pack4 && byte < Cmd::Pack4 + 16) {
        Bits(byte & 0x0F, 4);
    } else if (byte >= Cmd::Pack3 && byte < Cmd::Pack3 + 8) {
        Bits(byte & 0x07, 3);
    } else if (byte >= Cmd::Pack2 && byte < Cmd::Pack2 + 4) {
        Bits(byte & 0x03, 2);
    } else {
        ++unknownCommands_;
    }
}

void VxUsbFirmware::LinkReset()
{
    pending_.clear();
    debugTimedOut_ = false;
    dropNextRead_ = false;
}

void VxUsbFirmware::Answer(uint8_t byte)
{
    if (replies_.size() >= options_.replyLimit) {
        ++repliesLost_;
        return;
    }
    replies_.push_back(byte);
}

void VxUsbFirmware::Collect(uint8_t byte)
{
    if (pending_.size() >= options_.replyLimit) {
        ++repliesLost_;
        return;
    }
    pending_.push_back(byte);
}

void VxUsbFirmware::Flush()
{
    // Flush goes through Answer, so pending bytes beyond the reply limit are lost as well.
    for (uint8_t b : pending_) Answer(b);
    pending_.clear();
}

// ---- FPGA --------------------------------------------------------------------------------------

uint8_t VxUsbFirmware::FpgaInit()
{
    configured_ = false;
    configuring_ = false;
    Out(kProgramLine);
    // With the program line held, the FPGA must pull its line low, so a high line gives code 1.
    if (Serial()) return 1;  // the FPGA did not answer the program line
    Out(0x00);
    // Once the program line is released, a waiting FPGA raises the line, giving 0; a line that
    // stays low gives 2.
    return Serial() ? 0 : 2;
}

void VxUsbFirmware::ConfigByte(uint8_t byte)
{
    // Least significant bit first, each taken at the rising edge of the configuration clock.
    for (int i = 0; i < kBitsPerByte; ++i) {
        const uint8_t bit = (byte >> i) & kSerialData;
        // Each bit is set with the strobe low and held while the strobe rises, so the bit is
        // stable at the clock edge.
        Out(bit);
        Out(uint8_t(bit | kStrobe));
    }
}

void VxUsbFirmware::EndConfiguration()
{
    configuring_ = false;
    Out(0x00);
    configured_ = FpgaRunning();
}

bool VxUsbFirmware::FpgaRunning()
{
    // Status register 3: only a running design answers state 2 in bits 4-5.
    Bits(VxStatus::Fpga, kVxStatusAddressBits);
    // The status address followed by 1 and 0 forms a status-read frame for register 3, which is
    // answered in 6 read cells.
    Bits(0b01, 2);  // 1, 0
    LatchPulse();
    const uint16_t value = ReadCells(VxStatus::Width(VxStatus::Fpga));
    return ((value >> kFpgaStateShift) & kFpgaStateMask) == VxFpgaStatus::StateRunning;
}

uint8_t VxUsbFirmware::BoxState()
{
    // The cable loops data bit 5 back to status bit 6; nothing else on the box looks at that line.
    Out(uint8_t(lines_ | kPresenceOut));
    // Both levels must follow the presence output; a line stuck either way reports NoBox and
    // clears the configured flag.
    const bool high = Presence();
    Out(uint8_t(lines_ & ~kPresenceOut));
    const bool low = !Presence();
    if (!high || !low) {
        configured_ = false;
        return VxUsbBoxState::NoBox;
    }
    // An FPGA waiting for data holds its line high; a box switched off and on again has lost the
    // design the last stream started.
    return configured_ && !Serial() ? VxUsbBoxState::Configured : VxUsbBoxState::Waiting;
}

// ---- Port side ---------------------------------------------------------------------------------

void VxUsbFirmware::Out(uint8_t data)
{
    lines_ = data;
    box_.DataWritten(data);
}

bool VxUsbFirmware::Serial() { return box_.StatusRead() & kSerialIn; }

bool VxUsbFirmware::Presence() { return box_.StatusRead() & kPresenceIn; }

void VxUsbFirmware::BitCell(bool bit)
{
    // A bit cell is data alone, then data with the shift clock, then data again, so the box takes
    // the bit on the clock's rise.
    const uint8_t d = bit ? kSerialData : 0;
    Out(d);
    Out(uint8_t(d | kShiftClock));
    Out(d);
}

void VxUsbFirmware::Bits(uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) BitCell((value >> i) & 1);
}

void VxUsbFirmware::LatchPulse()
{
    Out(0x00);
    Out(kStrobe);
    Out(0x00);
}

bool VxUsbFirmware::Handshake()
{
    Out(0x00);
    Out(kStrobe);
    // Raising the data line with the strobe high is the handshake request, and the box answers
    // ready on the serial line.
    Out(uint8_t(kStrobe | kSerialData));
    bool ready = Serial();
    // After the first read, up to handshakeReads more status reads are made before the handshake
    // counts as timed out.
    for (int i = 0; i < options_.handshakeReads && !ready; ++i) ready = Serial();
    Out(kStrobe);
    Out(0x00);
    if (!ready) ++handshakeTimeouts_;
    return ready;
}

uint16_t VxUsbFirmware::ReadCells(int count)
{
    uint16_t value = 0;
    for (int i = 0; i < count; ++i) {
        // Each result bit is sampled before its read cell moves the next one onto the line, so bit
        // 0 is the level left by the frame's close.
        if (Serial()) value = uint16_t(value | (1u << i));
        BitCell(false);
    }
    return value;
}

}  // namespace zepa::sim
