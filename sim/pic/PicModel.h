#pragma once
// The simulator's model of one processor: where its registers are, which bits exist, what they
// hold after a reset, its ports and its interrupt sources. Built from the processor table's
// descriptor (sizes, core) plus the per-chip data kept beside it.

#include "core/device/DeviceParams.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa::sim {

// Register addresses are bank * 128 + offset on 14-bit cores. On 12-bit cores they are the 7-bit
// FSR-style addresses (bank * 32 + offset); OPTION and the TRIS registers, which instructions reach
// only through the OPTION and TRIS opcodes, sit at 0x81 and 0x85..0x87 there.
constexpr uint16_t kDataSpace = 512;

enum class SfrKind : uint8_t {
    Plain,       // storage with implemented bits and reset values
    Indf,
    Tmr0,
    Pcl,
    Status,
    Fsr,
    Port,        // reads the pins, writes the latch
    Tris,
    Option,
    Pclath,
    Intcon,
    IntFlags,    // PIRx/PIEx: storage, but a write can raise an interrupt
    PinControl,  // WPU/IOC: storage, but a write changes what the pins do
    Eecon1,
    Eecon2,
    Pcon,
    Tmr1L,       // timer 1 counts in these two; reads bring it up to date
    Tmr1H,
    T1con,
    Tmr2,
    T2con,
    Pr2,
    Txsta,       // the USART: TXSTA, RCSTA, TXREG, RCREG (SPBRG is plain)
    Rcsta,
    Txreg,
    Rcreg,
    Adcon0,      // GO/DONE starts a conversion
};

// The 10-bit A/D converters the simulator runs (ADCON0 0x1F, ADRESH 0x1E, ADRESL 0x9E, ADIF in
// PIR1 bit 6).
enum class AdcKind : uint8_t {
    None,
    F877,        // ADCON0 ADCS1:0 CHS2:0 GO ADON; ADCON1 ADFM PCFG3:0
    F877A,       // and ADCS2 in ADCON1 bit 6
    F675,        // ADCON0 ADFM VCFG CHS1:0 GO ADON; ADCS2:0 in ANSEL 6:4
    F676,        // ADCON0 ADFM VCFG CHS2:0 GO ADON; ADCS2:0 in ADCON1 6:4
};

struct SfrSpec {
    uint16_t address = 0;           // home address
    SfrKind kind = SfrKind::Plain;
    uint8_t implemented = 0xFF;     // bits that exist; the others read as 0 (or 1, see readOnes)
    uint8_t por = 0;                // power-on value (unknown bits are given as 0)
    uint8_t keep = 0;               // bits an -MCLR or watchdog reset leaves unchanged
    uint8_t readOnly = 0;           // implemented bits that instructions cannot change
    uint8_t readOnes = 0;           // unimplemented bits that read as 1
    uint8_t unit = 0;               // port index of Port and Tris registers
    std::array<uint16_t, 3> aliases{};  // further addresses of the same register (0 = none)
};

struct PortSpec {
    std::string name;               // "A".."E" or "GPIO"
    uint16_t portAddress = 0;
    uint16_t trisAddress = 0;
    uint8_t pins = 0;               // implemented pins
    uint8_t inputOnly = 0;          // pins that cannot drive (MCLR pin, GP3)
    uint8_t openDrain = 0;          // pins that can only pull low (RA4)
};

struct PinRef {
    int port = -1;                  // index into ports; -1 = none
    uint8_t bit = 0;
};

// Interrupt flag and enable pair beyond the three INTCON sources.
struct IntSource {
    uint16_t flagAddress = 0;
    uint8_t flagMask = 0;
    uint16_t enableAddress = 0;
    uint8_t enableMask = 0;
    bool peripheral = false;        // also needs PEIE
};

enum class ChangeDetect : uint8_t {
    None,
    FixedPins,    // fixed pins compared with the value latched at the last port read (RB7:RB4)
    IocRegister,  // the pins selected by an interrupt-on-change register
};

// Which pins the comparators take as analog inputs for each mode of CMCON<2:0>.
enum class ComparatorPins : uint8_t {
    None,
    Ra0To3,       // 16F62x, 16C62x: RA0..RA3
    Ra0To3A,      // 16F87xA: RA0..RA3, other mode table
    CinPair,      // 12F629/675, 16F630/676: CIN+ on bit 0, CIN- on bit 1
};

