/*
 * Turns data-line levels from the PC into link events. A rising clock shifts in a bit cell, and a
 * falling strobe closes a latch frame. A data rise while the strobe is high starts a handshake,
 * whose reply is applied only when the strobe falls. Each close loads the reply into output_,
 * which ClockIn shifts out one bit per cell while StatusLine reports its bit 0.
 */
#include "sim/vx/VxSerialLink.h"

namespace zepa::sim {

void VxSerialLink::Reset(uint8_t data)
{
    lines_ = data;
    shift_ = 0;
    frameBits_ = 0;
    output_ = 0;
    pendingRead_ = 0;
    handshake_ = false;
    handshakeOk_ = false;
    busyReads_ = 0;
    handshakeReply_ = {};
}

void VxSerialLink::DataWritten(uint8_t data)
{
    const uint8_t old = lines_;
    lines_ = data;
    const uint8_t rose = uint8_t(~old & data);
    const uint8_t fell = uint8_t(old & ~data);

    if (rose & kClock) ClockIn(data & kData);

    if (data & kStrobe) {
        if (rose & kStrobe) {
            // A fresh strobe rise clears any stale handshake so that the next data rise can open
            // one.
            handshake_ = false;
        } else if ((rose & kData) && !handshake_) {
            HandshakeRequest();
        }
    } else if (fell & kStrobe) {
        if (handshake_) {
            handshake_ = false;
            Close(handshakeReply_);
        } else {
            Latch();
        }
    }
}

void VxSerialLink::ClockIn(bool bit)
{
    // Both registers shift on every clock. Frames are decoded from their tail, so read cells in the
    // input register do no harm; they are only kept out of the frame length.
    output_ >>= 1;
    shift_ = (shift_ >> 1) | (uint64_t(bit) << 63);
    // A 0 bit while result bits are pending is a read cell and is kept out of frameBits_, but any
    // 1 bit ends the pending read for good.
    if (pendingRead_ > 0 && !bit) {
        --pendingRead_;
        return;
    }
    pendingRead_ = 0;
    ++frameBits_;
}

void VxSerialLink::Close(const VxReply& reply)
{
    frameBits_ = 0;
    output_ = reply.ok ? reply.value : 0;
    pendingRead_ = reply.ok ? reply.width : 0;
}

void VxSerialLink::Latch()
{
    const VxFrame frame = DecodeLatchFrame(shift_, handler_.Widths());
    VxReply reply = handler_.Execute(frame);
    if (!reply.ok) ++rejected_;
    Close(reply);
}

void VxSerialLink::HandshakeRequest()
{
    handshake_ = true;
    const VxFrame frame = DecodeHandshakeFrame(shift_, frameBits_);
    handshakeReply_ = handler_.Execute(frame);
    handshakeOk_ = handshakeReply_.ok;
    if (!handshakeOk_) ++rejected_;
    busyReads_ = handshakeDelay_;
}

bool VxSerialLink::StatusLine()
{
    if (handshake_ && (lines_ & kData)) {
        if (!handshakeOk_) return false;
        if (busyReads_ > 0) {
            --busyReads_;
            return false;
        }
        return true;
    }
    return output_ & 1;
}

}  // namespace zepa::sim
