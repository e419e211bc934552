#include "sim/vx/VxConfigWord.h"

#include "sim/vx/VxRegisters.h"

namespace zepa::sim {

namespace {

// Oscillator modes of the 14-bit chips with three FOSC bits (FOSC2:0).
constexpr uint8_t Xt = 1, Ec = 3, IntIo = 4, IntClkOut = 5, RcIo = 6, RcClkOut = 7;

// Two-bit FOSC of the older chips (the 12-bit ones call 10 their internal RC).
constexpr uint8_t Xt2 = 1, Hs2 = 2, Rc2 = 3, IntRc2 = 2;

uint8_t FoscRa6Ra7(uint8_t nibble)
{
    // Clock-source list of the 16F627/628, stored in bits 8, 7, 1, 0.
    switch (nibble & 0x0F) {
    case 0x9: return IntClkOut;
    case 0xD: return IntIo;
    case 0x2: return Xt;
    case 0x6: return Ec;
    case 0x3: return RcClkOut;
    case 0x7: return RcIo;
    default: return Xt;
    }
}

uint8_t FoscGp4Gp5(uint8_t nibble)
{
    static constexpr uint8_t kModes[] = {Xt, IntClkOut, IntIo, Ec, RcClkOut, RcIo};
    return (nibble & 7) < 6 ? kModes[nibble & 7] : Xt;
}

uint8_t Fosc12Bit(uint8_t nibble)
{
    // Stored in bits 7, 1, 0: 000 internal, 100 XT/LP, 101 RC, 110 external input, 111 external RC.
    switch (nibble & 0x07) {
    case 0x4: return Xt2;
    case 0x5: return Rc2;
    case 0x6: return Xt2;
    case 0x7: return Rc2;
    default: return IntRc2;
    }
}

uint8_t FoscClassic(uint8_t nibble)
{
    // Synthesizer XT/HS/LP, synthesizer RC, external input, external RC.
    static constexpr uint8_t kModes[] = {Xt2, Rc2, Hs2, Rc2};
    return kModes[nibble & 3];
}

void SetBit(uint16_t& word, int bit, bool on)
{
    word = on ? uint16_t(word | (1u << bit)) : uint16_t(word & ~(1u << bit));
}

}  // namespace

uint8_t OscillatorNibble(const ProcessorDescriptor& d, uint16_t s)
{
    if (d.oscGp4Gp5 || d.oscRa4Ra5) return uint8_t((s >> 12) & 7);
    return uint8_t(((s >> 5) & 0x8) | ((s >> 5) & 0x4) | (s & 0x3));
}

uint16_t BuildConfigWord(const ProcessorDescriptor& d, uint16_t wdteMask, uint16_t s, uint8_t nibble)
{
    using P = uint16_t;
    const bool pwrt = s & VxProcessorSetup::PowerUpTimer;
    const bool bor = s & VxProcessorSetup::BrownOut;
    const bool mclre = s & VxProcessorSetup::McLrNotIo;
    uint16_t word = d.Is12Bit() ? P(0x0FFF) : P(0x3FFF);

    if (d.coreFamily == 5) {
        // 12F629/675, 16F630/676: FOSC2:0, WDTE 3, /PWRTE 4, MCLRE 5, BOREN 6.
        word = P((word & ~0x7u) | FoscGp4Gp5(nibble));
        SetBit(word, 4, !pwrt);
        SetBit(word, 5, mclre);
        SetBit(word, 6, bor);
    } else if (d.oscRa6Ra7) {
        // 16F627/628: FOSC2 at bit 4, /PWRTE 3, MCLRE 5, BOREN 6, LVP off so RB4 stays a pin.
        const uint8_t f = FoscRa6Ra7(nibble);
        word = P((word & ~0x13u) | (f & 3) | ((f & 4) << 2));
        SetBit(word, 3, !pwrt);
        SetBit(word, 5, mclre);
        SetBit(word, 6, bor);
        SetBit(word, 7, false);
    } else if (d.coreFamily == 2) {
        // 12C5xx: FOSC1:0, MCLRE 4; 10F2xx: no oscillator choice, MCLRE 4.
        if (!d.isTiny6Pin) word = P((word & ~0x3u) | Fosc12Bit(nibble));
        SetBit(word, 4, mclre);
    } else if (d.coreFamily == 3) {
        word = P((word & ~0x3u) | FoscClassic(nibble));
    } else {
        // 16F84A, 16C55x/62x/71x: FOSC1:0, /PWRTE 3, BODEN 6 where there is brown-out.
        word = P((word & ~0x3u) | FoscClassic(nibble));
        SetBit(word, 3, !pwrt);
        if (d.hasBrownOut) SetBit(word, 6, bor);
    }

    const bool wdt = s & VxProcessorSetup::Watchdog;
    word = wdt ? P(word | wdteMask) : P(word & ~wdteMask);
    return word;
}

}  // namespace zepa::sim
