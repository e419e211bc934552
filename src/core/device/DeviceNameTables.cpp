/*
 * Builds a processor's two register name tables from its index. Fixed groups of name and address
 * pairs are appended to the SFR table in the order a switch on the index picks them, so that order
 * is also the order of the table. A second table names values the emulator keeps outside the
 * register file (W, port latches and holds, EEPROM cells) at addresses from 0x200 up.
 * FillNameTables clears both tables before refilling them, and it reads the index and eepromTop
 * from the descriptor, so both must be set first.
 */
#include "core/device/DeviceNameTables.h"

#include "core/device/ProcessorIndexes.h"

#include <initializer_list>

namespace zepa {

namespace {

// A name with its full banked address, so 0x05 and 0x85 are separate entries even where the names
// are related, as PORTA and TRISA are.
struct NameAt {
    const char* name;
    uint16_t address;
};

using Group = std::initializer_list<NameAt>;

// clang-format off
const Group kCore           = {{"INDF", 0x00}, {"TMR0", 0x01}, {"OPTION", 0x81}, {"PCL", 0x02}, {"STATUS", 0x03}, {"FSR", 0x04}};
const Group kPortsAB        = {{"PORTA", 0x05}, {"TRISA", 0x85}, {"PORTB", 0x06}, {"TRISB", 0x86}};
const Group kPortC          = {{"PORTC", 0x07}, {"TRISC", 0x87}};
const Group kPortsDE        = {{"PORTD", 0x08}, {"TRISD", 0x88}, {"PORTE", 0x09}, {"TRISE", 0x89}};
const Group kGpio12         = {{"OSCCAL", 0x05}, {"GPIO", 0x06}, {"TRIS", 0x86}};
const Group kGpio14         = {{"GPIO", 0x05}, {"TRISIO", 0x85}, {"WPU", 0x95}, {"IOC", 0x96}, {"OSCCAL", 0x90}};
const Group kPortsAC14      = {{"PORTA", 0x05}, {"TRISA", 0x85}, {"PORTC", 0x07}, {"TRISC", 0x87}, {"WPU", 0x95}, {"IOC", 0x96}, {"OSCCAL", 0x90}};
const Group kEeprom08       = {{"EEDATA", 0x08}, {"EEADR", 0x09}, {"EECON1", 0x88}, {"EECON2", 0x89}};
const Group kEeprom9A       = {{"EEDATA", 0x9A}, {"EEADR", 0x9B}, {"EECON1", 0x9C}, {"EECON2", 0x9D}};
const Group kEeprom877      = {{"EEDATA", 0x10C}, {"EEDATH", 0x10E}, {"EEADR", 0x10D}, {"EEADRH", 0x10F}, {"EECON1", 0x18C}, {"EECON2", 0x18D}};
const Group kInterrupt      = {{"PCLATH", 0x0A}, {"INTCON", 0x0B}};
const Group kPcon87         = {{"PCON", 0x87}};
const Group kPcon8E         = {{"PCON", 0x8E}};
const Group kPir1           = {{"PIR1", 0x0C}, {"PIE1", 0x8C}};
const Group kPir2           = {{"PIR2", 0x0D}, {"PIE2", 0x8D}};
const Group kComparator1F   = {{"CMCON", 0x1F}, {"VRCON", 0x9F}};
const Group kComparator19   = {{"CMCON", 0x19}, {"VRCON", 0x99}};
const Group kTimer1         = {{"TMR1L", 0x0E}, {"TMR1H", 0x0F}, {"T1CON", 0x10}};
const Group kTimer2         = {{"TMR2", 0x11}, {"T2CON", 0x12}, {"PR2", 0x92}};
const Group kCcp1           = {{"CCPR1L", 0x15}, {"CCPR1H", 0x16}, {"CCP1CON", 0x17}};
const Group kCcp2           = {{"CCPR2L", 0x1B}, {"CCPR2H", 0x1C}, {"CCP2CON", 0x1D}};
const Group kSsp            = {{"SSPBUF", 0x13}, {"SSPCON", 0x14}, {"SSPCON2", 0x91}, {"SSPADD", 0x93}, {"SSPSTAT", 0x94}};
const Group kUsart          = {{"RCSTA", 0x18}, {"TXSTA", 0x98}, {"TXREG", 0x19}, {"RCREG", 0x1A}, {"SPBRG", 0x99}};
const Group kAdc08          = {{"ADRES", 0x09}, {"ADCON0", 0x08}, {"ADCON1", 0x88}};
const Group kAdc1E          = {{"ADRES", 0x1E}, {"ADCON0", 0x1F}, {"ADCON1", 0x9F}};
const Group kAdc12F675      = {{"ADRESH", 0x1E}, {"ADRESL", 0x9E}, {"ADCON0", 0x1F}, {"ANSEL", 0x9F}};
const Group kAdc16F676      = {{"ADRESH", 0x1E}, {"ADRESL", 0x9E}, {"ADCON0", 0x1F}, {"ADCON1", 0x9F}, {"ANSEL", 0x91}};
const Group kAdc16F877      = {{"ADRESH", 0x1E}, {"ADRESL", 0x9E}, {"ADCON0", 0x1F}, {"ADCON1", 0x9F}};
const Group kCmcon0         = {{"CMCON0", 0x07}};
// clang-format on

constexpr uint16_t kWRegister = 0x200;
// Latch 0 and latch 1 are shared: each port kind gives them its own names (A/B, GPIO, A/C) in
// FillExtraRegisters.
constexpr uint16_t kLatch0 = 0x220;
constexpr uint16_t kLatch1 = 0x221;
constexpr uint16_t kHold = 0x230;
// EEPROM cell a is named at 0x300 + a, so the 128 cells of a 128-byte part take 0x300 through
// 0x37F.
constexpr uint16_t kEepromCells = 0x300;

// Copies the groups in argument order without checking for duplicates; a group passed twice would
// be listed twice.
void Append(std::vector<RegisterName>& table, std::initializer_list<const Group*> groups)
{
    for (const Group* g : groups)
        for (const NameAt& n : *g)
            table.push_back(RegisterName{n.name, n.address});
}

// Only appends and never clears, relying on FillNameTables to empty the vector first. The mid set
// already contains kCore and the A/B ports, while the f6 set has neither, so its callers append
// kCore and a port group before it. Example: 12F675 gives kCore, kGpio14, then kInterrupt, kPir1,
// kPcon8E, kTimer1, kComparator19, kEeprom9A, and last kAdc12F675. Any index without a case, such
// as 12CE518 or a name-only row, leaves the table empty.
void FillSfrNames(int index, std::vector<RegisterName>& t)
{
    // 16C62x, 16F62x, 16C715 share the mid-range core; 12F6xx and 16F630/676 share the "F6" set.
    auto mid = [&t] { Append(t, {&kCore, &kPortsAB, &kInterrupt, &kPir1, &kPcon8E}); };
    auto f6 = [&t] { Append(t, {&kInterrupt, &kPir1, &kPcon8E, &kTimer1, &kComparator19, &kEeprom9A}); };

    using namespace Proc;
    switch (index) {
    case PIC16F84: case PIC16F84A:
        Append(t, {&kCore, &kPortsAB, &kEeprom08, &kInterrupt});
        break;
    case PIC12C508A: case PIC12C509A: case PIC10F200: case PIC10F202:
        Append(t, {&kCore, &kGpio12});
        break;
    case PIC16C54C: case PIC16C56A: case PIC16C58B:
        Append(t, {&kCore, &kPortsAB});
        break;
    case PIC16C554: case PIC16C558:
        Append(t, {&kCore, &kPortsAB, &kInterrupt, &kPcon8E});
        break;
    case PIC16C620A: case PIC16C621A: case PIC16C622A:
        mid();
        Append(t, {&kComparator1F});
        break;
    case PIC16F627: case PIC16F628:
        mid();
        Append(t, {&kTimer1, &kTimer2, &kCcp1, &kUsart, &kEeprom9A, &kComparator1F});
        break;
    case PIC16C710: case PIC16C711:
        Append(t, {&kCore, &kPortsAB, &kPcon87, &kAdc08, &kInterrupt});
        break;
    case PIC16C715:
        mid();
        Append(t, {&kAdc1E});
        break;
    case PIC12F629:
        Append(t, {&kCore, &kGpio14});
        f6();
        break;
    case PIC12F675:
        Append(t, {&kCore, &kGpio14});
        f6();
        Append(t, {&kAdc12F675});
        break;
    case PIC16F877:
        Append(t, {&kCore, &kPortsAB, &kPortC, &kPortsDE, &kInterrupt, &kPir1, &kPir2, &kPcon8E, &kTimer1,
                   &kTimer2, &kCcp1, &kCcp2, &kSsp, &kUsart, &kEeprom877, &kAdc16F877});
        break;
    case PIC16F630:
        Append(t, {&kCore, &kPortsAC14});
        f6();
        break;
    case PIC16F676:
        Append(t, {&kCore, &kPortsAC14});
        f6();
        Append(t, {&kAdc16F676});
        break;
    case PIC10F204: case PIC10F206:
        Append(t, {&kCore, &kGpio12, &kCmcon0});
        break;
    default:
        break;
    }
}

// Chooses which latch and hold registers follow the W register in the extra table.
enum class Extras { None, PortsAB, PortsABHold, Gpio, PortsAC };

// An index not listed here, 16F877 among them, gets None, and FillExtraRegisters then adds no W
// register and no EEPROM cells either.
Extras ExtrasFor(int index)
{
    using namespace Proc;
    switch (index) {
    case PIC16F84: case PIC16F84A: case PIC16F627: case PIC16F628:
    case PIC16C554: case PIC16C558: case PIC16C620A: case PIC16C621A: case PIC16C622A:
    case PIC16C710: case PIC16C711: case PIC16C715:
        return Extras::PortsABHold;
    case PIC16C54C: case PIC16C56A: case PIC16C58B:
        return Extras::PortsAB;
    case PIC12F629: case PIC12F675:
    case PIC12C508A: case PIC12C509A: case PIC10F200: case PIC10F202: case PIC10F204: case PIC10F206:
        return Extras::Gpio;
    case PIC16F630: case PIC16F676:
        return Extras::PortsAC;
    default:
        return Extras::None;
    }
}

// The flash parts whose EEPROM cells the emulator exposes (the 12CE5xx serial EEPROM is not among them).
bool HasEepromCells(int index)
{
    using namespace Proc;
    switch (index) {
    case PIC16F84: case PIC16F84A: case PIC16F627: case PIC16F628:
    case PIC12F629: case PIC12F675: case PIC16F630: case PIC16F676:
        return true;
    default:
        return false;
    }
}

// Writes the low 12 bits of the address as three upper-case hex digits, e.g. 0x7F gives
// "EEPROM:0x07F"; higher bits are dropped.
std::string EepromCellName(unsigned address)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string name = "EEPROM:0x";
    name += digits[(address >> 8) & 0xF];
    name += digits[(address >> 4) & 0xF];
    name += digits[address & 0xF];
    return name;
}

// The order is W, then the latches and holds of the port kind, then the EEPROM cells. Cells run
// from 0 through eepromTop inclusive, so a 16F84 with eepromTop 63 gets 64 cells at 0x300 to
// 0x33F.
void FillExtraRegisters(const ProcessorDescriptor& d, std::vector<RegisterName>& t)
{
    const Extras kind = ExtrasFor(d.index);
    if (kind == Extras::None)
        return;
    t.push_back({"W Register", kWRegister});
    switch (kind) {
    case Extras::PortsAB:
        t.push_back({"LATCH A", kLatch0});
        t.push_back({"LATCH B", kLatch1});
        break;
    case Extras::PortsABHold:
        t.push_back({"LATCH A", kLatch0});
        t.push_back({"LATCH B", kLatch1});
        t.push_back({"HOLD B", kHold});
        break;
    case Extras::Gpio:
        t.push_back({"LATCH GPIO", kLatch0});
        t.push_back({"HOLD GPIO", kHold});
        break;
    case Extras::PortsAC:
        t.push_back({"LATCH A", kLatch0});
        t.push_back({"LATCH C", kLatch1});
        t.push_back({"HOLD A", kHold});
        break;
    case Extras::None:
        break;
    }
    if (HasEepromCells(d.index))
        for (unsigned a = 0; a <= d.eepromTop; ++a)
            t.push_back({EepromCellName(a), static_cast<uint16_t>(kEepromCells + a)});
}

}  // namespace

// Clearing first makes a repeated call rebuild the tables rather than add a second copy of every
// name.
void FillNameTables(ProcessorDescriptor& d)
{
    d.sfrNames.clear();
    d.extraRegisters.clear();
    FillSfrNames(d.index, d.sfrNames);
    FillExtraRegisters(d, d.extraRegisters);
}

}  // namespace zepa
