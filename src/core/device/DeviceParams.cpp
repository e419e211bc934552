/*
 * Holds one table row per processor index, giving its name, the equipment that supports it, its
 * core family, memory sizes, codes and feature flags. SelectProcessor turns a row into a
 * ProcessorDescriptor, adds debugger parameters from a second table keyed by index, and then fills
 * the name tables. ProcessorList exposes just the names and support masks, built once, and
 * FindProcessor and PartsForEquipment search it. The code indexes rows by position and compares
 * positions with Proc constants, so the row order must match those constants. Helper functions
 * also give the page and bank digits for a status display and check configuration words before
 * in-circuit debugging.
 */
#include "core/device/DeviceParams.h"

#include "core/device/DeviceNameTables.h"
#include "core/device/ProcessorIndexes.h"

#include <algorithm>
#include <cctype>

namespace zepa {

namespace {

// Row flags of the table below.
namespace Flag {
// Each flag is one bit of Row::flags and becomes one boolean of the descriptor in SelectProcessor.
constexpr uint16_t Cmp = 0x01;   // comparator
constexpr uint16_t Adc = 0x02;   // A/D converter
constexpr uint16_t Bor = 0x04;   // brown-out reset
constexpr uint16_t Mio = 0x08;   // -MCLR can be an I/O pin
constexpr uint16_t Tiny = 0x10;  // 10F2xx, 6-pin package
constexpr uint16_t GP = 0x20;    // clock pins GP4/GP5
constexpr uint16_t RA45 = 0x40;  // clock pins RA4/RA5
constexpr uint16_t RA67 = 0x80;  // clock pins RA6/RA7
}  // namespace Flag

// Short aliases for the support column of the rows; a row is offered for an equipment kind when
// these bits meet its mask.
constexpr uint8_t A = EquipmentSupport::VxAlpha;
constexpr uint8_t B = EquipmentSupport::VxBeta;
constexpr uint8_t U = EquipmentSupport::VxUsb;

// Sizes are stored as counts and turned into top addresses by SelectProcessor; mapCode and
// peripheralCode are copied to the descriptor unchanged.
struct Row {
    const char* name;
    uint8_t support;
    uint8_t family;       // 0: the processor is known by name only
    int32_t pins;
    uint16_t programWords;
    uint16_t eepromBytes; // 0: none
    uint16_t addressBits;
    uint8_t core;         // 12 or 14
    uint16_t mapCode;
    uint16_t peripheralCode;
    uint16_t flags;
};

// With family 0, SelectProcessor copies nothing from the row, and support 0 keeps the processor
// out of every PartsForEquipment list.
constexpr Row NameOnly(const char* name) { return Row{name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

// clang-format off
constexpr Row kRows[kProcessorRows] = {
    NameOnly("---"),
    {"16F84",   A | B | U, 1, 18, 1024, 64, 10, 14, 0x11, 1, 0},
    {"16F84A",  A | B | U, 1, 18, 1024, 64, 10, 14, 0x11, 1, 0},
    {"12C508A", A | B | U, 2, 8,  512,  0,  10, 12, 0,    0, Flag::Mio},
    {"12CE518", 0,         2, 8,  512,  16, 10, 12, 0,    1, Flag::Mio},
    {"12C509A", A | B | U, 2, 8,  1024, 0,  10, 12, 0x11, 0, Flag::Mio},
    {"12CE519", 0,         2, 8,  1024, 16, 10, 12, 0x11, 1, Flag::Mio},
    {"16C54C",  A | B | U, 3, 18, 512,  0,  10, 12, 0,    0, 0},
    {"16C56A",  A | B | U, 3, 18, 1024, 0,  10, 12, 0x01, 0, 0},
    {"16C58B",  B | U,     3, 18, 2048, 0,  11, 12, 0x12, 0, 0},
    {"16C554",  B | U,     4, 18, 512,  0,  11, 14, 0,    0, 0},
    {"16C558",  B | U,     4, 18, 2048, 0,  11, 14, 0x32, 0, 0},
    {"16C620A", B | U,     4, 18, 512,  0,  11, 14, 0x50, 2, Flag::Cmp | Flag::Bor},
    {"16C621A", B | U,     4, 18, 1024, 0,  11, 14, 0x51, 2, Flag::Cmp | Flag::Bor},
    {"16C622A", B | U,     4, 18, 2048, 0,  11, 14, 0x72, 2, Flag::Cmp | Flag::Bor},
    NameOnly("16CE623"),
    NameOnly("16CE624"),
    NameOnly("16CE625"),
    {"16F627",  B | U,     4, 18, 1024, 128, 11, 14, 0x81, 0x1BB, Flag::Cmp | Flag::Bor | Flag::Mio | Flag::RA67},
    {"16F628",  B | U,     4, 18, 2048, 128, 11, 14, 0x82, 0x1BB, Flag::Cmp | Flag::Bor | Flag::Mio | Flag::RA67},
    {"16C710",  B | U,     1, 18, 512,  0,  10, 14, 0,    2, Flag::Adc | Flag::Bor},
    {"16C711",  B | U,     1, 18, 1024, 0,  10, 14, 0x11, 2, Flag::Adc | Flag::Bor},
    {"16C712",  0,         4, 18, 1024, 0,  11, 14, 0x31, 6, Flag::Adc | Flag::Bor},
    {"16C715",  B | U,     4, 18, 2048, 0,  11, 14, 0x32, 6, Flag::Adc | Flag::Bor},
    {"16C716",  0,         4, 18, 2048, 0,  11, 14, 0x32, 6, Flag::Adc | Flag::Bor},
    NameOnly("12C671"),
    NameOnly("12C672"),
    NameOnly("12CE673"),
    NameOnly("12CE674"),
    {"12F629",  B | U,     5, 8,  1024, 128, 10, 14, 0, 0, Flag::Cmp | Flag::Bor | Flag::Mio | Flag::GP},
    {"12F675",  B | U,     5, 8,  1024, 128, 10, 14, 0, 2, Flag::Cmp | Flag::Adc | Flag::Bor | Flag::Mio | Flag::GP},
    NameOnly("16F870"),
    NameOnly("16F871"),
    NameOnly("16F872"),
    NameOnly("16F873"),
    NameOnly("16F873A"),
    NameOnly("16F874"),
    NameOnly("16F874A"),
    NameOnly("16F876"),
    NameOnly("16F876A"),
    {"16F877",  0,         4, 40, 8192, 256, 13, 14, 0, 0, Flag::Adc | Flag::Bor},
    {"16F877A", 0,         4, 40, 8192, 256, 13, 14, 0, 0, Flag::Adc | Flag::Bor},
    {"16F630",  B | U,     5, 14, 1024, 128, 10, 14, 0, 0, Flag::Cmp | Flag::Bor | Flag::Mio | Flag::RA45},
    {"16F676",  B | U,     5, 14, 1024, 128, 10, 14, 0, 2, Flag::Cmp | Flag::Adc | Flag::Bor | Flag::Mio | Flag::RA45},
    {"10F200",  B | U,     2, 6,  256,  0,  8,  12, 0,    0, Flag::Mio | Flag::Tiny},
    {"10F202",  B | U,     2, 6,  512,  0,  9,  12, 0x11, 0, Flag::Mio | Flag::Tiny},
    {"10F204",  B | U,     2, 6,  256,  0,  8,  12, 0,    2, Flag::Cmp | Flag::Mio | Flag::Tiny},
    {"10F206",  B | U,     2, 6,  512,  0,  9,  12, 0x11, 2, Flag::Cmp | Flag::Mio | Flag::Tiny},
};
// clang-format on

// The in-circuit debugger parameters of the 16F87x rows; every other row keeps the reset values.
struct IcdRow {
    // Several of these indexes are name-only rows, so for them these values are the only fields
    // SelectProcessor sets apart from the index and the name tables.
    int index;
    int32_t areaStart;
    uint16_t deviceId;
    uint16_t deviceIdMask;
    uint16_t unprotectedBits;
};

constexpr IcdRow kIcdRows[] = {
    {Proc::PIC16F870, 0x700, 0x0D00, 0x3FE0, 0x3330},
    {Proc::PIC16F871, 0x700, 0x0D20, 0x3FE0, 0x3330},
    {Proc::PIC16F872, 0x700, 0x08E0, 0x3FE0, 0x3330},
    {Proc::PIC16F873, 0xF00, 0x0960, 0x3FE0, 0x3330},
    {Proc::PIC16F873A, 0xF00, 0x0E40, 0x3FF0, 0x2700},
    {Proc::PIC16F874, 0xF00, 0x0920, 0x3FE0, 0x3330},
    {Proc::PIC16F874A, 0xF00, 0x0E60, 0x3FF0, 0x2700},
    {Proc::PIC16F876, 0x1F00, 0x09E0, 0x3FE0, 0x3330},
    {Proc::PIC16F876A, 0x1F00, 0x0E00, 0x3FF0, 0x2700},
    {Proc::PIC16F877, 0x1F00, 0x09A0, 0x3FE0, 0x3330},
    {Proc::PIC16F877A, 0x1F00, 0x0E20, 0x3FF0, 0x2700},
};

constexpr uint8_t kStatusSelectBit = 5; // PA0 (page) on 12-bit cores, RP0 (bank) on 14-bit cores
constexpr uint8_t kFsrBankBit = 5;      // bank bits of FSR on 12-bit cores
constexpr uint8_t kPclathPageBit = 3;
constexpr uint16_t kIcdReadyWord = 0x2F00;    // configuration word 4 of a chip the debugger may work with
constexpr uint16_t kDebugBit = 0x800;         // DEBUG bit of the configuration word, 0 = enabled
// Positions in the eight-word configuration array passed to the debugger checks.
constexpr int kConfigWordIndex = 7;
constexpr int kIcdCheckWordIndex = 4;

// Digit assumes a value of 0 to 9; OneBit gives '0' or '1', TwoBits '0' to '3', e.g. TwoBits(0x60,
// 5) = (0x60 >> 5) & 3 = 3, giving '3'.
char Digit(unsigned value) { return static_cast<char>('0' + value); }
char OneBit(uint8_t reg, uint8_t bit) { return Digit((reg >> bit) & 1u); }
char TwoBits(uint8_t reg, uint8_t lowBit) { return Digit((reg >> lowBit) & 3u); }

// The cast to unsigned char keeps std::toupper defined for characters with the high bit set.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Demo accepts any part supported by VxAlpha, VxBeta or XicdTk; an unknown kind gives 0, so
// PartsForEquipment returns an empty list.
uint8_t MaskForEquipment(EquipmentKind kind)
{
    using namespace EquipmentSupport;
    switch (kind) {
    case EquipmentKind::Demo: return VxAlpha | VxBeta | XicdTk;
    case EquipmentKind::XicdTk: return XicdTk;
    case EquipmentKind::VxAlpha: return VxAlpha;
    case EquipmentKind::VxBeta: return VxBeta;
    case EquipmentKind::VxUsb: return VxUsb;
    default: return 0;
    }
}

}  // namespace

// Built on the first call and kept; slots past the table rows stay with an empty name and support
// 0, which the name loops below treat as the end of the list.
const std::array<ProcessorEntry, kProcessorSlots>& ProcessorList()
{
    static const std::array<ProcessorEntry, kProcessorSlots> list = [] {
        std::array<ProcessorEntry, kProcessorSlots> l{};
        for (int i = 0; i < kProcessorRows; ++i)
            l[i] = ProcessorEntry{kRows[i].name, kRows[i].support};
        return l;
    }();
    return list;
}

// An empty slot or an index out of range gives an empty string; otherwise "PIC" is put in front,
// so slot 0 gives "PIC---".
std::string ProcessorDisplayName(int index)
{
    if (index < 0 || index >= kProcessorSlots)
        return {};
    const std::string& name = ProcessorList()[index].name;
    return name.empty() ? std::string{} : "PIC" + name;
}

// Matching ignores case, and a leading "PIC" is optional, so "pic16f84a" is looked up as "16F84A".
// Slot 0 is skipped, the search stops at the first empty slot, and the first match wins; an empty
// name or a bare "PIC" gives -1.
int FindProcessor(std::string_view name)
{
    std::string wanted = Upper(name);
    if (wanted.rfind("PIC", 0) == 0)
        wanted.erase(0, 3);
    if (wanted.empty())
        return -1;
    const auto& list = ProcessorList();
    for (int i = 1; i < kProcessorSlots && !list[i].name.empty(); ++i)
        if (list[i].name == wanted)
            return i;
    return -1;
}

// An index outside the rows returns the defaults with only the index set, and the name tables are
// not filled. Example 16F628: 2048 words give programTop 0x7FF, 128 EEPROM bytes give eepromTop
// 0x7F, and core 14 gives word mask 0x3FFF, complement mask 0xC000 and stack depth 8.
ProcessorDescriptor SelectProcessor(int index)
{
    ProcessorDescriptor d;
    d.index = index;
    if (index < 0 || index >= kProcessorRows)
        return d;

    const Row& r = kRows[index];
    if (r.family != 0) {
        const bool is14 = r.core == 14;
        d.coreFamily = r.family;
        d.pinCount = r.pins;
        d.programTop = static_cast<uint16_t>(r.programWords - 1);
        // eepromTop is 0 both for a part without EEPROM and for a one-byte EEPROM;
        // FillExtraRegisters tells them apart by HasEepromCells.
        d.eepromTop = r.eepromBytes ? static_cast<uint16_t>(r.eepromBytes - 1) : 0;
        d.hwAddressBits = r.addressBits;
        d.wordMask = is14 ? 0x3FFF : 0x0FFF;
        d.complementMask = is14 ? 0xC000 : 0xF000;
        d.stackDepth = is14 ? 8 : 2;
        d.hwMapCode = r.mapCode;
        d.hwPeripheralCode = r.peripheralCode;
        d.hasComparator = r.flags & Flag::Cmp;
        d.hasAdc = r.flags & Flag::Adc;
        d.hasBrownOut = r.flags & Flag::Bor;
        d.mcLrCanBeIo = r.flags & Flag::Mio;
        d.isTiny6Pin = r.flags & Flag::Tiny;
        d.oscGp4Gp5 = r.flags & Flag::GP;
        d.oscRa4Ra5 = r.flags & Flag::RA45;
        d.oscRa6Ra7 = r.flags & Flag::RA67;
    }
    // This lookup runs for every row, name-only ones included.
    for (const IcdRow& icd : kIcdRows) {
        if (icd.index == index) {
            d.icdAreaStart = icd.areaStart;
            d.deviceId = icd.deviceId;
            d.deviceIdMask = icd.deviceIdMask;
            d.unprotectedConfigBits = icd.unprotectedBits;
        }
    }
    // This call must come after eepromTop is set, because the number of EEPROM cells it names is
    // read from it.
    FillNameTables(d);
    return d;
}

// Parts are listed in table order with slot 0 skipped, and the "PIC" prefix matches
// ProcessorDisplayName.
std::vector<PartChoice> PartsForEquipment(EquipmentKind kind)
{
    std::vector<PartChoice> parts;
    const uint8_t mask = MaskForEquipment(kind);
    const auto& list = ProcessorList();
    for (int i = 1; i < kProcessorSlots && !list[i].name.empty(); ++i)
        if (list[i].support & mask)
            parts.push_back(PartChoice{"PIC" + list[i].name, i});
    return parts;
}

// The page digit comes from status bit 5 (bits 5-6 on 16C58B) or PCLATH bits 3-4 on 16F877, e.g. a
// 16C58B status of 0x40 gives '2'; other processors show '-'.
char PageDigit(const ProcessorDescriptor& d, uint8_t status, uint8_t /*fsr*/, uint8_t pclath)
{
    switch (d.index) {
    case Proc::PIC12C509A:
    case Proc::PIC16C56A: return OneBit(status, kStatusSelectBit);
    case Proc::PIC16C58B: return TwoBits(status, kStatusSelectBit);
    case Proc::PIC16F877: return TwoBits(pclath, kPclathPageBit);
    default: return '-';
    }
}

// 14-bit parts take the bank from status bit 5 (bits 5-6 on 16F627/628/877), and 12C509A and
// 16C58B take it from FSR instead, e.g. a 16F84 status of 0x20 gives '1'.
char BankDigit(const ProcessorDescriptor& d, uint8_t status, uint8_t fsr, uint8_t /*pclath*/)
{
    switch (d.index) {
    case Proc::PIC16F84:
    case Proc::PIC16F84A:
    case Proc::PIC16C554:
    case Proc::PIC16C558:
    case Proc::PIC16C620A:
    case Proc::PIC16C621A:
    case Proc::PIC16C622A:
    case Proc::PIC16C710:
    case Proc::PIC16C711:
    case Proc::PIC16C715:
    case Proc::PIC12F629:
    case Proc::PIC12F675:
    case Proc::PIC16F630:
    case Proc::PIC16F676: return OneBit(status, kStatusSelectBit);
    case Proc::PIC16F627:
    case Proc::PIC16F628:
    case Proc::PIC16F877: return TwoBits(status, kStatusSelectBit);
    case Proc::PIC12C509A: return OneBit(fsr, kFsrBankBit);
    case Proc::PIC16C58B: return TwoBits(fsr, kFsrBankBit);
    default: return '-';
    }
}

// A word index outside the array fails the check instead of being read. The mask drops the low
// bits before the compare, e.g. 0x09A5 & 0x3FE0 = 0x09A0, which matches 16F877.
bool IcdDeviceCheck(const ProcessorDescriptor& d, const std::array<uint16_t, 8>& config)
{
    if (d.deviceIdWordIndex >= config.size())
        return false;
    return (config[d.deviceIdWordIndex] & d.deviceIdMask) == d.deviceId;
}

// All three tests must hold: word 4 equals 0x2F00, the DEBUG bit of word 7 is clear, and word 7
// has every unprotected bit set. For example, 0x3731 & 0x3330 gives 0x3330, and bit 0x800 is
// clear, so it passes.
bool IcdProtectionCheck(const ProcessorDescriptor& d, const std::array<uint16_t, 8>& config)
{
    const uint16_t configWord = config[kConfigWordIndex];
    return config[kIcdCheckWordIndex] == kIcdReadyWord && (configWord & kDebugBit) == 0 &&
           (configWord & d.unprotectedConfigBits) == d.unprotectedConfigBits;
}

}  // namespace zepa
