/*
 * Turns each VX frame into VXUSB command bytes in the transport's buffer. A frame method clears
 * the buffer, appends its bytes, and then either sends them (writes) or exchanges them (reads).
 * Exchange records in answered_ whether the reply came. Each read command is answered with two
 * bytes. The batch methods append many frames into one request and split the reply into 16-bit
 * words, in the order the reads were appended.
 */
#include "core/hw/VxUsbWire.h"

#include <algorithm>

namespace zepa {

namespace {

namespace B = VxUsbByte;

constexpr int kControlAddressBits = 6;
constexpr int kStatusAddressBits = 5;
constexpr int kWordBits = 16;
constexpr int kByteBits = 8;
constexpr int kTraceAddressBits = 10;
constexpr int kMaxReadBits = 16;
// A single frame bit of 1 or of 0 as one command byte.
constexpr uint8_t kOne = B::Bit | 1;
constexpr uint8_t kZero = B::Bit;
// The debug read's answer: the handshake status byte, then the value.
constexpr std::size_t kRdDebugReplyBytes = 3;
// Bytes of the longest fast read: three address bytes, the command, the read and the end of request.
constexpr std::size_t kFastReadBytes = 6;

}  // namespace

// ---- Building requests ------------------------------------------------------------------------------

bool VxUsbWire::Append(std::initializer_list<uint8_t> bytes)
{
    for (const uint8_t byte : bytes)
        if (!t_.Append(byte)) return false;
    return true;
}

bool VxUsbWire::AppendBits(uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        if (!t_.Append(static_cast<uint8_t>(B::Bit | ((value >> i) & 1)))) return false;
    return true;
}

bool VxUsbWire::AppendNibbles(uint32_t value, int count)
{
    // Four bits to a byte while there are four; the rest in one byte of their own size.
    for (; count >= 4; count -= 4, value >>= 4)
        if (!t_.Append(static_cast<uint8_t>(B::Pack4 | (value & 0xF)))) return false;
    // Example: the 10-bit address 0x2A5 goes out as 0x45 and 0x4A (Pack4 with nibbles 5 and A),
    // then 0x22 (Pack2 with the remaining 2).
    switch (count) {
    case 3: return t_.Append(static_cast<uint8_t>(B::Pack3 | (value & 0x7)));
    case 2: return t_.Append(static_cast<uint8_t>(B::Pack2 | (value & 0x3)));
    case 1: return t_.Append(static_cast<uint8_t>(B::Bit | (value & 0x1)));
    default: return true;
    }
}

bool VxUsbWire::AppendRead(int width)
{
    // A width of 0 reads one bit and a width of 20 reads 16. The command byte is Read + width, for
    // example 0x17 for 8 bits.
    width = std::clamp(width, 1, kMaxReadBits);
    return Append({static_cast<uint8_t>(B::Read + width), B::EndOfRequest});
}

bool VxUsbWire::AppendStatusRead(unsigned reg, int width)
{
    // The && chain stops at the first byte the buffer refuses and reports false.
    return AppendBits(reg, kStatusAddressBits) && Append({kOne, kZero, B::Latch}) && AppendRead(width);
}

bool VxUsbWire::AppendProgramWrite(uint16_t address, uint16_t word, int addressBits, bool flag)
{
    // The 11-bit address width uses the fast command with both fields as nibbles. Any other width
    // spells the frame out bit by bit, with the flag bit sent before 0, 1 and the latch.
    if (addressBits == kFastProgramAddressBits)
        return AppendNibbles(word, kWordBits) && AppendNibbles(address, addressBits) &&
               t_.Append(static_cast<uint8_t>(B::FastProgramWrite + (flag ? 1 : 0)));
    return AppendBits(word, kWordBits) && AppendBits(address, addressBits) &&
           Append({static_cast<uint8_t>(B::Bit | (flag ? 1 : 0)), kZero, kOne, B::Latch});
}

bool VxUsbWire::AppendDataWrite(uint16_t address, uint8_t value)
{
    // The data byte comes first, then the 10-bit debug address, then three 1 bits and a handshake.
    return AppendBits(value, kByteBits) && AppendBits(address, kDebugAddressBits) &&
           Append({kOne, kOne, kOne, B::Handshake});
}

// ---- Exchanges --------------------------------------------------------------------------------------

bool VxUsbWire::Exchange(std::size_t count)
{
    // A failed Send skips Receive, so answered_ also turns false when nothing went out.
    answered_ = t_.Send() && t_.Receive(count);
    return answered_;
}

std::optional<std::vector<uint16_t>> VxUsbWire::Words(std::size_t count)
{
    if (!Exchange(count * kReplyBytes)) return std::nullopt;
    std::vector<uint16_t> words(count);
    // ReplyWord takes the low byte first, from each two-byte answer in turn.
    for (std::size_t i = 0; i < count; ++i) words[i] = t_.ReplyWord(i * kReplyBytes);
    return words;
}

// ---- Frames -----------------------------------------------------------------------------------------

void VxUsbWire::ControlWrite(unsigned reg, uint32_t value, int width)
{
    t_.Clear();
    AppendBits(value, width);
    // The value bits go before the 6-bit register address, then two 1 bits and the latch.
    AppendBits(reg, kControlAddressBits);
    Append({kOne, kOne, B::Latch});
    t_.Send();
}

uint32_t VxUsbWire::StatusRead(unsigned reg, int width)
{
    t_.Clear();
    AppendStatusRead(reg, width);
    Exchange(kReplyBytes);
    // Word 0 is read whether or not Exchange succeeded; Receive leaves the reply buffer untouched
    // when it fails.
    return t_.ReplyWord(0);
}

void VxUsbWire::ProgramWrite(uint16_t address, uint16_t word, int addressBits)
{
    t_.Clear();
    AppendProgramWrite(address, word, addressBits);
    t_.Send();
}

uint16_t VxUsbWire::ProgramRead(uint16_t address, int addressBits)
{
    t_.Clear();
    AppendBits(address, addressBits);
    Append({kZero, kZero, kZero, B::Latch});  // program, not trace
    AppendRead(kWordBits);
    Exchange(kReplyBytes);
    return t_.ReplyWord(0);
}

uint16_t VxUsbWire::TraceRead(uint16_t address)
{
    const uint16_t addresses[] = {address};
    const std::optional<std::vector<uint16_t>> words = FastTraceReads(addresses);
    // When the fast read fails, the result falls back to whatever word 0 of the reply buffer
    // holds.
    return words ? words->front() : t_.ReplyWord(0);
}

bool VxUsbWire::DataWrite(uint16_t address, uint8_t value)
{
    t_.Clear();
    AppendDataWrite(address, value);
    return t_.Send();
}

bool VxUsbWire::WordWrite(uint16_t address, uint16_t value)
{
    t_.Clear();
    // The high byte goes before the low byte, and each byte is sent least significant bit first.
    AppendBits(value >> kByteBits, kByteBits);
    AppendBits(value & 0xFF, kByteBits);
    AppendBits(address, kDebugAddressBits);
    Append({kOne, kOne, kOne, B::Handshake});
    return t_.Send();
}

std::optional<uint16_t> VxUsbWire::RdDebug(uint16_t address, int width)
{
    t_.Clear();
    AppendBits(address, kDebugAddressBits);
    // The address ends with 1, 1, 0, where a data write uses three 1 bits, and the handshake is
    // wrapped in DebugBegin and DebugEnd.
    Append({kOne, kOne, kZero, B::DebugBegin, B::Handshake, B::DebugEnd});
    AppendRead(width);
    if (!Exchange(kRdDebugReplyBytes)) return std::nullopt;
    // Reply byte 0 is DebugEnd's answer, which is non-zero on a time-out; the value follows in
    // bytes 1 and 2.
    if (t_.Reply(0) != 0) {
        // The emulator did not answer the handshake: the link counts as broken.
        t_.MarkBroken();
        return std::nullopt;
    }
    return t_.ReplyWord(1);
}

// ---- Requests of many frames ------------------------------------------------------------------------

std::optional<std::vector<uint16_t>> VxUsbWire::FastRdDebugs(std::span<const VxDebugRead> reads)
{
    // 16384 / 6 = 2730 reads per transfer. The size follows the longest fast read, so no part can
    // overflow the buffer.
    constexpr std::size_t kPerTransfer = VxUsbTransport::kBufferSize / kFastReadBytes;
    std::vector<uint16_t> values;
    values.reserve(reads.size());
    for (std::size_t first = 0; first < reads.size(); first += kPerTransfer) {
        // Example: 6000 reads go out as parts of 2730, 2730 and 540. A missing reply in any part
        // discards every value gathered so far.
        const std::span<const VxDebugRead> part = reads.subspan(first, std::min(kPerTransfer, reads.size() - first));
        t_.Clear();
        for (const VxDebugRead& read : part) {
            AppendNibbles(read.address, kDebugAddressBits);
            t_.Append(B::FastRdDebug);
            AppendRead(read.width);
        }
        const std::optional<std::vector<uint16_t>> words = Words(part.size());
        if (!words) return std::nullopt;
        values.insert(values.end(), words->begin(), words->end());
    }
    return values;
}

std::optional<std::vector<uint16_t>> VxUsbWire::FastTraceReads(std::span<const uint16_t> addresses)
{
    t_.Clear();
    for (const uint16_t address : addresses) {
        // A trace read takes up to six bytes, so about 2730 addresses fit. Beyond that the call
        // sends nothing and clears answered_.
        if (!AppendNibbles(address, kTraceAddressBits) || !t_.Append(B::FastTraceRead) || !AppendRead(kWordBits)) {
            answered_ = false;
            return std::nullopt;  // more than one request holds
        }
    }
    return Words(addresses.size());
}

std::optional<std::vector<uint16_t>> VxUsbWire::StatusReads(std::span<const VxStatusRead> reads)
{
    t_.Clear();
    for (const VxStatusRead& read : reads) {
        // Each status read needs 5 address bytes, three control bytes, the read and the end of
        // request, 10 bytes in all, so up to 1638 fit in one request.
        if (!AppendStatusRead(read.reg, read.width)) {
            answered_ = false;
            return std::nullopt;
        }
    }
    return Words(reads.size());
}

}  // namespace zepa
