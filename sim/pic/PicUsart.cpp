// The USART of the 16F62x and 16F87x: asynchronous transmit and receive and synchronous master
// transmit. A byte written to TXREG moves to the shift register when that is empty; the end of
// its frame (start bit, 8 or 9 data bits, stop bit at the SPBRG/BRGH bit time) is a scheduled
// event, where the byte reaches the outside. Bytes from the outside wait in a queue and are
// shifted in at the programmed bit time while the receiver is on; the two-byte receive FIFO sets
// OERR when a third byte completes, FERR when a byte's stop bit was 0.

#include "sim/pic/PicCore.h"

#include <algorithm>

namespace zepa::sim {
namespace {

constexpr uint16_t kRcsta = 0x18, kTxreg = 0x19, kRcreg = 0x1A, kTxsta = 0x98, kSpbrg = 0x99, kPir1 = 0x0C;
constexpr uint8_t kTxif = 0x10, kRcif = 0x20;
constexpr uint8_t kTx9 = 0x40, kTxen = 0x20, kSync = 0x10, kBrgh = 0x04, kTrmt = 0x02;
constexpr uint8_t kSpen = 0x80, kRx9 = 0x40, kCren = 0x10, kFerr = 0x04, kOerr = 0x02;

}  // namespace

uint64_t PicCore::UartBitCycles() const {
    const uint64_t divisor = file_[kSpbrg] + 1u;
    const uint8_t txsta = file_[kTxsta];
    if (txsta & kSync) return divisor;                 // Fosc / (4 (X + 1))
    return divisor * ((txsta & kBrgh) ? 4u : 16u);     // Fosc / (16 or 64 (X + 1))
}

uint64_t PicCore::UartFrameCycles(bool transmit) const {
    const uint8_t txsta = file_[kTxsta];
    const bool nine = transmit ? (txsta & kTx9) != 0 : (file_[kRcsta] & kRx9) != 0;
    const uint64_t bits = (txsta & kSync) ? (nine ? 9u : 8u) : (nine ? 11u : 10u);
    return bits * UartBitCycles();
}

void PicCore::SetUartSink(UartSink sink) { uartSink_ = std::move(sink); }

void PicCore::UartReceive(uint8_t byte, bool stopBit) {
    if (!model_.usart) return;
    uartInput_.push_back({byte, stopBit});
    SchedulePeripherals();
}

// Loads the shift register from TXREG when it is empty and TXREG holds a byte.
void PicCore::UartLoadShiftRegister() {
    const uint8_t txsta = file_[kTxsta];
    if (!uartTxFull_ || uartShifting_ || !(txsta & kTxen) || !(file_[kRcsta] & kSpen)) return;
    uartTxFull_ = false;
    uartShifting_ = true;
    uartShiftByte_ = file_[kTxreg];
    file_[kTxsta] = static_cast<uint8_t>(txsta & ~kTrmt);
    // The transfer takes the cycle after the write, and the frame starts with it; a byte waiting in
    // TXREG follows the previous frame's stop bit without a gap.
    uartTxEnd_ = (eventCycle_ != kNever ? eventCycle_ : cycles_ + 1) + UartFrameCycles(true);
    file_[kPir1] |= kTxif;
    RequestInterruptCheck();
}

void PicCore::WriteUsart(const SfrSpec& s, uint8_t value) {
    switch (s.kind) {
    case SfrKind::Txreg:
        file_[kTxreg] = value;
        uartTxFull_ = true;
        file_[kPir1] &= static_cast<uint8_t>(~kTxif);
        UartLoadShiftRegister();
        break;
    case SfrKind::Txsta: {
        const uint8_t old = file_[kTxsta];
        StoreMasked(s.address, value);
        file_[kTxsta] = static_cast<uint8_t>((file_[kTxsta] & ~kTrmt) | (old & kTrmt));
        if ((old & kTxen) && !(value & kTxen)) {
            // Clearing TXEN aborts the frame and resets the transmitter.
            uartShifting_ = false;
            uartTxFull_ = false;
            uartTxEnd_ = kNever;
            file_[kTxsta] |= kTrmt;
        }
        if ((value & kTxen) && !uartTxFull_) {
            file_[kPir1] |= kTxif;
            RequestInterruptCheck();
        }
        UartLoadShiftRegister();
        break;
    }
    case SfrKind::Rcsta: {
        const uint8_t old = file_[kRcsta];
        StoreMasked(s.address, value);
        // FERR and OERR are the receiver's; clearing CREN clears OERR.
        uint8_t rcsta = static_cast<uint8_t>((file_[kRcsta] & ~(kFerr | kOerr)) | (old & (kFerr | kOerr)));
        if (!(rcsta & kCren)) rcsta = static_cast<uint8_t>(rcsta & ~kOerr);
        file_[kRcsta] = rcsta;
        if (!(rcsta & kSpen)) {
            uartShifting_ = false;
            uartTxEnd_ = kNever;
            file_[kTxsta] |= kTrmt;
        }
        if ((rcsta & kSpen) && (rcsta & kCren) && !((old & kSpen) && (old & kCren)))
            uartRxFrom_ = cycles_;  // the receiver starts looking for a start bit now
        UartLoadShiftRegister();
        break;
    }
    default: break;
    }
    SchedulePeripherals();
}

uint8_t PicCore::ReadRcreg() {
    if (uartFifo_.empty()) return file_[kRcreg];
    const UartByte top = uartFifo_.front();
    uartFifo_.erase(uartFifo_.begin());
    file_[kRcreg] = top.byte;
    // FERR and RCIF describe the byte now at the top of the FIFO.
    const bool nextFerr = !uartFifo_.empty() && !uartFifo_.front().stopBit;
    file_[kRcsta] = static_cast<uint8_t>((file_[kRcsta] & ~kFerr) | (nextFerr ? kFerr : 0));
    if (uartFifo_.empty()) file_[kPir1] &= static_cast<uint8_t>(~kRcif);
    SchedulePeripherals();
    return top.byte;
}

uint8_t PicCore::PeekRcreg() const { return uartFifo_.empty() ? file_[kRcreg] : uartFifo_.front().byte; }

void PicCore::ScheduleUsart() {
    if (!model_.usart) return;
    const uint8_t rcsta = file_[kRcsta];
    const bool receiving = (rcsta & kSpen) && (rcsta & kCren) && !(rcsta & kOerr) && !(file_[kTxsta] & kSync);
    if (!receiving || uartInput_.empty() || sleeping_)
        uartRxEnd_ = kNever;
    else if (uartRxEnd_ == kNever)  // a frame under way keeps its end
        uartRxEnd_ = std::max(uartRxFrom_, cycles_) + UartFrameCycles(false);
    if (!uartShifting_) uartTxEnd_ = kNever;
}

void PicCore::UsartEvents() {
    if (cycles_ >= uartTxEnd_) {
        eventCycle_ = uartTxEnd_;
        uartTxEnd_ = kNever;
        uartShifting_ = false;
        file_[kTxsta] |= kTrmt;
        if (uartSink_) uartSink_(uartShiftByte_);
        UartLoadShiftRegister();
    }
    if (cycles_ >= uartRxEnd_) {
        eventCycle_ = uartRxEnd_;
        uartRxFrom_ = uartRxEnd_;
        uartRxEnd_ = kNever;
        const UartByte in = uartInput_.front();
        uartInput_.erase(uartInput_.begin());
        if (uartFifo_.size() >= 2) {
            file_[kRcsta] |= kOerr;  // the byte is lost, and the receiver stops until CREN is cleared
        } else {
            uartFifo_.push_back(in);
            if (uartFifo_.size() == 1) {
                file_[kRcreg] = in.byte;
                file_[kRcsta] = static_cast<uint8_t>((file_[kRcsta] & ~kFerr) | (in.stopBit ? 0 : kFerr));
            }
            file_[kPir1] |= kRcif;
            RequestInterruptCheck();
        }
    }
    ScheduleUsart();
}

}  // namespace zepa::sim
