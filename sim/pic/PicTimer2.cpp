// Timer 2: an 8-bit counter of instruction cycles behind a 1/4/16 prescaler. When it has counted
// up to PR2 the next increment resets it to 0 and clocks a 1..16 postscaler, whose output sets
// TMR2IF one cycle after the reset (as gpsim has it; the data sheets give no finer timing). Writes
// to TMR2 or T2CON clear both scalers. It stops in sleep.

#include "sim/pic/PicCore.h"

#include <algorithm>

namespace zepa::sim {
namespace {

constexpr uint16_t kTmr2 = 0x11, kT2con = 0x12, kPr2 = 0x92, kPir1 = 0x0C;
constexpr uint8_t kTmr2On = 0x04, kTmr2If = 0x02;

int PrescaleShift(uint8_t t2con) { return (t2con & 0x02) ? 4 : (t2con & 0x01) ? 2 : 0; }
unsigned Postscale(uint8_t t2con) { return ((t2con >> 3) & 0x0F) + 1u; }

// Increments until the match with PR2 resets the timer.
uint64_t ToReset(unsigned tmr2, unsigned pr2) { return tmr2 <= pr2 ? pr2 - tmr2 + 1 : 256 - tmr2 + pr2 + 1; }

struct Counted {
    uint8_t value;
    uint8_t prescaler;
    uint8_t postscaler;
};

Counted Count(uint8_t value, uint8_t prescaler, uint8_t postscaler, uint8_t t2con, uint8_t pr2, uint64_t ticks) {
    const int shift = PrescaleShift(t2con);
    const uint64_t total = prescaler + ticks;
    uint64_t incs = (total >> shift) - (prescaler >> shift);
    Counted c{value, static_cast<uint8_t>(total & 0x0F), postscaler};
    const uint64_t first = ToReset(value, pr2);
    if (incs < first) {
        c.value = static_cast<uint8_t>(value + incs);
        return c;
    }
    incs -= first;
    const uint64_t resets = 1 + incs / (pr2 + 1u);
    c.value = static_cast<uint8_t>(incs % (pr2 + 1u));
    const uint64_t post = postscaler + resets;
    c.postscaler = static_cast<uint8_t>(post % Postscale(t2con));
    return c;
}

}  // namespace

uint8_t PicCore::CurrentTmr2() const {
    if (!model_.timer2 || !(file_[kT2con] & kTmr2On) || sleeping_ || cycles_ <= t2From_) return file_[kTmr2];
    return Count(file_[kTmr2], t2Prescaler_, t2Postscaler_, file_[kT2con], file_[kPr2], cycles_ - t2From_).value;
}

void PicCore::SyncTimer2() {
    if (!model_.timer2 || cycles_ <= t2From_) return;
    const uint64_t ticks = (file_[kT2con] & kTmr2On) && !sleeping_ ? cycles_ - t2From_ : 0;
    t2From_ = cycles_;
    if (!ticks) return;
    const Counted c = Count(file_[kTmr2], t2Prescaler_, t2Postscaler_, file_[kT2con], file_[kPr2], ticks);
    file_[kTmr2] = c.value;
    t2Prescaler_ = c.prescaler;
    t2Postscaler_ = c.postscaler;
    // The flag is the scheduled event's to set: every cycle from its event on runs after it.
}

void PicCore::ScheduleTimer2() {
    // The match that sets the flag in the next cycle has happened: the flag still comes.
    if (t2Event_ != kNever && t2Event_ == cycles_ + 1 && (file_[kT2con] & kTmr2On)) return;
    t2Event_ = kNever;
    if (!model_.timer2 || !(file_[kT2con] & kTmr2On) || sleeping_ || (file_[kPir1] & kTmr2If)) return;
    SyncTimer2();
    const uint8_t t2con = file_[kT2con];
    const int shift = PrescaleShift(t2con);
    const uint64_t incs =
        ToReset(file_[kTmr2], file_[kPr2]) + (Postscale(t2con) - 1u - t2Postscaler_) * (file_[kPr2] + 1u);
    const uint64_t ticks = (((uint64_t{t2Prescaler_} >> shift) + incs) << shift) - t2Prescaler_;
    t2Event_ = std::max(t2From_, cycles_) + ticks + 1;
}

void PicCore::WriteTimer2(const SfrSpec& s, uint8_t value) {
    SyncTimer2();
    StoreMasked(s.address, value);
    if (s.kind != SfrKind::Pr2) {
        t2Prescaler_ = 0;
        t2Postscaler_ = 0;
        t2From_ = cycles_;
    }
    SchedulePeripherals();
}

}  // namespace zepa::sim
