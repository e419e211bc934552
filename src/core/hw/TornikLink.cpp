/*
 * Sends and receives bytes over the parallel-port link one bit at a time, most significant first,
 * clocked by data-register writes, with each reply bit read back from the status register.
 * Exchange waits for the busy line to clear, then shifts a byte either as a batch in driver mode
 * or as single port calls otherwise. Read sends a command and returns the reply to a following
 * Collect; Write sends a command and its argument. A failed exchange stores an error code and text
 * that stay until ClearError.
 */
#include "core/hw/TornikLink.h"

#include "core/hw/TornikCodes.h"
#include "core/hw/XicdTkTexts.h"

namespace zepa {

namespace {

constexpr int kBits = 8;
constexpr uint8_t kDataOffset = 0;

// The reply line is inverted: status bit 0x20 set means a 0 was returned.
uint8_t ReceivedBit(uint8_t status) { return (status & TkPort::ReplyInverted) ? 0 : 1; }

}  // namespace

uint16_t TornikLink::StatusPort() const { return static_cast<uint16_t>(ctx_.PortBase() + TkPort::StatusOffset); }

uint8_t TornikLink::DataRegister() { return ctx_.lpt->PortRead(ctx_.PortBase()); }

void TornikLink::ClearError()
{
    errorCode_ = 0;
    errorText_.clear();
}

// lastBusyReads_ keeps the number of status reads made before the line went idle, and equals
// kBusyReads when it never did.
bool TornikLink::WaitReady()
{
    for (lastBusyReads_ = 0; lastBusyReads_ < kBusyReads; ++lastBusyReads_)
        if ((ctx_.lpt->PortRead(StatusPort()) & TkPort::Busy) == 0) return true;
    return false;
}

// Each bit is idle, clock low, idle; the data line carries the bit inverted, so a 1 is written as
// 0x06, 0x04, 0x06. The reply bit is read after each clock and shifted in from the right.
uint8_t TornikLink::ShiftByte(uint8_t out)
{
    HwLptAccess& lpt = *ctx_.lpt;
    const uint16_t base = ctx_.PortBase();
    uint8_t in = 0;
    for (int bit = kBits - 1; bit >= 0; --bit) {
        const bool one = ((out >> bit) & 1) != 0;
        const uint8_t high = one ? TkPort::OneHigh : TkPort::ZeroHigh;
        lpt.PortWrite(base, high);
        lpt.PortWrite(base, one ? TkPort::OneLow : TkPort::ZeroLow);
        lpt.PortWrite(base, high);
        in = static_cast<uint8_t>((in << 1) | ReceivedBit(lpt.PortRead(StatusPort())));
    }
    // These status reads are made only to pause after the byte; their values are dropped.
    for (int i = 0; i < kDelayReads; ++i) lpt.PortRead(StatusPort());
    return in;
}

std::optional<uint8_t> TornikLink::ShiftByteBatched(uint8_t out)
{
    // 24 writes and 11 reads: 59 request bytes, well inside one batch.
    HwLptAccess& lpt = *ctx_.lpt;
    lpt.BatchBegin(ctx_.PortBase());
    for (int bit = kBits - 1; bit >= 0; --bit) {
        const bool one = ((out >> bit) & 1) != 0;
        const uint8_t high = one ? TkPort::OneHigh : TkPort::ZeroHigh;
        lpt.BatchAddWrite(kDataOffset, high);
        lpt.BatchAddWrite(kDataOffset, one ? TkPort::OneLow : TkPort::ZeroLow);
        lpt.BatchAddWrite(kDataOffset, high);
        lpt.BatchAddRead(TkPort::StatusOffset);
    }
    for (int i = 0; i < kDelayReads; ++i) lpt.BatchAddRead(TkPort::StatusOffset);
    // Results come back in the order the reads were queued, so the first eight are the reply bits;
    // a failed flush or a missing result returns nothing, which Exchange reports as a transmission
    // error.
    if (!lpt.BatchFlush()) return std::nullopt;
    uint8_t in = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const int status = lpt.BatchNextResult();
        if (status < 0) return std::nullopt;
        in = static_cast<uint8_t>((in << 1) | ReceivedBit(static_cast<uint8_t>(status)));
    }
    // The delay reads' replies are not needed.
    for (int i = 0; i < kDelayReads; ++i) lpt.BatchNextResult();
    return in;
}

std::optional<uint8_t> TornikLink::Exchange(uint8_t out)
{
    std::optional<uint8_t> in;
    if (WaitReady()) in = ctx_.lpt->DriverMode() ? ShiftByteBatched(out) : ShiftByte(out);
    // Also set when the busy line never cleared. A later successful exchange does not clear the
    // error.
    if (!in) {
        errorCode_ = kTransmissionErrorCode;
        errorText_ = xicdtexts::kTransmissionFailed;
    }
    return in;
}

// Writing 0x03 clears LinkEnable and holds the programmer's link in reset for kLinkHoldMs; 0x07
// releases it, and the link is then given kLinkBootMs to start.
void TornikLink::LinkReset()
{
    ctx_.lpt->PortWrite(ctx_.PortBase(), TkPort::LinkHeld);
    ctx_.clock.Sleep(kLinkHoldMs);
    ctx_.lpt->PortWrite(ctx_.PortBase(), TkPort::LinkReleased);
    ctx_.clock.Sleep(kLinkBootMs);
}

// The reply to the command byte itself is dropped; the data is the reply to the Collect exchange
// that follows.
std::optional<uint8_t> TornikLink::Read(uint8_t command)
{
    if (!Exchange(command)) return std::nullopt;
    return Exchange(TkCommand::Collect);
}

bool TornikLink::Write(uint8_t command, uint8_t argument)
{
    // The function register copy is updated before sending, so it changes even when the exchange
    // fails.
    if (command == TkCommand::Function) function_ = argument;
    // The argument is not sent when the command byte's exchange fails.
    return Exchange(command) && Exchange(argument);
}

// The argument holds the line number in the high nibble and the level in bit 0, for example 0x61
// switches Vpp on.
bool TornikLink::Line(uint8_t argument) { return Write(TkCommand::Line, argument); }

std::optional<uint8_t> TornikLink::Status() { return Read(TkCommand::ReadStatus); }

}  // namespace zepa
