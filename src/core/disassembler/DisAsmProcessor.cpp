/*
 * Holds the processors the disassembler accepts and builds a DisAsmProcessor for one of them.
 * FindDisAsmProcessor upper-cases the requested name and looks for it among each setup's accepted
 * names. It then copies that setup's core width, program top, EEPROM top and label flag, and fills
 * the register names from the name lists the setup selects. 12-bit parts also get register mask
 * 0x1F and the configuration byte addresses 0x1FFE/0x1FFF. ApplyRegisterNames later copies those
 * names into the render state that the disassembly pass uses.
 */
#include "core/disassembler/DisAsmProcessor.h"

#include <cctype>
#include <initializer_list>
#include <vector>

namespace zepa {

namespace {

// Each value picks a combination of the register-name lists below.
enum class Names { Ports12, Gpio12, C55x, C62x, C71x, C715, F62x, F84, F6xx };

struct Setup {
    const char* canonical;
    // The accepted names are full names with the "PIC" prefix, compared exactly after
    // upper-casing. So "pic16f84" matches, but "16F84" does not.
    std::initializer_list<const char*> accepted;
    CoreWidth core;
    uint16_t programTop;
    // A negative value leaves the processor's EEPROM top empty, and the ASM file then gets no
    // EEPROM section.
    int eepromTop;  // -1: none
    bool labels;    // off for parts whose program spans several pages
    Names names;
};

constexpr auto C12 = CoreWidth::Bits12;
constexpr auto C14 = CoreWidth::Bits14;

// The 16C58B holds 2K words; all of them are disassembled so no code is lost.
const Setup kSetups[] = {
    {"PIC12C508A", {"PIC12C508", "PIC12C508A"}, C12, 0x1FF, -1, true, Names::Gpio12},
    {"PIC12C509A", {"PIC12C509", "PIC12C509A"}, C12, 0x3FF, -1, false, Names::Gpio12},
    {"PIC16C54C", {"PIC16C54", "PIC16C54A", "PIC16C54B", "PIC16C54C"}, C12, 0x1FF, -1, true, Names::Ports12},
    {"PIC16C56A", {"PIC16C56", "PIC16C56A"}, C12, 0x3FF, -1, false, Names::Ports12},
    {"PIC16C58B", {"PIC16C58", "PIC16C58A", "PIC16C58B"}, C12, 0x7FF, -1, false, Names::Ports12},
    {"PIC12F629", {"PIC12F629"}, C14, 0x3FF, 0x7F, true, Names::F6xx},
    {"PIC12F675", {"PIC12F675"}, C14, 0x3FF, 0x7F, true, Names::F6xx},
    {"PIC16C554", {"PIC16C554"}, C14, 0x1FF, -1, true, Names::C55x},
    {"PIC16C558", {"PIC16C558"}, C14, 0x7FF, -1, true, Names::C55x},
    {"PIC16C620A", {"PIC16C620", "PIC16C620A"}, C14, 0x1FF, -1, true, Names::C62x},
    {"PIC16C621A", {"PIC16C621", "PIC16C621A"}, C14, 0x3FF, -1, true, Names::C62x},
    {"PIC16C622A", {"PIC16C622", "PIC16C622A"}, C14, 0x7FF, -1, true, Names::C62x},
    {"PIC16C710", {"PIC16C710"}, C14, 0x1FF, -1, true, Names::C71x},
    {"PIC16C711", {"PIC16C711"}, C14, 0x3FF, -1, true, Names::C71x},
    {"PIC16C715", {"PIC16C715"}, C14, 0x7FF, -1, true, Names::C715},
    {"PIC16F627", {"PIC16F627"}, C14, 0x3FF, 0x7F, true, Names::F62x},
    {"PIC16F628", {"PIC16F628"}, C14, 0x7FF, 0x7F, true, Names::F62x},
    {"PIC16F84A", {"PIC16F84", "PIC16F84A"}, C14, 0x3FF, 0x3F, true, Names::F84},
};

// Each entry pairs a register address with its name text, which is copied unchanged into
// registerNames.
struct NameAt {
    uint8_t address;
    const char* name;
};
using NameList = std::initializer_list<NameAt>;

// clang-format off
const NameList kPorts12 = {{0x00, "INDF"}, {0x01, "TMR0"}, {0x02, "PCL"}, {0x03, "STATUS"}, {0x04, "FSR"},
                           {0x05, "PORTA"}, {0x06, "PORTB"}};
const NameList kGpio12 = {{0x00, "INDF"}, {0x01, "TMR0"}, {0x02, "PCL"}, {0x03, "STATUS"}, {0x04, "FSR"},
                          {0x05, "OSCCAL"}, {0x06, "GPIO"}};
// A name holding "?" carries two names for one address, and "_" stands where one side has none.
const NameList kMidCore = {{0x00, "INDF"}, {0x01, "TMR0?OPTION"}, {0x02, "PCL"}, {0x03, "STATUS"},
                           {0x04, "FSR"}, {0x05, "PORTA?TRISA"}, {0x06, "PORTB?TRISB"}};
const NameList kInterrupt = {{0x0A, "PCLATH"}, {0x0B, "INTCON"}};
const NameList kPcon0E = {{0x0E, "_?PCON"}};
const NameList kComparator = {{0x1F, "CMCON?VRCON"}};
const NameList kC71x = {{0x07, "_?PCON"}, {0x08, "ADCON0?ADCON1"}, {0x09, "ADRES"}};
const NameList kC715 = {{0x0C, "PIR1?PIE1"}, {0x0E, "_?PCON"}, {0x1E, "ADRES?_"}, {0x1F, "ADCON0?ADCON1"}};
const NameList kF62x = {{0x0C, "PIR1?PIE1"}, {0x0E, "TMR1L?PCON"}, {0x0F, "TMR1H?_"}, {0x10, "T1CON?_"},
                        {0x11, "TMR2?_"}, {0x12, "T2CON?PR2"}, {0x15, "CCPR1L?_"}, {0x16, "CCPR1H?_"},
                        {0x17, "CCP1CON?_"}, {0x18, "RCSTA?TXSTA"}, {0x19, "TXREG?SPBRG"},
                        {0x1A, "RCREG?EEDATA"}, {0x1B, "_?EEADR"}, {0x1C, "_?EECON1"}, {0x1D, "_?EECON2"},
                        {0x1F, "CMCON?VRCON"}};
const NameList kF84 = {{0x08, "EEDATA?EECON1"}, {0x09, "EEADR?EECON2"}};
const NameList kF6xx = {{0x00, "INDF"}, {0x01, "TMR0?OPTION"}, {0x02, "PCL"}, {0x03, "STATUS"}, {0x04, "FSR"},
                        {0x05, "GPIO?TRISIO"}, {0x0A, "PCLATH"}, {0x0B, "INTCON"}, {0x0C, "PIR1?PIE1"},
                        {0x0E, "TMR1L?PCON"}, {0x0F, "TMR1H?_"}, {0x10, "T1CON?OSCCAL"}, {0x15, "_?WPU"},
                        {0x16, "_?IOC"}, {0x19, "CMCON?VRCON"}, {0x1A, "_?EEDATA"}, {0x1B, "_?EEADR"},
                        {0x1C, "_?EECON1"}, {0x1D, "_?EECON2"}, {0x1E, "ADRESH?ADRESL"}, {0x1F, "ADCON0?ANSEL"}};
// clang-format on

std::vector<const NameList*> NameListsFor(Names n)
{
    // Lists are applied in the order given, so an entry in a later list would replace an earlier
    // one at the same address.
    switch (n) {
    case Names::Ports12: return {&kPorts12};
    case Names::Gpio12: return {&kGpio12};
    case Names::C55x: return {&kMidCore, &kInterrupt, &kPcon0E};
    case Names::C62x: return {&kMidCore, &kInterrupt, &kPcon0E, &kComparator};
    case Names::C71x: return {&kMidCore, &kC71x, &kInterrupt};
    case Names::C715: return {&kMidCore, &kInterrupt, &kC715};
    case Names::F62x: return {&kMidCore, &kInterrupt, &kF62x};
    case Names::F84: return {&kMidCore, &kF84, &kInterrupt};
    // F6xx uses its own complete list because its GPIO and peripheral layout differs from the
    // mid-core base.
    case Names::F6xx: return {&kF6xx};
    }
    // A value outside the enumeration gets no names.
    return {};
}

// These are byte addresses in the image. Halved, 0x1FFE is word 0xFFF, where 12-bit parts keep
// their configuration word.
constexpr uint16_t kConfigLow12 = 0x1FFE;
constexpr uint16_t kConfigHigh12 = 0x1FFF;

}  // namespace

std::optional<DisAsmProcessor> FindDisAsmProcessor(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // The first setup with a matching accepted name is used.
    for (const Setup& s : kSetups) {
        for (const char* accepted : s.accepted) {
            if (upper != accepted)
                continue;
            DisAsmProcessor p;
            p.canonicalName = s.canonical;
            p.core = s.core;
            p.programTop = s.programTop;
            p.labels = s.labels;
            // The EEPROM top is set only for setups with EEPROM, so a part without it keeps the
            // top empty.
            if (s.eepromTop >= 0)
                p.eepromTop = static_cast<uint16_t>(s.eepromTop);
            if (s.core == CoreWidth::Bits12) {
                // Mask 0x1F limits the register loop of the ASM writer to addresses 0 to 0x1F.
                p.registerMask = 0x1F;
                p.configLowByte = kConfigLow12;
                p.configHighByte = kConfigHigh12;
            }
            for (const NameList* list : NameListsFor(s.names))
                for (const NameAt& n : *list)
                    p.registerNames[n.address] = n.name;
            return p;
        }
    }
    // An unknown name gives no processor.
    return std::nullopt;
}

void ApplyRegisterNames(const DisAsmProcessor& p, SourceRenderState& state)
{
    // Only non-empty names are copied, so names already in the state at other addresses stay as
    // they were.
    for (std::size_t r = 0; r < p.registerNames.size(); ++r)
        if (!p.registerNames[r].empty())
            state.registerNames[r] = p.registerNames[r];
}

}  // namespace zepa
