// Timer 1: a 16-bit counter of instruction cycles, of edges on its T1CKI pin, or of its own
// 32.768 kHz oscillator, behind a 1/2/4/8 prescaler; its overflow sets TMR1IF. Like timer 0 it is
// counted lazily from the cycle counter, and the overflow is a scheduled event: a running timer
// costs nothing per instruction. Not synchronised to the instruction clock, the external clock
// keeps counting in sleep, where the overflow wakes the core.

#include "sim/pic/PicCore.h"

#include <algorithm>

namespace zepa::sim {
namespace {

constexpr uint16_t kTmr1L = 0x0E, kTmr1H = 0x0F, kT1con = 0x10, kPir1 = 0x0C;
constexpr uint8_t kTmr1On = 0x01, kTmr1Cs = 0x02, kT1Async = 0x04, kT1OscEn = 0x08, kTmr1Ge = 0x40;
constexpr uint8_t kTmr1If = 0x01;
// Oscillator ticks per instruction cycle: 32768 Hz against clock / 4.
constexpr uint64_t kOscillatorHz4 = 32768 * 4;

struct Counted {
    uint16_t value;
    uint8_t prescaler;
    bool overflow;
};

Counted Count(uint16_t value, uint8_t prescaler, uint8_t t1con, uint64_t ticks) {
    const int shift = (t1con >> 4) & 3;
    const uint64_t total = prescaler + ticks;
    const uint64_t incs = (total >> shift) - (prescaler >> shift);
    const uint64_t v = value + incs;
    return {static_cast<uint16_t>(v), static_cast<uint8_t>(total & 7), v > 0xFFFF};
}

}  // namespace

PicCore::T1Source PicCore::Timer1Source() const {
    const uint8_t t1con = file_[kT1con];
    if (!model_.timer1 || !(t1con & kTmr1On)) return T1Source::Off;
    if (model_.t1gatePin.port >= 0 && (t1con & kTmr1Ge) && !t1GateOpen_) return T1Source::Off;
    if (!(t1con & kTmr1Cs)) return sleeping_ ? T1Source::Off : T1Source::Cycles;
    if (sleeping_ && !(t1con & kT1Async)) return T1Source::Off;
    return (t1con & kT1OscEn) ? T1Source::Oscillator : T1Source::Pin;
}

uint64_t PicCore::Timer1Ticks(T1Source source, uint64_t cycle) const {
    if (source == T1Source::Cycles) return cycle;
    if (source == T1Source::Oscillator) return cycle * kOscillatorHz4 / clockHz_;
    return 0;
}

uint16_t PicCore::CurrentTmr1() const {
    const uint16_t value = static_cast<uint16_t>((file_[kTmr1H] << 8) | file_[kTmr1L]);
    const T1Source source = Timer1Source();
    if (cycles_ <= t1From_ || source == T1Source::Off || source == T1Source::Pin) return value;
    const uint64_t ticks = Timer1Ticks(source, cycles_) - Timer1Ticks(source, t1From_);
    return Count(value, t1Prescaler_, file_[kT1con], ticks).value;
}

void PicCore::SyncTimer1() {
    if (!model_.timer1 || cycles_ <= t1From_) return;
    const T1Source source = Timer1Source();
    const uint64_t ticks = Timer1Ticks(source, cycles_) - Timer1Ticks(source, t1From_);
    t1From_ = cycles_;
    if (ticks) Timer1Count(ticks);
}

void PicCore::Timer1Count(uint64_t ticks) {
    const uint16_t value = static_cast<uint16_t>((file_[kTmr1H] << 8) | file_[kTmr1L]);
    const Counted c = Count(value, t1Prescaler_, file_[kT1con], ticks);
    t1Prescaler_ = c.prescaler;
    file_[kTmr1L] = static_cast<uint8_t>(c.value);
    file_[kTmr1H] = static_cast<uint8_t>(c.value >> 8);
    if (c.overflow) SetPeripheralFlag(kTmr1If);
}

void PicCore::ScheduleTimer1() {
    t1Event_ = kNever;
    const T1Source source = Timer1Source();
    // A flag already set has nothing new to tell; clearing it schedules again.
    if ((source != T1Source::Cycles && source != T1Source::Oscillator) || (file_[kPir1] & kTmr1If)) return;
    SyncTimer1();
    const uint64_t from = std::max(t1From_, cycles_);
    const uint64_t remaining = 0x10000u - ((file_[kTmr1H] << 8) | file_[kTmr1L]);
    const int shift = (file_[kT1con] >> 4) & 3;
    const uint64_t ticks = (((uint64_t{t1Prescaler_} >> shift) + remaining) << shift) - t1Prescaler_;
    if (source == T1Source::Cycles) {
        t1Event_ = from + ticks;
        return;
    }
    // The first cycle by which the oscillator has made that many more ticks.
    const uint64_t target = Timer1Ticks(source, from) + ticks;
    t1Event_ = std::max(from + 1, (target * clockHz_ + kOscillatorHz4 - 1) / kOscillatorHz4);
}

void PicCore::WriteTimer1(const SfrSpec& s, uint8_t value) {
    SyncTimer1();
    StoreMasked(s.address, value);
    // Writing either half clears the prescaler; the new value counts from the next cycle.
    if (s.kind != SfrKind::T1con) t1Prescaler_ = 0;
    t1From_ = cycles_;
    SchedulePeripherals();
}

void PicCore::Timer1PinsChanged(int port, uint8_t changed) {
    const PortState& st = ports_[static_cast<size_t>(port)];
    const PinRef& gate = model_.t1gatePin;
    if (gate.port == port && ((changed >> gate.bit) & 1)) {
        SyncTimer1();
        t1GateOpen_ = ((st.levels >> gate.bit) & 1) == 0;  // T1G low lets the timer count
        SchedulePeripherals();
    }
    const PinRef& clock = model_.t1ckiPin;
    if (clock.port == port && ((changed >> clock.bit) & 1) && ((st.levels >> clock.bit) & 1) &&
        Timer1Source() == T1Source::Pin) {
        SyncTimer1();
        Timer1Count(1);  // rising edge
    }
}

// ---- Shared by the peripheral blocks -----------------------------------------------------------

void PicCore::SyncPeripherals() {
    SyncTimer1();
    SyncTimer2();
}

void PicCore::SchedulePeripherals() {
    if (!model_.timer1 && !model_.timer2 && !model_.usart && model_.adc == AdcKind::None) return;
    ScheduleTimer1();
    ScheduleTimer2();
    ScheduleUsart();
    // The A/D on its RC clock goes on in sleep; on the oscillator it stops there.
    const uint64_t adc = sleeping_ && !AdcOnRcClock() ? kNever : adcEnd_;
    periphEvent_ = std::min({t1Event_, t2Event_, uartTxEnd_, uartRxEnd_, adc});
    limit_ = std::min(limit_, periphEvent_);
}

void PicCore::ServicePeripherals() {
    if (cycles_ >= t1Event_) {
        eventCycle_ = t1Event_;
        SyncTimer1();
    }
    if (cycles_ >= t2Event_) {
        eventCycle_ = t2Event_;
        SyncTimer2();
        SetPeripheralFlag(0x02);  // TMR2IF
    }
    if (cycles_ >= uartTxEnd_ || cycles_ >= uartRxEnd_) UsartEvents();
    if (cycles_ >= adcEnd_ && (!sleeping_ || AdcOnRcClock())) {
        eventCycle_ = adcEnd_;
        AdcDone();
    }
    eventCycle_ = kNever;
    SchedulePeripherals();
}

void PicCore::SetPeripheralFlag(uint8_t mask) {
    file_[kPir1] |= mask;
    RequestInterruptCheck();
}

}  // namespace zepa::sim
