// Register maps of the simulated processors, from their data sheets. Peripherals that the
// simulator does not run are plain registers with their implemented bits and reset values, so
// programs that set them up read back what a chip would show. The registers that make pins analog
// (CMCON, ADCON1, ANSEL) change what the pins read.

#include "sim/pic/PicModel.h"

#include "core/device/ProcessorIndexes.h"

#include <initializer_list>


namespace zepa::sim {
namespace {

using K = SfrKind;
using Aliases = std::array<uint16_t, 3>;

// INTCON bits shared by every 14-bit core.
constexpr uint8_t kPeie = 0x40;

// Fills one PicModel in place: each helper appends to the model's vectors or sets its fields, so
// the order of calls is the order in which registers land in sfrs. Only Core14 and AllBanks read
// the bank count given here. They turn it into mirror addresses, the STATUS bank bits and IRP
// decoding.
class Builder {
public:
    Builder(PicModel& m, int banks) : m_(m), banks_(banks) {}

    // Leaves readOnly, readOnes and unit at their defaults. The returned reference points into
    // m_.sfrs, and a later push_back may move the vector, so callers set extra fields before
    // adding the next register, as Port does with its TRIS entry.
    SfrSpec& Sfr(uint16_t address, K kind, uint8_t implemented, uint8_t por, uint8_t keep,
                 Aliases aliases = {}) {
        SfrSpec s;
        s.address = address;
        s.kind = kind;
        s.implemented = implemented;
        s.por = por;
        s.keep = keep;
        s.aliases = aliases;
        m_.sfrs.push_back(s);
        return m_.sfrs.back();
    }

    // Registers every 14-bit core has, mirrored in every bank it decodes.
    void Core14() {
        // INDF has no implemented bits. The shared core registers sit in bank 0 with AllBanks
        // mirrors, while TMR0 and OPTION get one extra address (0x101, 0x181) only on four-bank
        // parts.
        Sfr(0x00, K::Indf, 0x00, 0, 0, AllBanks(0x00));
        Sfr(0x01, K::Tmr0, 0xFF, 0, 0xFF, banks_ == 4 ? Aliases{0x101} : Aliases{});
        Sfr(0x02, K::Pcl, 0xFF, 0, 0, AllBanks(0x02));
        // STATUS powers on with 0x18 and keeps its low three bits across other resets; 0x18 is
        // also read-only, so instructions cannot change those two bits.
        Sfr(0x03, K::Status, 0xFF, 0x18, 0x07, AllBanks(0x03)).readOnly = 0x18;
        Sfr(0x04, K::Fsr, 0xFF, 0, 0xFF, AllBanks(0x04));
        Sfr(0x0A, K::Pclath, 0x1F, 0, 0, AllBanks(0x0A));
        Sfr(0x0B, K::Intcon, 0xFF, 0, 0x01, AllBanks(0x0B));
        Sfr(0x81, K::Option, 0xFF, 0xFF, 0, banks_ == 4 ? Aliases{0x181} : Aliases{});
        // With only one RP bit decoding, 0x100..0x1FF reach the same registers as 0x000..0x0FF.
        if (banks_ == 2) m_.aliases.push_back({0x100, 0x000, 0x100});
        // 0x60 lets both RP bits select banks on four-bank parts; two-bank parts decode only bit
        // 5.
        m_.bankBits = banks_ == 4 ? 0x60 : 0x20;
        m_.irpDecoded = banks_ == 4;
    }

    // Returns the port's index in m_.ports, which is also stored as unit in its Port and Tris
    // registers. A trisImplemented of 0 means the TRIS register has exactly the pin bits.
    int Port(const char* name, uint16_t portAddress, uint16_t trisAddress, uint8_t pins,
             uint8_t inputOnly = 0, uint8_t openDrain = 0, Aliases portAliases = {},
             Aliases trisAliases = {}, uint8_t trisImplemented = 0) {
        int unit = static_cast<int>(m_.ports.size());
        PortSpec p;
        p.name = name;
        p.portAddress = portAddress;
        p.trisAddress = trisAddress;
        p.pins = pins;
        p.inputOnly = inputOnly;
        p.openDrain = openDrain;
        m_.ports.push_back(p);
        // The port latch survives non-power-on resets (keep 0xFF).
        Sfr(portAddress, K::Port, pins, 0, 0xFF, portAliases).unit = static_cast<uint8_t>(unit);
        // Example PORTE: pins 0x07 and trisImplemented 0xF7, so TRISE has bits 7..4 as well, and
        // its power-on value trisBits & pins is 0x07.
        uint8_t trisBits = trisImplemented ? trisImplemented : pins;
        // Every pin starts as an input; TRISE's upper bits (parallel slave port) start clear.
        auto& t = Sfr(trisAddress, K::Tris, trisBits, static_cast<uint8_t>(trisBits & pins), 0, trisAliases);
        t.unit = static_cast<uint8_t>(unit);
        // On the 16F62x, inputOnly 0x20 makes TRIS bit 5 read-only, so RA5 stays an input whatever
        // the program writes.
        t.readOnly = static_cast<uint8_t>(inputOnly & trisBits);
        return unit;
    }

