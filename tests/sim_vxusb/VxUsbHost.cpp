/*
 * Implements the PC side of the VXUSB protocol over the D2XX functions: each command is built as a
 * byte buffer, logged in sent_ and written, and answers are awaited by polling the queue on the
 * injected clock before reading them. Connect resets the link and identifies the unit, the FPGA
 * methods initialise, configure and check it, the Append helpers encode frames as one byte per bit
 * or as packed nibble bytes, and the operations combine these into block uploads and batched reads
 * whose answers are two little-endian bytes per item.
 */
#include "VxUsbHost.h"

namespace vxusbtest {

namespace fd = zepa::ftd2xx;

// Any open handle is closed first, and the new handle is kept only when the open succeeds.
bool VxUsbHost::Open(int index)
{
    Close();
    fd::FT_HANDLE h = nullptr;
    if (f_.open(index, &h) != fd::kOk) return false;
    handle_ = h;
    return true;
}

void VxUsbHost::Close()
{
    if (handle_) f_.close(handle_);
    handle_ = nullptr;
}

// The buffer is logged before the write, so failed writes still show in Sent; the result is true
// only when every byte was reported written.
bool VxUsbHost::Send(const Bytes& bytes)
{
    sent_.push_back(bytes);
    fd::DWORD written = 0;
    Bytes copy = bytes;
    return f_.write(handle_, copy.data(), fd::DWORD(copy.size()), &written) == fd::kOk && written == copy.size();
}

std::size_t VxUsbHost::QueuedBytes()
{
    fd::DWORD queued = 0;
    // A failed query counts as an empty queue, so Receive keeps waiting until its time-out.
    return f_.getQueueStatus(handle_, &queued) == fd::kOk ? queued : 0;
}

std::optional<Bytes> VxUsbHost::Receive(std::size_t n)
{
    const uint32_t start = clock_.TickCount();
    // Polls in 1 ms clock steps and reads only once n bytes are queued; the unsigned difference of
    // tick counts stays correct across a wrap.
    while (QueuedBytes() < n) {
        if (clock_.TickCount() - start > kReceiveTimeoutMs) return std::nullopt;
        clock_.Sleep(1);
    }
    Bytes reply(n);
    fd::DWORD got = 0;
    if (f_.read(handle_, reply.data(), fd::DWORD(n), &got) != fd::kOk || got != n) return std::nullopt;
    return reply;
}

// ---- Connection and FPGA -----------------------------------------------------------------------

std::optional<Bytes> VxUsbHost::Connect()
{
    // The reset bytes provoke answers, so the queue is drained three times 100 ms apart and purged
    // before the latency is set and the identification is sent.
    clock_.Sleep(20);
    f_.purge(handle_, fd::kPurgeRx | fd::kPurgeTx);
    clock_.Sleep(100);
    Bytes reset(16, 0x00);
    reset.push_back(0x01);
    Send(reset);
    for (int i = 0; i < 3; ++i) {
        clock_.Sleep(100);
        while (QueuedBytes() > 0) {
            uint8_t dropped = 0;
            fd::DWORD got = 0;
            f_.read(handle_, &dropped, 1, &got);
        }
    }
    f_.purge(handle_, fd::kPurgeRx | fd::kPurgeTx);
    clock_.Sleep(100);
    if (f_.setLatencyTimer(handle_, 2) != fd::kOk) return std::nullopt;
    if (!Send({0x00, 0x01, 0x02, 0x03})) return std::nullopt;
    return Receive(4);
}

bool VxUsbHost::IsVxUsbWithBeta(const Bytes& id)
{
    // The fourth byte must be 0 or 2; the switched-off answer 1 is rejected.
    return id.size() == 4 && id[0] == 0 && id[1] == 1 && id[2] == 0x10 && (id[3] == 0 || id[3] == 2);
}

std::optional<uint8_t> VxUsbHost::FpgaInit()
{
    Send({0x05});
    auto r = Receive(1);
    if (!r) return std::nullopt;
    return (*r)[0];
}

void VxUsbHost::Configure(std::span<const uint8_t> config)
{
    // Only the first block starts with 0x0E; a block goes out at 62 bytes, so 166980 bytes plus
    // the command byte make 2693 full blocks and a last block of 15.
    Bytes buffer{0x0E};
    for (uint8_t b : config) {
        buffer.push_back(b);
        if (buffer.size() > kConfigBlock - 1) {
            Send(buffer);
            buffer.clear();
        }
    }
    if (!buffer.empty()) Send(buffer);
}

bool VxUsbHost::FpgaConfigured()
{
    const auto s = StatusRead(3, 6);
    return s && ((*s >> 4) & 3) == 2;
}

// ---- Frames ------------------------------------------------------------------------------------

void VxUsbHost::AppendBits(Bytes& b, uint32_t value, int count)
{
    // Each bit becomes its own byte, 0x08 or 0x09, least significant bit first.
    for (int i = 0; i < count; ++i) b.push_back(uint8_t(0x08 | ((value >> i) & 1)));
}

void VxUsbHost::AppendFastProgramWrite(Bytes& b, uint16_t address, uint16_t word, bool flag)
{
    // The word goes as four nibble bytes 0x40+n, least significant first, then the 11-bit address
    // as two nibbles and a 3-bit byte 0x30+n.
    for (int shift = 0; shift < 16; shift += 4) b.push_back(uint8_t(0x40 + ((word >> shift) & 0x0F)));
    b.push_back(uint8_t(0x40 + (address & 0x0F)));
    b.push_back(uint8_t(0x40 + ((address >> 4) & 0x0F)));
    b.push_back(uint8_t(0x30 + ((address >> 8) & 0x07)));
    b.push_back(flag ? 0x55 : 0x54);
}

void VxUsbHost::AppendFastTraceRead(Bytes& b, uint16_t address)
{
    // Ten address bits as two nibbles and a 2-bit byte 0x20+n, then a 16-bit count byte: six bytes
    // per trace word.
    b.push_back(uint8_t(0x40 + (address & 0x0F)));
    b.push_back(uint8_t(0x40 + ((address >> 4) & 0x0F)));
    b.push_back(uint8_t(0x20 + ((address >> 8) & 0x03)));
    b.insert(b.end(), {0x51, 0x0F + 16, 0x0D});
}

void VxUsbHost::AppendFastRdDebug(Bytes& b, uint16_t address, int count)
{
    b.push_back(uint8_t(0x40 + (address & 0x0F)));
    b.push_back(uint8_t(0x40 + ((address >> 4) & 0x0F)));
    b.push_back(uint8_t(0x20 + ((address >> 8) & 0x03)));
    b.insert(b.end(), {0x5B, uint8_t(0x0F + count), 0x0D});
}

void VxUsbHost::ControlWrite(unsigned reg, uint32_t value, int width)
{
    Bytes b;
    AppendBits(b, value, width);
    AppendBits(b, reg, 6);
    b.insert(b.end(), {0x09, 0x09, 0x0A});
    Send(b);
}

std::optional<uint16_t> VxUsbHost::StatusRead(unsigned reg, int count)
{
    Bytes b;
    AppendBits(b, reg, 5);
    b.insert(b.end(), {0x09, 0x08, 0x0A, uint8_t(0x0F + count), 0x0D});
    Send(b);
    auto r = Receive(2);
    if (!r) return std::nullopt;
    // The two answer bytes are combined little-endian.
    return uint16_t((*r)[0] | ((*r)[1] << 8));
}

void VxUsbHost::DataWrite(uint16_t address, uint8_t value)
{
    Bytes b;
    AppendBits(b, value, 8);
    AppendBits(b, address, 10);
    b.insert(b.end(), {0x09, 0x09, 0x09, 0x0B});
    Send(b);
}

void VxUsbHost::WordWrite(uint16_t address, uint16_t value)
{
    Bytes b;
    // The high byte goes before the low byte, then the ten address bits.
    AppendBits(b, value >> 8, 8);
    AppendBits(b, value & 0xFF, 8);
    AppendBits(b, address, 10);
    b.insert(b.end(), {0x09, 0x09, 0x09, 0x0B});
    Send(b);
}

std::optional<VxUsbHost::DebugReply> VxUsbHost::RdDebug(uint16_t address, int count)
{
    Bytes b;
    AppendBits(b, address, 10);
    b.insert(b.end(), {0x09, 0x09, 0x08, 0x06, 0x0B, 0x07, uint8_t(0x0F + count), 0x0D});
    Send(b);
    auto r = Receive(3);
    if (!r) return std::nullopt;
    // The first answer byte is the time-out flag, the next two the value, low byte first.
    return DebugReply{(*r)[0], uint16_t((*r)[1] | ((*r)[2] << 8))};
}

std::optional<uint16_t> VxUsbHost::ProgramRead(uint16_t address, int addressBits)
{
    Bytes b;
    AppendBits(b, address, addressBits);
    b.insert(b.end(), {0x08, 0x08, 0x08, 0x0A, 0x0F + 16, 0x0D});
    Send(b);
    auto r = Receive(2);
    if (!r) return std::nullopt;
    return uint16_t((*r)[0] | ((*r)[1] << 8));
}

// ---- Operations --------------------------------------------------------------------------------

void VxUsbHost::SelectProcessor(int processor, uint16_t setUpProc)
{
    ControlWrite(28, setUpProc, 16);
    // The processor index lands in bits 6..11 and the constant 6 in bits 12..14 of register 29.
    ControlWrite(29, uint32_t((processor & 0x3F) << 6) | (6u << 12), 16);
}

void VxUsbHost::Upload(const std::vector<uint16_t>& words)
{
    Bytes buffer;
    for (std::size_t a = 0; a < words.size(); ++a) {
        AppendFastProgramWrite(buffer, uint16_t(a), words[a]);
        // A buffer goes out once it exceeds 128 bytes, at 17 eight-byte words.
        if (buffer.size() > kUploadBlock) {
            Send(buffer);
            buffer.clear();
        }
    }
    if (!buffer.empty()) Send(buffer);
}

std::optional<std::vector<uint16_t>> VxUsbHost::ReadTrace(uint16_t pointer)
{
    constexpr std::size_t kWords = 1024;
    Bytes b;
    // Addresses wrap modulo 1024, so the read starts at the pointer and covers every word once.
    for (std::size_t i = 0; i < kWords; ++i) AppendFastTraceRead(b, uint16_t((pointer + i) % kWords));
    Send(b);
    auto r = Receive(2 * kWords);
    if (!r) return std::nullopt;
    std::vector<uint16_t> words(kWords);
    for (std::size_t i = 0; i < kWords; ++i) words[i] = uint16_t((*r)[2 * i] | ((*r)[2 * i + 1] << 8));
    return words;
}

std::optional<std::vector<uint16_t>> VxUsbHost::ReadDebugBatch(const std::vector<DebugRead>& reads)
{
    Bytes b;
    for (const DebugRead& d : reads) AppendFastRdDebug(b, d.address, d.bits);
    Send(b);
    // Two bytes per read; reads that time out send no answer, so a short reply ends in nullopt.
    auto r = Receive(2 * reads.size());
    if (!r) return std::nullopt;
    std::vector<uint16_t> values(reads.size());
    for (std::size_t i = 0; i < reads.size(); ++i) values[i] = uint16_t((*r)[2 * i] | ((*r)[2 * i + 1] << 8));
    return values;
}

}  // namespace vxusbtest
