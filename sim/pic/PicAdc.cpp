// The 10-bit A/D converter of the 16F87x(A), 12F675 and 16F676. Setting GO/DONE with ADON set
// samples the selected channel's voltage against VDD/VSS or the reference pins; the end of the
// conversion (12 TAD on the 16F87x, 11 TAD on the others, TAD from ADCS) is a scheduled event
// that writes ADRESH:ADRESL, justified by ADFM, clears GO/DONE and sets ADIF.

#include "sim/pic/PicCore.h"

#include <algorithm>
#include <cmath>

namespace zepa::sim {
namespace {

constexpr uint16_t kAdresh = 0x1E, kAdcon0 = 0x1F, kAdresl = 0x9E, kAdcon1 = 0x9F, kPir1 = 0x0C;
constexpr uint16_t kAnsel675 = 0x9F;
constexpr uint8_t kAdif = 0x40, kAdon = 0x01;
// The RC clock's typical TAD.
constexpr double kRcTadSeconds = 4e-6;

// ADCON1 PCFG<3:0> rows whose AN3 is VREF+, and whose AN2 is VREF- (16F87x).
constexpr uint16_t kVrefPlusRows = 0xBD2A;   // 0001 0011 0101 1000 1010 1011 1100 1101 1111
constexpr uint16_t kVrefMinusRows = 0xB900;  // 1000 1011 1100 1101 1111

}  // namespace

int PicCore::AnalogChannelCount() const {
    if (model_.adc == AdcKind::None) return 0;
    int n = 0;
    while (n < 8 && model_.analogChannels[static_cast<size_t>(n)].port >= 0) ++n;
    return n;
}

void PicCore::SetAnalogInput(int channel, double volts) {
    if (channel >= 0 && channel < 8) analogVolts_[static_cast<size_t>(channel)] = volts;
}

double PicCore::AnalogInput(int channel) const {
    return channel >= 0 && channel < 8 ? analogVolts_[static_cast<size_t>(channel)] : 0.0;
}

bool PicCore::AdcOnRcClock() const {
    switch (model_.adc) {
    case AdcKind::F877:
    case AdcKind::F877A: return (file_[kAdcon0] >> 6) == 3;
    case AdcKind::F675: return ((file_[kAnsel675] >> 4) & 3) == 3;
    case AdcKind::F676: return ((file_[kAdcon1] >> 4) & 3) == 3;
    case AdcKind::None: break;
    }
    return false;
}

uint64_t PicCore::AdcConversionCycles() const {
    unsigned select = 0;  // ADCS2:ADCS0
    unsigned tads = 11;
    switch (model_.adc) {
    case AdcKind::F877: select = file_[kAdcon0] >> 6; tads = 12; break;
    case AdcKind::F877A: select = (file_[kAdcon0] >> 6) | ((file_[kAdcon1] & 0x40) ? 4 : 0); tads = 12; break;
    case AdcKind::F675: select = (file_[kAnsel675] >> 4) & 7; break;
    case AdcKind::F676: select = (file_[kAdcon1] >> 4) & 7; break;
    case AdcKind::None: return 0;
    }
    if ((select & 3) == 3) {
        const double cycles = tads * kRcTadSeconds * clockHz_ / 4.0;
        return std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(cycles)));
    }
    static constexpr unsigned kTosc[8] = {2, 8, 32, 0, 4, 16, 64, 0};
    return std::max<uint64_t>(1, tads * kTosc[select] / 4u);
}

void PicCore::WriteAdcon0(const SfrSpec& s, uint8_t value) {
    const uint8_t goBit = (model_.adc == AdcKind::F877 || model_.adc == AdcKind::F877A) ? 0x04 : 0x02;
    const bool wasGoing = adcEnd_ != kNever;
    StoreMasked(s.address, value);
    const uint8_t adcon0 = file_[kAdcon0];
    if (!(adcon0 & kAdon) || !(adcon0 & goBit)) {
        // Clearing GO/DONE (or ADON) aborts a conversion: ADRES keeps its old value.
        adcEnd_ = kNever;
        file_[kAdcon0] = static_cast<uint8_t>(adcon0 & ~goBit);
    } else if (!wasGoing) {
        int channel = 0;
        double vrefPlus = supplyVolts_, vrefMinus = 0.0;
        if (model_.adc == AdcKind::F877 || model_.adc == AdcKind::F877A) {
            channel = (adcon0 >> 3) & 7;
            const unsigned pcfg = file_[kAdcon1] & 0x0F;
            if ((kVrefPlusRows >> pcfg) & 1) vrefPlus = analogVolts_[3];
            if ((kVrefMinusRows >> pcfg) & 1) vrefMinus = analogVolts_[2];
        } else {
            channel = (adcon0 >> 2) & (model_.adc == AdcKind::F675 ? 3 : 7);
            if (adcon0 & 0x40) vrefPlus = analogVolts_[1];  // VCFG: VREF on AN1
        }
        const double span = vrefPlus - vrefMinus;
        const double v = analogVolts_[static_cast<size_t>(channel)] - vrefMinus;
        const double code = span > 0 ? std::floor(v / span * 1024.0) : 0.0;
        adcSample_ = static_cast<uint16_t>(std::clamp(code, 0.0, 1023.0));
        adcEnd_ = cycles_ + 1 + AdcConversionCycles();
    }
    SchedulePeripherals();
}

void PicCore::AdcDone() {
    adcEnd_ = kNever;
    const bool rightJustified =
        (model_.adc == AdcKind::F877 || model_.adc == AdcKind::F877A) ? (file_[kAdcon1] & 0x80) : (file_[kAdcon0] & 0x80);
    if (rightJustified) {
        file_[kAdresh] = static_cast<uint8_t>(adcSample_ >> 8);
        file_[kAdresl] = static_cast<uint8_t>(adcSample_);
    } else {
        file_[kAdresh] = static_cast<uint8_t>(adcSample_ >> 2);
        file_[kAdresl] = static_cast<uint8_t>((adcSample_ & 3) << 6);
    }
    const uint8_t goBit = (model_.adc == AdcKind::F877 || model_.adc == AdcKind::F877A) ? 0x04 : 0x02;
    file_[kAdcon0] = static_cast<uint8_t>(file_[kAdcon0] & ~goBit);
    file_[kPir1] |= kAdif;
    RequestInterruptCheck();
}

}  // namespace zepa::sim
