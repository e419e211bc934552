/*
 * Carries the VX frames over the parallel port's data register as bit cells. A bit is three writes
 * (data, data with clock, data), values go least significant first, and each frame ends with a
 * strobe pulse or, for debug transfers, a handshake on the status line's serial bit. When the port
 * driver batches, writes and status reads are queued into one driver batch, and read results only
 * arrive at Flush, which appends them to results_. Take hands them over, so each read needs a Take
 * before its value is used. RdDebugMany sends whole debug-read frames, handshake wait included, as
 * one frame-batch request.
 */
#include "core/hw/VxLptWire.h"

namespace zepa {

namespace {

constexpr uint8_t kDataOffset = 0;
constexpr uint8_t kStatusOffset = 1;
constexpr int kControlAddressBits = 6;
constexpr int kStatusAddressBits = 5;
constexpr int kWordBits = 16;
constexpr int kByteBits = 8;
constexpr int kTraceAddressBits = 10;

}  // namespace

void VxLptWire::Out(uint8_t data)
{
    // Flushing first keeps this direct access after every queued one, in the order the emulator
    // must see them.
    Flush();
    ctx_.lpt->PortWrite(ctx_.PortBase(), data);
}

uint8_t VxLptWire::In()
{
    Flush();
    return ctx_.lpt->PortRead(static_cast<uint16_t>(ctx_.PortBase() + kStatusOffset));
}

uint8_t VxLptWire::DataRegister()
{
    Flush();
    return ctx_.lpt->PortRead(ctx_.PortBase());
}

bool VxLptWire::Batching() const { return ctx_.lpt->DriverMode(); }

void VxLptWire::Queue(uint8_t data)
{
    if (!Batching()) {
        ctx_.lpt->PortWrite(ctx_.PortBase(), data);
        return;
    }
    // In batching mode the first write opens a batch at the port base; later writes join it until
    // the driver reports it full.
    HwLptAccess& lpt = *ctx_.lpt;
    if (!batchOpen_) {
        lpt.BatchBegin(ctx_.PortBase());
        batchOpen_ = true;
    }
    if (lpt.BatchAddWrite(kDataOffset, data)) return;
    Flush();  // full: send it and start the next one
    lpt.BatchBegin(ctx_.PortBase());
    batchOpen_ = true;
    lpt.BatchAddWrite(kDataOffset, data);
}

void VxLptWire::QueueStatusRead()
{
    if (!Batching()) {
        // Without batching the status is read at once and appended to results_, where a batched
        // result would also go.
        results_.push_back(ctx_.lpt->PortRead(static_cast<uint16_t>(ctx_.PortBase() + kStatusOffset)));
        return;
    }
    HwLptAccess& lpt = *ctx_.lpt;
    if (!batchOpen_) {
        lpt.BatchBegin(ctx_.PortBase());
        batchOpen_ = true;
    }
    if (!lpt.BatchAddRead(kStatusOffset)) {
        Flush();
        lpt.BatchBegin(ctx_.PortBase());
        batchOpen_ = true;
        lpt.BatchAddRead(kStatusOffset);
    }
    // Counts reads whose values only arrive when the batch is flushed.
    ++queuedReads_;
}

void VxLptWire::Flush()
{
    if (!batchOpen_) return;
    batchOpen_ = false;
    HwLptAccess& lpt = *ctx_.lpt;
    const bool sent = lpt.BatchFlush();
    // A request the driver refused reads as a failing read does: 0.
    for (; queuedReads_ > 0; --queuedReads_) {
        // One result per queued read, taken in queue order, so results_ keeps the order in which
        // the reads were queued.
        const int result = sent ? lpt.BatchNextResult() : -1;
        results_.push_back(result < 0 ? 0 : static_cast<uint8_t>(result));
    }
}

std::vector<uint8_t> VxLptWire::Take()
{
    Flush();
    std::vector<uint8_t> results;
    // The swap leaves results_ empty for the next reads.
    results.swap(results_);
    return results;
}

void VxLptWire::BitCell(bool bit)
{
    // The data line holds the bit while the clock goes high and low again.
    const uint8_t data = bit ? VxLptLine::Data : 0;
    Queue(data);
    Queue(data | VxLptLine::Clock);
    Queue(data);
}

void VxLptWire::Bits(uint32_t value, int count)
{
    // Bit 0 goes first: Bits(0b110, 3) sends the cells 0, 1, 1.
    for (int i = 0; i < count; ++i) BitCell((value >> i) & 1);
}

void VxLptWire::Latch()
{
    // A strobe pulse ends control, status, program and trace frames.
    Queue(0);
    Queue(VxLptLine::Strobe);
    Queue(0);
}

bool VxLptWire::Handshake()
{
    // Strobe is raised, then Data with it, before the first status read.
    Queue(0);
    Queue(VxLptLine::Strobe);
    Queue(VxLptLine::Strobe | VxLptLine::Data);
    QueueStatusRead();
    // The status read just queued is the last result; its serial bit set means the emulator is
    // ready.
    bool ready = (Take().back() & VxLptLine::StatusSerial) != 0;
    // If it is not set, up to kHandshakeReads more bits are polled before the handshake gives up.
    for (int reads = 0; !ready && reads < kHandshakeReads; ++reads) ready = SerialBit();
    // The handshake is closed the same way whether or not it succeeded; only a failed one marks
    // the link down.
    Queue(VxLptLine::Strobe);
    Queue(0);
    if (!ready) linkOk_ = false;
    return ready;
}

uint32_t VxLptWire::ReadCells(int count)
{
    // Each bit is sampled before the cell that moves on to the next bit, and the results come back
    // in that order.
    for (int i = 0; i < count; ++i) {
        QueueStatusRead();
        BitCell(false);
    }
    const std::vector<uint8_t> cells = Take();
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        if (cells[static_cast<std::size_t>(i)] & VxLptLine::StatusSerial) value |= 1u << i;
    return value;
}

void VxLptWire::ControlWrite(unsigned reg, uint32_t value, int width)
{
    Bits(value, width);
    Bits(reg, kControlAddressBits);
    // The two trailing 1 cells mark a control write. A status read ends in 1, 0; program and trace
    // frames end in three cells; debug frames end in 1, 1, 1 (write) or 1, 1, 0 (read) before the
    // handshake.
    BitCell(true);
    BitCell(true);
    Latch();
    // Nothing is read back, so the queued writes are flushed here rather than left for the next
    // access.
    Flush();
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
    // The program word goes before its address, which takes as many bits as the caller passes.
    Bits(address, addressBits);
    BitCell(false);  // program, not trace
    BitCell(false);
    BitCell(true);
    Latch();
    Flush();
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
    // The byte goes before the debug address, and the return tells whether the emulator answered
    // the handshake.
    Bits(address, kDebugAddressBits);
    BitCell(true);
    BitCell(true);
    BitCell(true);
    const bool answered = Handshake();
    Flush();
    return answered;
}

bool VxLptWire::WordWrite(uint16_t address, uint16_t value)
{
    // High byte first, each byte least significant bit first.
    Bits(value >> kByteBits, kByteBits);
    Bits(value & 0xFF, kByteBits);
    Bits(address, kDebugAddressBits);
    BitCell(true);
    BitCell(true);
    BitCell(true);
    const bool answered = Handshake();
    Flush();
    return answered;
}

std::optional<uint16_t> VxLptWire::RdDebug(uint16_t address, int width)
{
    Bits(address, kDebugAddressBits);
    BitCell(true);
    BitCell(true);
    BitCell(false);
    // A failed handshake reads no cells; Handshake has already marked the link down.
    if (!Handshake()) {
        Flush();
        return std::nullopt;
    }
    return static_cast<uint16_t>(ReadCells(width));
}

void VxLptWire::AppendDebugFrame(std::vector<uint8_t>& request, const DebugRead& read) const
{
    namespace L = PortBatchLayout;
    // Each port write takes two bytes in the request, the offset and then the data.
    auto write = [&](uint8_t data) {
        request.push_back(kDataOffset);
        request.push_back(data);
    };
    auto cell = [&](bool bit) {
        const uint8_t data = bit ? VxLptLine::Data : 0;
        write(data);
        write(data | VxLptLine::Clock);
        write(data);
    };
    // Same cells as RdDebug: the address bits, then 1, 1, 0.
    for (int i = 0; i < kDebugAddressBits; ++i) cell((read.address >> i) & 1);
    cell(true);
    cell(true);
    cell(false);
    // Handshake: the first status read and the ones after it while the emulator is busy.
    write(0);
    write(VxLptLine::Strobe);
    write(VxLptLine::Strobe | VxLptLine::Data);
    // The wait entry covers kHandshakeReads + 1 status reads, the first read plus the retries
    // Handshake makes, watching the serial bit; the count goes as three bytes, low first.
    constexpr uint32_t kReads = kHandshakeReads + 1;
    request.insert(request.end(), {static_cast<uint8_t>(L::kWaitFlag | kStatusOffset), VxLptLine::StatusSerial,
                                   static_cast<uint8_t>(kReads), static_cast<uint8_t>(kReads >> 8),
                                   static_cast<uint8_t>(kReads >> 16)});
    write(VxLptLine::Strobe);
    write(0);
    // Each result bit is a status-read entry followed by a 0 cell, as in ReadCells.
    for (int i = 0; i < read.width; ++i) {
        request.push_back(L::kReadFlag | kStatusOffset);
        cell(false);
    }
}

std::vector<std::optional<uint16_t>> VxLptWire::RdDebugMany(const std::vector<DebugRead>& reads)
{
    // Without batching, or once the driver has turned frame batches down, the reads go one at a
    // time through RdDebug.
    if (!Batching() || framesUnsupported_) return VxFrameWire::RdDebugMany(reads);
    // Accesses still queued go out first, so the frames follow them.
    Flush();
    HwLptAccess& lpt = *ctx_.lpt;
    const uint16_t base = ctx_.PortBase();
    std::vector<std::optional<uint16_t>> values;
    std::size_t next = 0;
    std::vector<uint8_t> request, frame, reply;
    while (next < reads.size()) {
        // Each request starts with the port base, low byte first, then as many whole frames as fit
        // under kMaxFrameRequest.
        request.assign({static_cast<uint8_t>(base), static_cast<uint8_t>(base >> 8)});
        const std::size_t first = next;
        for (; next < reads.size(); ++next) {
            frame.clear();
            AppendDebugFrame(frame, reads[next]);
            if (request.size() + frame.size() > PortBatchLayout::kMaxFrameRequest) break;
            request.insert(request.end(), frame.begin(), frame.end());
        }
        switch (lpt.FrameBatch(request, reply)) {
        case FrameBatchResult::Unsupported: {
            // Nothing was sent: the rest goes frame by frame.
            framesUnsupported_ = true;
            // Values already gathered stay; the fallback continues from the first read of this
            // request, and framesUnsupported_ stays set for later calls.
            const std::vector<DebugRead> rest(reads.begin() + static_cast<std::ptrdiff_t>(first), reads.end());
            for (const std::optional<uint16_t>& value : VxFrameWire::RdDebugMany(rest)) values.push_back(value);
            return values;
        }
        case FrameBatchResult::Refused:
            // A refused request ends the reads with one nullopt and marks the link down.
            linkOk_ = false;
            values.push_back(std::nullopt);
            return values;
        case FrameBatchResult::Done: break;
        }
        std::size_t pos = 0;
        for (std::size_t i = first; i < next; ++i) {
            // The reply holds, for each read, one byte from the handshake wait, whose serial bit
            // tells whether the emulator got ready, then width cell bytes. Reads of widths 8 and
            // 16 take 1 + 8 + 1 + 16 = 26 bytes.
            const bool ready = pos < reply.size() && (reply[pos] & VxLptLine::StatusSerial) != 0;
            ++pos;
            if (!ready || pos + static_cast<std::size_t>(reads[i].width) > reply.size()) {
                // The emulator never got ready: the request ended at the handshake, which is closed as
                // RdDebug closes it.
                Queue(VxLptLine::Strobe);
                Queue(0);
                Flush();
                linkOk_ = false;
                values.push_back(std::nullopt);
                return values;
            }
            uint32_t value = 0;
            for (int bit = 0; bit < reads[i].width; ++bit, ++pos) {
                if (reply[pos] & VxLptLine::StatusSerial) value |= 1u << bit;
            }
            values.push_back(static_cast<uint16_t>(value));
        }
    }
    return values;
}

}  // namespace zepa