    // Inclusive home-address range of general-purpose RAM; its mirrors are added separately with
    // Alias.
    void Gpr(uint16_t first, uint16_t last) { m_.gprRanges.push_back({first, last}); }

    // Timer 1 and timer 2 of the mid-range parts (PR2 is added at its place in bank 1).
    void Timers(uint8_t t1conBits) {
        // The timer 1 halves keep their count across non-power-on resets, while the control
        // registers and TMR2 clear. T2CON has no bit 7. Parts with another timer 1 layout
        // (BuildFamily5) add these registers themselves.
        Sfr(0x0E, K::Tmr1L, 0xFF, 0, 0xFF);
        Sfr(0x0F, K::Tmr1H, 0xFF, 0, 0xFF);
        Sfr(0x10, K::T1con, t1conBits, 0, 0x00);
        Sfr(0x11, K::Tmr2, 0xFF, 0, 0x00);
        Sfr(0x12, K::T2con, 0x7F, 0, 0x00);
        m_.timer1 = true;
        m_.timer2 = true;
    }

    // AN0.. on the listed bits of the first port, then on those of the second.
    void AnalogPorts(int first, std::initializer_list<uint8_t> firstBits, int second,
                     std::initializer_list<uint8_t> secondBits) {
        // Channel numbers follow list order across both lists, so n must not pass 8, the size of
        // analogChannels. Channels never assigned keep port -1. For the 16F877 call, AN0..AN3 land
        // on RA0..RA3, AN4 on RA5 and AN5..AN7 on RE0..RE2.
        size_t n = 0;
        for (uint8_t bit : firstBits) m_.analogChannels[n++] = {first, bit};
        for (uint8_t bit : secondBits) m_.analogChannels[n++] = {second, bit};
    }

    // Records only where CMCON is and which pin table applies. The register itself is added with
    // Sfr as PinControl.
    void Comparators(uint16_t cmcon, ComparatorPins pins, int port) {
        m_.cmconAddress = cmcon;
        m_.comparatorPins = pins;
        m_.comparatorPort = port;
    }
    void Alias(uint16_t from, uint16_t to, uint16_t count) { m_.aliases.push_back({from, to, count}); }

    // 0x70..0x7F reached from every bank.
    void SharedTop() {
        // The 0xF0, 0x170 and 0x1F0 windows each reach 0x70..0x7F, so 0xF5, 0x175 and 0x1F5 all
        // reach 0x75.
        Alias(0xF0, 0x70, 16);
        Alias(0x170, 0x70, 16);
        Alias(0x1F0, 0x70, 16);
    }

    // Flag and enable have independent addresses and masks. In WakeSourcePending, equal masks are
    // matched bit by bit, so a PIR1 bit counts only with its own PIE1 bit. Unequal masks, such as
    // EEIF in EECON1 with EEIE in INTCON, are tested separately.
    void Source(uint16_t flag, uint8_t flagMask, uint16_t enable, uint8_t enableMask, bool peripheral) {
        m_.intSources.push_back({flag, flagMask, enable, enableMask, peripheral});
    }

    // EEDATA and EEADR survive non-power-on resets, and eeadrBits limits the address bits. The
    // Eecon1 kind routes writes to EepromControlWrite. EECON2 has no implemented bits because it
    // only feeds the 0x55, 0xAA sequence that EepromSequenceWrite counts.
    void Eeprom(uint16_t eecon1, uint8_t eecon1Bits, uint16_t eecon2, uint16_t eedata, uint16_t eeadr,
                uint8_t eeadrBits, uint32_t writeUs) {
        Sfr(eedata, K::Plain, 0xFF, 0, 0xFF);
        Sfr(eeadr, K::Plain, eeadrBits, 0, 0xFF);
        Sfr(eecon1, K::Eecon1, eecon1Bits, 0, 0);
        Sfr(eecon2, K::Eecon2, 0x00, 0, 0);
        m_.eecon1 = eecon1;
        m_.eecon2 = eecon2;
        m_.eedata = eedata;
        m_.eeadr = eeadr;
        m_.eepromWriteUs = writeUs;
    }

    // keep equals implemented, so every PCON bit survives resets other than power-on. porBit and
    // borBit name the bits that power-on and brown-out clear; 0 means the part has no such bit.
    void Pcon(uint16_t address, uint8_t implemented, uint8_t por, uint8_t porBit, uint8_t borBit) {
        Sfr(address, K::Pcon, implemented, por, implemented);
        m_.pconAddress = address;
        m_.pconPor = porBit;
        m_.pconBor = borBit;
    }