// How the A/D's configuration register selects its analog pins.
enum class AdcPins : uint8_t {
    None,
    Pcfg2,        // 16C71x: ADCON1<1:0>
    Pcfg4,        // 16F87x, 16C712/715/716: ADCON1<3:0>
};

struct PicModel {
    int processorIndex = 0;
    std::string name;
    bool core14 = true;
    uint16_t programWords = 0;
    uint16_t eepromBytes = 0;
    int stackDepth = 8;
    uint16_t resetVector = 0;
    uint8_t bankBits = 0;           // 14-bit: RP bits of STATUS that decode; 12-bit: FSR bank bits
    bool irpDecoded = false;        // 14-bit: IRP selects banks 2/3 for indirect access

    std::vector<SfrSpec> sfrs;
    std::vector<std::pair<uint16_t, uint16_t>> gprRanges;  // first, last (home addresses)
    struct Alias {
        uint16_t from = 0;
        uint16_t to = 0;
        uint16_t count = 0;
    };
    std::vector<Alias> aliases;     // address ranges that reach the same registers as others

    std::vector<PortSpec> ports;
    int mainPort = 0;               // the port the trace records
    PinRef intPin;                  // RB0/INT, GP2/INT, RA2/INT
    PinRef t0ckiPin;                // port pin; dedicated pin on 16C5x (hasDedicatedT0cki)
    bool hasDedicatedT0cki = false;
    ChangeDetect change = ChangeDetect::None;
    PinRef changePortRef;           // port of the change detection (bit unused)
    uint8_t changePins = 0;         // FixedPins: the pins; 12-bit wake-up pins
    uint16_t iocAddress = 0;
    uint8_t pullupOptionBit = 0;    // OPTION bit that disables pull-ups when set (RBPU/GPPU)
    int pullupPort = -1;
    uint8_t pullupPins = 0;         // pins with pull-ups when no WPU register selects them
    uint16_t wpuAddress = 0;

    std::vector<IntSource> intSources;
    bool hasPeie = false;           // INTCON bit 6 gates peripheral sources

    // Data EEPROM (0 = none).
    uint16_t eecon1 = 0, eecon2 = 0, eedata = 0, eeadr = 0, eedath = 0, eeadrh = 0;
    uint16_t eeifAddress = 0;
    uint8_t eeifMask = 0;
    uint32_t eepromWriteUs = 4000;

    // Analog inputs: while a block claims a pin its digital input is off and the pin reads 0.
    std::array<PinRef, 8> analogChannels{};  // AN0..AN7
    uint16_t cmconAddress = 0;
    ComparatorPins comparatorPins = ComparatorPins::None;
    int comparatorPort = -1;
    uint16_t adcon1Address = 0;
    AdcPins adcPins = AdcPins::None;
    uint16_t anselAddress = 0;      // ANSEL bit i makes analogChannels[i] analog

    // Timer 1 (TMR1L/TMR1H/T1CON at 0x0E..0x10) and timer 2 (TMR2/T2CON at 0x11/0x12, PR2 at
    // 0x92); their flags are TMR1IF and TMR2IF, bits 0 and 1 of PIR1 at 0x0C.
    bool timer1 = false;
    bool timer2 = false;
    PinRef t1ckiPin;                // the external clock input
    PinRef t1gatePin;               // T1G of the 12F675 family (TMR1GE gates the count)
    // USART: TXSTA 0x98, RCSTA 0x18, TXREG 0x19, RCREG 0x1A, SPBRG 0x99; TXIF, RCIF in PIR1.
    bool usart = false;
    AdcKind adc = AdcKind::None;

    uint16_t pconAddress = 0;
    uint8_t pconPor = 0;            // POR bit (cleared by a power-on reset)
    uint8_t pconBor = 0;            // BOR bit (cleared by a brown-out reset)

    uint16_t wdteMask = 0x0004;     // configuration word bit that enables the watchdog
    uint32_t wdtPeriodUs = 18000;   // nominal watchdog period without prescaler
    bool wakeOnChange = false;      // 12-bit: wake-up on pin change through OPTION bit 7 (GPWU)
    uint8_t gpwufMask = 0;          // 12-bit: STATUS bit set by a wake-up on pin change
};

// The model for a descriptor from SelectProcessor; nullopt for processors without parameters.
std::optional<PicModel> BuildPicModel(const ProcessorDescriptor& d);

}  // namespace zepa::sim
