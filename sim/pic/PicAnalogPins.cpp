// Which port pins the analog blocks claim. The data sheets disable the digital input buffer of a
// pin that the comparators or the A/D take as an analog input, so reading the port gives 0 there
// whatever the pin's voltage or output latch (the classic "forgot to switch the comparators off").

#include "sim/pic/PicCore.h"

namespace zepa::sim {
namespace {

// CMCON<2:0> -> analog pins of RA3..RA0 (16F62x, 16C62x).
constexpr uint8_t kComparator62x[8] = {0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x06, 0x07, 0x00};
// CMCON<2:0> -> analog pins of RA3..RA0 (16F87xA).
constexpr uint8_t kComparator87xA[8] = {0x0F, 0x09, 0x0F, 0x0F, 0x0B, 0x0B, 0x0F, 0x00};
// CMCON<2:0> -> CIN- (bit 1) and CIN+ (bit 0) analog (12F629/675, 16F630/676).
constexpr uint8_t kComparatorCin[8] = {0x03, 0x03, 0x03, 0x02, 0x02, 0x03, 0x03, 0x00};
// ADCON1 PCFG<3:0> -> analog channels AN7..AN0 (reference inputs count as analog).
constexpr uint8_t kPcfg4[16] = {0xFF, 0xFF, 0x1F, 0x1F, 0x0B, 0x0B, 0x00, 0x00,
                                0xFF, 0x3F, 0x3F, 0x3F, 0x1F, 0x0F, 0x01, 0x0D};
// ADCON1 PCFG<1:0> -> analog channels AN3..AN0 (16C71x).
constexpr uint8_t kPcfg2[4] = {0x0F, 0x0F, 0x03, 0x00};

}  // namespace

uint8_t PicCore::AnalogChannelsOn() const {
    uint8_t channels = 0;
    if (model_.adcon1Address) {
        const uint8_t adcon1 = file_[map_[model_.adcon1Address]];
        if (model_.adcPins == AdcPins::Pcfg4) channels |= kPcfg4[adcon1 & 0x0F];
        if (model_.adcPins == AdcPins::Pcfg2) channels |= kPcfg2[adcon1 & 0x03];
    }
    if (model_.anselAddress) channels |= file_[map_[model_.anselAddress]];
    return channels;
}

uint8_t PicCore::AnalogPins(int port) const {
    uint8_t pins = 0;
    const uint8_t channels = AnalogChannelsOn();
    for (size_t i = 0; i < model_.analogChannels.size(); ++i) {
        const PinRef& ref = model_.analogChannels[i];
        if (ref.port == port && ((channels >> i) & 1)) pins |= static_cast<uint8_t>(1u << ref.bit);
    }
    if (model_.cmconAddress && model_.comparatorPort == port) {
        const uint8_t mode = file_[map_[model_.cmconAddress]] & 0x07;
        switch (model_.comparatorPins) {
        case ComparatorPins::Ra0To3: pins |= kComparator62x[mode]; break;
        case ComparatorPins::Ra0To3A: pins |= kComparator87xA[mode]; break;
        case ComparatorPins::CinPair: pins |= kComparatorCin[mode]; break;
        case ComparatorPins::None: break;
        }
    }
    return pins;
}

}  // namespace zepa::sim