    // PORTB of the mid-range parts: INT on RB0, change on RB7:RB4, pull-ups by OPTION bit 7.
    void PortBFeatures(int portB, int portA) {
        // T0CKI is RA4, all eight port B pins get pull-ups and the bit of changePortRef goes
        // unused; port B is also the traced port.
        m_.intPin = {portB, 0};
        m_.t0ckiPin = {portA, 4};
        m_.change = ChangeDetect::FixedPins;
        m_.changePortRef = {portB, 0};
        m_.changePins = 0xF0;
        m_.pullupOptionBit = 0x80;
        m_.pullupPort = portB;
        m_.pullupPins = 0xFF;
        m_.mainPort = portB;
    }

private:
    // Mirror addresses of a bank-0 register: with four banks, STATUS 0x03 gives 0x83, 0x103 and
    // 0x183; otherwise only the bank 1 copy. Unused entries stay 0, which SfrSpec reads as no
    // alias.
    Aliases AllBanks(uint16_t offset) const {
        if (banks_ == 4)
            return {static_cast<uint16_t>(offset + 0x80), static_cast<uint16_t>(offset + 0x100),
                    static_cast<uint16_t>(offset + 0x180)};
        return {static_cast<uint16_t>(offset + 0x80)};
    }

    PicModel& m_;
    int banks_;
};

// ---- 14-bit families -------------------------------------------------------------------------

void Build16F84(PicModel& m, bool isA) {
    // Two banks; port A has five pins, and RA4 (0x10) is open drain.
    Builder b(m, 2);
    b.Core14();
    int a = b.Port("A", 0x05, 0x85, 0x1F, 0, 0x10);
    int pb = b.Port("B", 0x06, 0x86, 0xFF);
    b.PortBFeatures(pb, a);
    // EECON1 has five bits, and a write takes 4 ms on the 16F84A against 10 ms on the 16F84.
    b.Eeprom(0x88, 0x1F, 0x89, 0x08, 0x09, 0xFF, isA ? 4000 : 10000);
    // EEIF is recorded twice: eeifAddress and eeifMask let SetEeif raise it, and the Source below
    // lets WakeSourcePending see it.
    m.eeifAddress = 0x88;
    m.eeifMask = 0x10;
    b.Source(0x88, 0x10, 0x0B, 0x40, false);  // EEIF in EECON1, EEIE in INTCON
    uint16_t top = isA ? 0x4F : 0x2F;
    b.Gpr(0x0C, top);
    // The bank 1 window mirrors all of RAM: on the 16F84A, top 0x4F gives 0x4F - 0x0C + 1 = 68
    // bytes, so 0x8C..0xCF reach 0x0C..0x4F.
    b.Alias(0x8C, 0x0C, static_cast<uint16_t>(top - 0x0C + 1));
}

void Build16C71x(PicModel& m, bool is711) {
    Builder b(m, 2);
    b.Core14();
    int a = b.Port("A", 0x05, 0x85, 0x1F, 0, 0x10);
    int pb = b.Port("B", 0x06, 0x86, 0xFF);
    b.PortBFeatures(pb, a);
    // Bit 5 does not exist (0xDF). The kind is IntFlags rather than Adcon0, and adc stays None on
    // this part.
    b.Sfr(0x08, K::IntFlags, 0xDF, 0, 0);          // ADCON0 carries ADIF
    b.Sfr(0x09, K::Plain, 0xFF, 0, 0xFF, {0x89});  // ADRES
    // Two ADCON1 bits select the analog pins under the Pcfg2 scheme set below.
    b.Sfr(0x88, K::PinControl, 0x03, 0, 0);        // ADCON1
    b.AnalogPorts(a, {0, 1, 2, 3}, -1, {});
    m.adcon1Address = 0x88;
    m.adcPins = AdcPins::Pcfg2;
    b.Pcon(0x87, 0x03, 0x00, 0x02, 0x01);
    // This part has no PEIE, so ADIE is INTCON bit 6 and the source is not peripheral.
    b.Source(0x08, 0x02, 0x0B, 0x40, false);       // ADIF, ADIE
    uint16_t top = is711 ? 0x4F : 0x2F;
    b.Gpr(0x0C, top);
    b.Alias(0x8C, 0x0C, static_cast<uint16_t>(top - 0x0C + 1));
}

// Core, ports A and B and PEIE gating shared by three families. Port A becomes index 0 and port B
// index 1, which later fixed indexes such as {1, 6} rely on.
void BuildMidBase(Builder& b, PicModel& m) {
    b.Core14();
    int a = b.Port("A", 0x05, 0x85, 0x1F, 0, 0x10);
    int pb = b.Port("B", 0x06, 0x86, 0xFF);
    b.PortBFeatures(pb, a);
    m.hasPeie = true;
}

void Build16C55x(PicModel& m, bool big) {
    Builder b(m, 2);
    BuildMidBase(b, m);
    b.Pcon(0x8E, 0x02, 0x00, 0x02, 0x00);
    // The larger part has 0x20..0x7F plus 0xA0..0xBF (128 bytes); the smaller has 0x20..0x6F (80
    // bytes).
    b.Gpr(0x20, big ? 0x7F : 0x6F);
    if (big) b.Gpr(0xA0, 0xBF);
}

void Build16C62x(PicModel& m, bool big) {
    Builder b(m, 2);
    BuildMidBase(b, m);
    b.Sfr(0x0C, K::IntFlags, 0x40, 0, 0);          // PIR1: CMIF
    b.Sfr(0x8C, K::IntFlags, 0x40, 0, 0);          // PIE1
    b.Sfr(0x1F, K::PinControl, 0xCF, 0, 0);        // CMCON
    // Port index 0 is port A from BuildMidBase.
    b.Comparators(0x1F, ComparatorPins::Ra0To3, 0);
    b.Sfr(0x9F, K::Plain, 0xEF, 0, 0);             // VRCON
    b.Pcon(0x8E, 0x03, 0x00, 0x02, 0x01);
    b.Source(0x0C, 0x40, 0x8C, 0x40, true);
    b.Gpr(0x20, big ? 0x7F : 0x6F);
    if (big) b.Gpr(0xA0, 0xBF);
}

void Build16F62x(PicModel& m) {
    // Four banks. RA5 is input-only and RA4 open drain, and port B and TRISB are mirrored into
    // banks 2 and 3.
    Builder b(m, 4);
    b.Core14();
    int a = b.Port("A", 0x05, 0x85, 0xFF, 0x20, 0x10);
    int pb = b.Port("B", 0x06, 0x86, 0xFF, 0, 0, {0x106}, {0x186});
    b.PortBFeatures(pb, a);
    m.hasPeie = true;
    b.Sfr(0x0C, K::IntFlags, 0xF7, 0, 0).readOnly = 0x30;  // PIR1 (RCIF, TXIF follow the USART)
    b.Timers(0x3F);
    m.t1ckiPin = {pb, 6};                          // RB6/T1OSO/T1CKI
    b.Sfr(0x15, K::Plain, 0xFF, 0, 0xFF);          // CCPR1L
    b.Sfr(0x16, K::Plain, 0xFF, 0, 0xFF);          // CCPR1H
    b.Sfr(0x17, K::Plain, 0x3F, 0, 0x00);          // CCP1CON
    b.Sfr(0x18, K::Rcsta, 0xFF, 0, 0x00);          // RCSTA
    b.Sfr(0x19, K::Txreg, 0xFF, 0, 0x00);          // TXREG
    b.Sfr(0x1A, K::Rcreg, 0xFF, 0, 0x00);          // RCREG
    b.Sfr(0x1F, K::PinControl, 0xFF, 0, 0x00);     // CMCON
    b.Comparators(0x1F, ComparatorPins::Ra0To3, a);
    b.Sfr(0x8C, K::IntFlags, 0xF7, 0, 0);          // PIE1
    // PCON powers on with bit 3 set; POR is bit 1 and BOR bit 0.
    b.Pcon(0x8E, 0x0B, 0x08, 0x02, 0x01);
    // PR2 powers on at 0xFF, and TXSTA below with bit 1 set.
    b.Sfr(0x92, K::Pr2, 0xFF, 0xFF, 0x00);         // PR2
    b.Sfr(0x98, K::Txsta, 0xF7, 0x02, 0x00);       // TXSTA
    b.Sfr(0x99, K::Plain, 0xFF, 0, 0x00);          // SPBRG
    m.usart = true;
    b.Sfr(0x9F, K::Plain, 0xEF, 0, 0x00);          // VRCON
    // EECON1 has four bits and no program-memory select, so only data EEPROM is reached; EEIF is
    // PIR1 bit 7.
    b.Eeprom(0x9C, 0x0F, 0x9D, 0x9A, 0x9B, 0xFF, 4000);
    m.eeifAddress = 0x0C;
    m.eeifMask = 0x80;
    // One source covers PIR1 and PIE1, matched bit by bit and gated by PEIE.
    b.Source(0x0C, 0xF7, 0x8C, 0xF7, true);
    b.Gpr(0x20, 0x7F);
    // RAM in banks 0..2; SharedTop then maps 0x70..0x7F into the other banks.
    b.Gpr(0xA0, 0xEF);
    b.Gpr(0x120, 0x14F);
    b.SharedTop();
}

void Build16C71x2(PicModel& m, bool hasTimers) {
    Builder b(m, 2);
    BuildMidBase(b, m);
    // Without timers, PIR1 and PIE1 hold only bit 6; with them, bits 0..2 exist too.
    uint8_t pirBits = hasTimers ? 0x47 : 0x40;
    b.Sfr(0x0C, K::IntFlags, pirBits, 0, 0);       // PIR1
    b.Sfr(0x8C, K::IntFlags, pirBits, 0, 0);       // PIE1
    if (hasTimers) {
        b.Timers(0x3F);
        // Port index 1 is port B, the second port that BuildMidBase adds.
        m.t1ckiPin = {1, 6};                       // RB6/T1CKI
        b.Sfr(0x15, K::Plain, 0xFF, 0, 0xFF);      // CCPR1L
        b.Sfr(0x16, K::Plain, 0xFF, 0, 0xFF);      // CCPR1H
        b.Sfr(0x17, K::Plain, 0x3F, 0, 0x00);      // CCP1CON
        b.Sfr(0x92, K::Pr2, 0xFF, 0xFF, 0x00);     // PR2
    }
    b.Sfr(0x1E, K::Plain, 0xFF, 0, 0xFF);          // ADRES
    // ADCON0 is plain storage here, not kind Adcon0, and bit 1 is absent (0xFD).
    b.Sfr(0x1F, K::Plain, 0xFD, 0, 0x00);          // ADCON0
    b.Sfr(0x9F, K::PinControl, 0x07, 0, 0x00);     // ADCON1
    b.AnalogPorts(0, {0, 1, 2, 3}, -1, {});
    m.adcon1Address = 0x9F;
    // Three ADCON1 bits select the analog pins under the Pcfg4 scheme.
    m.adcPins = AdcPins::Pcfg4;
    b.Pcon(0x8E, 0x03, 0x00, 0x02, 0x01);
    b.Source(0x0C, pirBits, 0x8C, pirBits, true);
    b.Gpr(0x20, 0x7F);
    b.Gpr(0xA0, 0xBF);
}

void Build16F877(PicModel& m, bool isA) {
    Builder b(m, 4);
    b.Core14();
    int a = b.Port("A", 0x05, 0x85, 0x3F, 0, 0x10);
    int pb = b.Port("B", 0x06, 0x86, 0xFF, 0, 0, {0x106}, {0x186});
    b.Port("C", 0x07, 0x87, 0xFF);
    b.Port("D", 0x08, 0x88, 0xFF);
    // Port E has three pins, but TRISE implements 0xF7.
    int e = b.Port("E", 0x09, 0x89, 0x07, 0, 0, {}, {}, 0xF7);
    b.AnalogPorts(a, {0, 1, 2, 3, 5}, e, {0, 1, 2});
    b.PortBFeatures(pb, a);
    m.hasPeie = true;
    b.Sfr(0x0C, K::IntFlags, 0xFF, 0, 0).readOnly = 0x30;  // PIR1 (RCIF, TXIF follow the USART)
    b.Sfr(0x0D, K::IntFlags, 0x19, 0, 0);          // PIR2
    b.Timers(0x3F);
    // Port index 2 is port C, the third port added.
    m.t1ckiPin = {2, 0};                           // RC0/T1OSO/T1CKI
    b.Sfr(0x13, K::Plain, 0xFF, 0, 0xFF);          // SSPBUF
    b.Sfr(0x14, K::Plain, 0xFF, 0, 0x00);          // SSPCON
    b.Sfr(0x15, K::Plain, 0xFF, 0, 0xFF);          // CCPR1L
    b.Sfr(0x16, K::Plain, 0xFF, 0, 0xFF);          // CCPR1H
    b.Sfr(0x17, K::Plain, 0x3F, 0, 0x00);          // CCP1CON
    b.Sfr(0x18, K::Rcsta, 0xFF, 0, 0x00);          // RCSTA
    b.Sfr(0x19, K::Txreg, 0xFF, 0, 0x00);          // TXREG
    b.Sfr(0x1A, K::Rcreg, 0xFF, 0, 0x00);          // RCREG
    b.Sfr(0x1B, K::Plain, 0xFF, 0, 0xFF);          // CCPR2L
    b.Sfr(0x1C, K::Plain, 0xFF, 0, 0xFF);          // CCPR2H
    b.Sfr(0x1D, K::Plain, 0x3F, 0, 0x00);          // CCP2CON
    b.Sfr(0x1E, K::Plain, 0xFF, 0, 0xFF);          // ADRESH
    b.Sfr(0x1F, K::Adcon0, 0xFD, 0, 0x00);         // ADCON0
    // The A variant adds ADCS2 in ADCON1 bit 6, hence the 0xCF against 0x8F ADCON1 mask below.
    m.adc = isA ? AdcKind::F877A : AdcKind::F877;
    b.Sfr(0x8C, K::IntFlags, 0xFF, 0, 0);          // PIE1
    b.Sfr(0x8D, K::IntFlags, 0x19, 0, 0);          // PIE2
    b.Pcon(0x8E, 0x03, 0x00, 0x02, 0x01);
    b.Sfr(0x91, K::Plain, 0xFF, 0, 0x00);          // SSPCON2
    b.Sfr(0x92, K::Pr2, 0xFF, 0xFF, 0x00);         // PR2
    b.Sfr(0x93, K::Plain, 0xFF, 0, 0x00);          // SSPADD
    b.Sfr(0x94, K::Plain, 0xFF, 0, 0x00);          // SSPSTAT
    b.Sfr(0x98, K::Txsta, 0xF7, 0x02, 0x00);       // TXSTA
    b.Sfr(0x99, K::Plain, 0xFF, 0, 0x00);          // SPBRG
    m.usart = true;
    // Only the A part has comparators; CMCON powers on at 0x07.
    if (isA) {
        b.Sfr(0x9C, K::PinControl, 0xFF, 0x07, 0x00);  // CMCON
        b.Comparators(0x9C, ComparatorPins::Ra0To3A, a);
        b.Sfr(0x9D, K::Plain, 0xEF, 0, 0x00);      // CVRCON
    }
    b.Sfr(0x9E, K::Plain, 0xFF, 0, 0xFF);          // ADRESL
    b.Sfr(0x9F, K::PinControl, isA ? 0xCF : 0x8F, 0, 0x00);  // ADCON1
    m.adcon1Address = 0x9F;
    m.adcPins = AdcPins::Pcfg4;
    // EECON1 here includes EEPGD (0x80), so EepromControlWrite can read and write program memory
    // at EEADRH:EEADR masked by the program-counter mask, with EEDATH holding the upper six bits.
    b.Eeprom(0x18C, 0x8F, 0x18D, 0x10C, 0x10D, 0xFF, 4000);
    b.Sfr(0x10E, K::Plain, 0x3F, 0, 0xFF);         // EEDATH
    b.Sfr(0x10F, K::Plain, 0x1F, 0, 0xFF);         // EEADRH
    m.eedath = 0x10E;
    m.eeadrh = 0x10F;
    // EEIF is PIR2 bit 4.
    m.eeifAddress = 0x0D;
    m.eeifMask = 0x10;
    b.Source(0x0C, 0xFF, 0x8C, 0xFF, true);
    b.Source(0x0D, 0x19, 0x8D, 0x19, true);
    b.Gpr(0x20, 0x7F);
    b.Gpr(0xA0, 0xEF);
    // Banks 2 and 3 hold 0x110..0x16F and 0x190..0x1EF; the top 16 bytes of each bank come from
    // SharedTop.
    b.Gpr(0x110, 0x16F);
    b.Gpr(0x190, 0x1EF);
    b.SharedTop();
}

// 12F629/675 and 16F630/676.
void BuildFamily5(PicModel& m, bool portsAC, bool hasAdc) {
    Builder b(m, 2);
    b.Core14();
    int p;
    // portsAC chooses 16F630/676 (ports A and C) over 12F629/675 (GPIO). Bit 3 is input-only on
    // both. AN0..AN3 are bits 0, 1, 2 and 4, and AN4..AN7 are RC0..RC3 when port C exists.
    if (portsAC) {
        p = b.Port("A", 0x05, 0x85, 0x3F, 0x08);
        int c = b.Port("C", 0x07, 0x87, 0x3F);
        b.AnalogPorts(p, {0, 1, 2, 4}, c, {0, 1, 2, 3});
    } else {
        p = b.Port("GPIO", 0x05, 0x85, 0x3F, 0x08);
        b.AnalogPorts(p, {0, 1, 2, 4}, -1, {});
    }
    m.mainPort = p;
    // INT and T0CKI share pin bit 2.
    m.intPin = {p, 2};
    m.t0ckiPin = {p, 2};
    // Pin change comes from IOC. Because wpuAddress is set, ComputeLevels takes the WPU value, and
    // pullupPins goes unused.
    m.change = ChangeDetect::IocRegister;
    m.changePortRef = {p, 0};
    m.iocAddress = 0x96;
    m.pullupOptionBit = 0x80;
    m.pullupPort = p;
    m.wpuAddress = 0x95;
    m.hasPeie = true;
    // PIR1 has bits 7, 6, 3 and 0 (0xC9). There is no timer 2, so timer2 stays false.
    b.Sfr(0x0C, K::IntFlags, 0xC9, 0, 0);          // PIR1
    b.Sfr(0x0E, K::Tmr1L, 0xFF, 0, 0xFF);          // TMR1L
    b.Sfr(0x0F, K::Tmr1H, 0xFF, 0, 0xFF);          // TMR1H
    // T1CON has bit 6 here (0x7F), which goes with t1gatePin.
    b.Sfr(0x10, K::T1con, 0x7F, 0, 0x00);          // T1CON
    m.timer1 = true;
    m.t1ckiPin = {p, 5};                           // GP5/T1CKI
    m.t1gatePin = {p, 4};                          // GP4/T1G
    b.Sfr(0x19, K::PinControl, 0x5F, 0, 0x00);     // CMCON
    b.Comparators(0x19, ComparatorPins::CinPair, p);
    b.Sfr(0x8C, K::IntFlags, 0xC9, 0, 0);          // PIE1
    b.Pcon(0x8E, 0x03, 0x00, 0x02, 0x01);
    // OSCCAL lacks its low two bits, powers on at 0x80 and keeps its value across other resets.
    b.Sfr(0x90, K::Plain, 0xFC, 0x80, 0xFC);       // OSCCAL
    // WPU powers on with every implemented pin pulled up; bit 3 is absent.
    b.Sfr(0x95, K::PinControl, 0x37, 0x37, 0x00);  // WPU
    b.Sfr(0x96, K::PinControl, 0x3F, 0x00, 0x00);  // IOC
    b.Sfr(0x99, K::Plain, 0xAF, 0, 0x00);          // VRCON
    if (hasAdc) {
        b.Sfr(0x1E, K::Plain, 0xFF, 0, 0xFF);      // ADRESH
        b.Sfr(0x1F, K::Adcon0, 0xDF, 0, 0x00);     // ADCON0
        m.adc = portsAC ? AdcKind::F676 : AdcKind::F675;
        b.Sfr(0x9E, K::Plain, 0xFF, 0, 0xFF);      // ADRESL
        // On the 16F676, ANSEL is a separate register that starts all analog, and ADCON1 holds
        // only bits 6:4. On the 12F675, ANSEL sits at 0x9F, carries bits 6:4 itself and starts at
        // 0x0F.
        if (portsAC) {
            b.Sfr(0x91, K::PinControl, 0xFF, 0xFF, 0x00);  // ANSEL
            b.Sfr(0x9F, K::Plain, 0x70, 0, 0x00);          // ADCON1
            m.anselAddress = 0x91;
        } else {
            b.Sfr(0x9F, K::PinControl, 0x7F, 0x0F, 0x00);  // ANSEL
            m.anselAddress = 0x9F;
        }
    }
    // EEADR has seven bits, and a write takes 5 ms.
    b.Eeprom(0x9C, 0x0F, 0x9D, 0x9A, 0x9B, 0x7F, 5000);
    m.eeifAddress = 0x0C;
    m.eeifMask = 0x80;
    b.Source(0x0C, 0xC9, 0x8C, 0xC9, true);
    b.Gpr(0x20, 0x5F);
    // Bank 1's 0xA0..0xDF reach the same 64 bytes.
    b.Alias(0xA0, 0x20, 0x40);
    // ScheduleWatchdog tests config_ & wdteMask, so the watchdog enable here is configuration bit
    // 3.
    m.wdteMask = 0x0008;
}

// ---- 12-bit families -------------------------------------------------------------------------

void Core12(Builder& b, PicModel& m, uint8_t statusBits, uint8_t fsrBits, uint8_t optionBits) {
    // 12-bit core registers have no bank mirrors. PCL powers on at 0xFF, OPTION with all its
    // implemented bits set, and STATUS keeps its low three bits.
    b.Sfr(0x00, K::Indf, 0x00, 0, 0);
    b.Sfr(0x01, K::Tmr0, 0xFF, 0, 0xFF);
    b.Sfr(0x02, K::Pcl, 0xFF, 0xFF, 0);
    b.Sfr(0x03, K::Status, statusBits, 0x18, 0x07).readOnly = 0x18;
    auto& fsr = b.Sfr(0x04, K::Fsr, fsrBits, 0, 0xFF);
    // FSR bits the part lacks read as 1: with fsrBits 0x1F, bits 7..5 read set.
    fsr.readOnes = static_cast<uint8_t>(~fsrBits);
    b.Sfr(0x81, K::Option, optionBits, optionBits, 0);
    // Bank bits are whichever of FSR bits 6:5 exist: 0x1F gives none, 0x3F gives 0x20, 0x7F gives
    // 0x60.
    m.bankBits = static_cast<uint8_t>(fsrBits & 0x60);
    m.irpDecoded = false;
    // The first 16 addresses of every bank reach bank 0; banks the FSR cannot select alias lower ones.
    for (uint16_t bank = 0x20; bank < 0x80; bank = static_cast<uint16_t>(bank + 0x20)) {
        // With bankBits 0x20, bank 0x20 shares only its first 16 bytes with bank 0, while
        // 0x40..0x5F and 0x60..0x7F alias whole to 0x00 and 0x20. With 0x60, each bank shares only
        // its first 16 bytes.
        if ((bank & ~m.bankBits & 0x60) != 0)
            b.Alias(bank, static_cast<uint16_t>(bank & m.bankBits), 0x20);
        else
            b.Alias(bank, 0x00, 0x10);
    }
}

// 12C508A/509A, 12CE518/519 and 10F200..206.
void BuildFamily2(PicModel& m, bool isTiny, bool bigRam, bool hasComparator, bool hasSerialEeprom) {
    // This is a one-bank Builder, so no mirrors are added. STATUS bit 6 exists only with a
    // comparator. FSR gets bank bit 5 only on the larger 12C5xx and 12CE5xx parts and never on the
    // 10F ones.
    Builder b(m, 1);
    Core12(b, m, hasComparator ? 0xFF : 0xBF, bigRam && !isTiny ? 0x3F : 0x1F, 0xFF);
    if (isTiny)
        b.Sfr(0x05, K::Plain, 0xFF, 0xFE, 0xFF);   // OSCCAL
    else
        b.Sfr(0x05, K::Plain, 0xFC, 0x80, 0xFC);   // OSCCAL
    // 12CE5xx parts add bits 6 and 7 for the serial EEPROM, but TRIS stays 0x3F, so InputPins
    // treats those two pins as driving outputs.
    uint8_t pins = isTiny ? 0x0F : 0x3F;
    if (hasSerialEeprom) pins = 0xFF;
    int p = b.Port("GPIO", 0x06, 0x86, pins, 0x08, 0, {}, {}, isTiny ? 0x0F : 0x3F);
    m.mainPort = p;
    m.t0ckiPin = {p, 2};
    m.wakeOnChange = true;
    m.changePortRef = {p, 0};
    // GP0, GP1 and GP3 (0x0B) both wake the chip on change and carry pull-ups switched by OPTION
    // bit 6. A wake-up on change sets STATUS bit 7.
    m.changePins = 0x0B;
    m.pullupOptionBit = 0x40;
    m.pullupPort = p;
    m.pullupPins = 0x0B;
    m.gpwufMask = 0x80;
    if (hasComparator) b.Sfr(0x07, K::Plain, 0xFF, 0xFF, 0x00);  // CMCON0
    if (isTiny) {
        // 10F RAM starts at 0x08 on the larger parts and 0x10 on the smaller. 12C5xx RAM starts at
        // 0x07 and adds 0x30..0x3F in the second bank.
        b.Gpr(bigRam ? 0x08 : 0x10, 0x1F);
    } else {
        b.Gpr(0x07, 0x1F);
        if (bigRam) b.Gpr(0x30, 0x3F);
    }
}

// OPTION has six bits; port A has four pins and port B eight. T0CKI is a pin of its own, and there
// is no INT, pin change or pull-up (pullupPort stays -1).
void Build16C5x(PicModel& m, bool bigRam) {
    Builder b(m, 1);
    Core12(b, m, 0xFF, bigRam ? 0x7F : 0x1F, 0x3F);
    b.Port("A", 0x05, 0x85, 0x0F);
    int pb = b.Port("B", 0x06, 0x86, 0xFF);
    m.mainPort = pb;
    m.hasDedicatedT0cki = true;
    b.Gpr(0x07, 0x1F);
    // With fsrBits 0x7F, the upper 16 bytes of banks 1..3 are separate RAM.
    if (bigRam) {
        b.Gpr(0x30, 0x3F);
        b.Gpr(0x50, 0x5F);
        b.Gpr(0x70, 0x7F);
    }
}

}  // namespace

std::optional<PicModel> BuildPicModel(const ProcessorDescriptor& d) {
    // Rejects core families outside 1..5 and descriptors with no program memory before the index
    // is looked at.
    if (d.coreFamily < 1 || d.coreFamily > 5 || d.programTop == 0) return std::nullopt;
    PicModel m;
    m.processorIndex = d.index;
    m.name = ProcessorDisplayName(d.index);
    m.core14 = d.Is14Bit();
    // programTop is the last word, so 0x3FF gives 1024 words. An eepromTop of 0 means no data
    // EEPROM.
    m.programWords = static_cast<uint16_t>(d.programTop + 1);
    m.eepromBytes = d.eepromTop ? static_cast<uint16_t>(d.eepromTop + 1) : 0;
    m.stackDepth = m.core14 ? 8 : 2;
    // A 12-bit core starts at its last program word; a 14-bit core starts at 0.
    m.resetVector = m.core14 ? 0 : d.programTop;

    switch (d.index) {
    case Proc::PIC16F84: Build16F84(m, false); break;
    case Proc::PIC16F84A: Build16F84(m, true); break;
    case Proc::PIC16C710: Build16C71x(m, false); break;
    case Proc::PIC16C711: Build16C71x(m, true); break;
    case Proc::PIC16C554: Build16C55x(m, false); break;
    case Proc::PIC16C558: Build16C55x(m, true); break;
    case Proc::PIC16C620A:
    case Proc::PIC16C621A: Build16C62x(m, false); break;
    case Proc::PIC16C622A: Build16C62x(m, true); break;
    case Proc::PIC16F627:
    case Proc::PIC16F628: Build16F62x(m); break;
    case Proc::PIC16C712:
    case Proc::PIC16C716: Build16C71x2(m, true); break;
    case Proc::PIC16C715: Build16C71x2(m, false); break;
    case Proc::PIC16F877: Build16F877(m, false); break;
    case Proc::PIC16F877A: Build16F877(m, true); break;
    case Proc::PIC12F629: BuildFamily5(m, false, false); break;
    case Proc::PIC12F675: BuildFamily5(m, false, true); break;
    case Proc::PIC16F630: BuildFamily5(m, true, false); break;
    case Proc::PIC16F676: BuildFamily5(m, true, true); break;
    case Proc::PIC12C508A: BuildFamily2(m, false, false, false, false); break;
    case Proc::PIC12C509A: BuildFamily2(m, false, true, false, false); break;
    case Proc::PIC12CE518: BuildFamily2(m, false, false, false, true); break;
    case Proc::PIC12CE519: BuildFamily2(m, false, true, false, true); break;
    case Proc::PIC10F200: BuildFamily2(m, true, false, false, false); break;
    case Proc::PIC10F202: BuildFamily2(m, true, true, false, false); break;
    case Proc::PIC10F204: BuildFamily2(m, true, false, true, false); break;
    case Proc::PIC10F206: BuildFamily2(m, true, true, true, false); break;
    case Proc::PIC16C54C:
    case Proc::PIC16C56A: Build16C5x(m, false); break;
    case Proc::PIC16C58B: Build16C5x(m, true); break;
    // Processors the switch does not name also give nullopt, even when the family check passed.
    default: return std::nullopt;
    }
    // The serial EEPROM of the 12CE5xx parts hangs off GPIO bits 6 and 7, not the file registers.
    if (!m.eecon1 && d.index != Proc::PIC12CE518 && d.index != Proc::PIC12CE519) m.eepromBytes = 0;
    return m;
}

}  // namespace zepa::sim
