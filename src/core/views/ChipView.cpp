/*
 * Builds what the chip window draws. LabelsFor picks a fixed pin label table by pin count, core
 * family and on-chip features. MakePin parses the first name of each label into a port register,
 * its TRIS register and a bit, and ChipPinState then reads those two image cells for the pin's
 * level and direction. ReadChipSignals takes the four status-line flags from the last poll,
 * depending on which equipment is attached. ChipStatusText formats them, with Flag writing the
 * unknown mark for any flag that was not reported.
 */
#include "core/views/ChipView.h"

#include "core/views/DataViewTexts.h"

#include <initializer_list>

namespace zepa {

namespace {

using Labels = std::initializer_list<const char*>;

// 18-pin parts: the 16F84 layout, with analog inputs on RA0..RA3 where the chip has comparators or an
// A/D converter, and the 16C5x whose T0CKI is a pin of its own.
const Labels kDip18 = {"RA2", "RA3", "RA4/T0CKI", "MCLR", "VSS", "RB0/INT", "RB1", "RB2", "RB3",
                       "RB4", "RB5", "RB6", "RB7", "VDD", "OSC2", "OSC1", "RA0", "RA1"};
const Labels kDip18Analog = {"RA2/AN2", "RA3/AN3", "RA4/T0CKI", "MCLR", "VSS", "RB0/INT", "RB1", "RB2", "RB3",
                             "RB4", "RB5", "RB6", "RB7", "VDD", "OSC2", "OSC1", "RA0/AN0", "RA1/AN1"};
const Labels kDip18C5x = {"RA2", "RA3", "T0CKI", "MCLR", "VSS", "RB0", "RB1", "RB2", "RB3",
                          "RB4", "RB5", "RB6", "RB7", "VDD", "OSC2", "OSC1", "RA0", "RA1"};
const Labels kDip18F62x = {"RA2/AN2", "RA3/AN3", "RA4/T0CKI", "RA5/MCLR", "VSS", "RB0/INT", "RB1/RX", "RB2/TX",
                           "RB3/CCP1", "RB4/PGM", "RB5", "RB6/T1OSO", "RB7/T1OSI", "VDD", "RA6/OSC2",
                           "RA7/OSC1", "RA0/AN0", "RA1/AN1"};
// 8-pin parts.
const Labels kDip8C5xx = {"VDD", "GP5/OSC1", "GP4/OSC2", "GP3/MCLR", "GP2/T0CKI", "GP1", "GP0", "VSS"};
const Labels kDip8F629 = {"VDD", "GP5/OSC1", "GP4/OSC2", "GP3/MCLR", "GP2/T0CKI", "GP1/CIN-", "GP0/CIN+", "VSS"};
const Labels kDip8F675 = {"VDD", "GP5/OSC1", "GP4/AN3", "GP3/MCLR", "GP2/AN2", "GP1/AN1", "GP0/AN0", "VSS"};
const Labels kDip8Tiny = {"N/C", "VDD", "GP2/T0CKI", "GP1", "GP0", "N/C", "VSS", "GP3/MCLR"};
const Labels kDip8TinyCmp = {"N/C", "VDD", "GP2/COUT", "GP1/CIN-", "GP0/CIN+", "N/C", "VSS", "GP3/MCLR"};
const Labels kSot23 = {"GP0", "VSS", "GP1", "GP2/T0CKI", "VDD", "GP3/MCLR"};
const Labels kSot23Cmp = {"GP0/CIN+", "VSS", "GP1/CIN-", "GP2/COUT", "VDD", "GP3/MCLR"};
// 14-pin parts.
const Labels kDip14F630 = {"VDD", "RA5/OSC1", "RA4/OSC2", "RA3/MCLR", "RC5", "RC4", "RC3",
                           "RC2", "RC1", "RC0", "RA2/T0CKI", "RA1/CIN-", "RA0/CIN+", "VSS"};
const Labels kDip14F676 = {"VDD", "RA5/OSC1", "RA4/AN3", "RA3/MCLR", "RC5", "RC4", "RC3/AN7",
                           "RC2/AN6", "RC1/AN5", "RC0/AN4", "RA2/AN2", "RA1/AN1", "RA0/AN0", "VSS"};
// 40-pin parts.
const Labels kDip40 = {"MCLR", "RA0/AN0", "RA1/AN1", "RA2/AN2", "RA3/AN3", "RA4/T0CKI", "RA5/AN4", "RE0/AN5",
                       "RE1/AN6", "RE2/AN7", "VDD", "VSS", "OSC1", "OSC2", "RC0", "RC1", "RC2", "RC3",
                       "RD0", "RD1", "RD2", "RD3", "RC4", "RC5", "RC6/TX", "RC7/RX", "RD4", "RD5",
                       "RD6", "RD7", "VSS", "VDD", "RB0/INT", "RB1", "RB2", "RB3", "RB4", "RB5",
                       "RB6", "RB7"};

constexpr int kPortA = 0x05;
constexpr int kPortB = 0x06;
// So a pin's direction register is always its port address + 0x80, e.g. 0x06 -> 0x86.
constexpr int kTrisOffset = 0x80;  // TRIS of a port sits in bank 1 (the 12-bit TRIS at its pseudo-address)

// The port register that a "GPn" pin belongs to: GPIO is at 06 on the 12-bit cores, at 05 on the 14-bit.
int GpioAddress(const ProcessorDescriptor& processor)
{
    // Passed to MakePin for every "GPn" label of the package.
    return processor.Is12Bit() ? kPortB : kPortA;
}

// A pin's port and bit from the first name of its label: "RA0".."RE7" or "GP0".."GP7".
ChipPin MakePin(const char* label, int gpio)
{
    ChipPin pin;
    pin.label = label;
    const std::string& l = pin.label;
    int port = -1;
    char digit = 0;
    // "RA".."RE" map to 0x05..0x09, one address per letter, e.g. "RC3" -> port 0x07, bit 3.
    if (l.size() >= 3 && l[0] == 'R' && l[1] >= 'A' && l[1] <= 'E') {
        port = kPortA + (l[1] - 'A');
        digit = l[2];
    } else if (l.size() >= 3 && l[0] == 'G' && l[1] == 'P') {
        port = gpio;
        digit = l[2];
    }
    // A port pin needs a digit 0..7 and a name that ends there or at '/': "RB6/T1OSO" gives port
    // 0x06, TRIS 0x86, bit 6, while "VDD", "MCLR", "N/C" and "T0CKI" stay non-port pins.
    if (port >= 0 && digit >= '0' && digit <= '7' && (l.size() == 3 || l[3] == '/')) {
        pin.portAddress = port;
        pin.trisAddress = port + kTrisOffset;
        pin.bit = digit - '0';
    }
    return pin;
}

const Labels* LabelsFor(const ProcessorDescriptor& p, bool packageSmd)
{
    // A table is chosen by pin count first, then core family and features; a nullptr result makes
    // ChipPackageFor draw unlabelled pins.
    switch (p.pinCount) {
    case 6:
        if (packageSmd)
            return p.hasComparator ? &kSot23Cmp : &kSot23;
        return p.hasComparator ? &kDip8TinyCmp : &kDip8Tiny;
    case 8:
        // Among 8-pin parts, family 5 picks its table by A/D converter, family 2 has its own, and
        // any other family gets no table.
        if (p.coreFamily == 5)
            return p.hasAdc ? &kDip8F675 : &kDip8F629;
        return p.coreFamily == 2 ? &kDip8C5xx : nullptr;
    case 14: return p.coreFamily == 5 ? (p.hasAdc ? &kDip14F676 : &kDip14F630) : nullptr;
    case 40: return &kDip40;
    case 18:
        // Family 3 is checked first and oscRa6Ra7 next, so a chip with that flag gets the RA6/RA7
        // table whatever its analog features.
        if (p.coreFamily == 3)
            return &kDip18C5x;
        if (p.oscRa6Ra7)
            return &kDip18F62x;
        if (p.coreFamily == 1 || p.coreFamily == 4)
            return (p.hasComparator || p.hasAdc) ? &kDip18Analog : &kDip18;
        return nullptr;
    default: return nullptr;
    }
}

std::string Flag(const std::optional<bool>& value)
{
    // A flag the equipment did not report is shown with the kChipUnknown text.
    if (!value)
        return DataViewText::kChipUnknown;
    return *value ? "1" : "0";
}

}  // namespace

ChipPackage ChipPackageFor(const ProcessorDescriptor& processor, bool packageSmd)
{
    ChipPackage package;
    // The package mark depends only on isTiny6Pin, so it is set even when no label table is found.
    if (processor.isTiny6Pin)
        package.mark = packageSmd ? DataViewText::kChipSmd : DataViewText::kChipDip;
    const Labels* labels = LabelsFor(processor, packageSmd);
    if (!labels) {
        // A processor without parameters: an unlabelled package of its pin count.
        package.pins.resize(static_cast<std::size_t>(processor.pinCount > 0 ? processor.pinCount : 0));
        return package;
    }
    const int gpio = GpioAddress(processor);
    for (const char* label : *labels)
        package.pins.push_back(MakePin(label, gpio));
    return package;
}

PinState ChipPinState(const ChipPin& pin, const DataMemoryImage& image)
{
    PinState state;
    if (pin.portAddress < 0)
        return state;
    // Level comes from the pin's bit in the port register; the pin is an output when the same bit
    // of TRIS is 0, e.g. TRISB 0xFE makes RB0 an output.
    const bool high = (image.Get(static_cast<std::size_t>(pin.portAddress)) >> pin.bit) & 1u;
    state.level = high ? PinLevel::High : PinLevel::Low;
    state.output = ((image.Get(static_cast<std::size_t>(pin.trisAddress)) >> pin.bit) & 1u) == 0;
    return state;
}

std::string ChipCaption(int processorIndex)
{
    // An index outside the processor slots gives the caption prefix alone.
    const bool listed = processorIndex >= 0 && processorIndex < kProcessorSlots;
    return std::string(DataViewText::kChipCaptionPrefix) +
           (listed ? ProcessorList()[static_cast<std::size_t>(processorIndex)].name : std::string());
}

ChipSignals ReadChipSignals(EquipmentKind kind, const TargetSnapshot& target, const EmulatorReadings& readings)
{
    ChipSignals flags;
    // Checked in order: without hardware every flag stays unknown; the in-circuit debugger sets
    // only -MCLR; equipment other than the VX kinds reports nothing.
    if (!target.hardwareEnabled)
        return flags;
    if (target.fromIcd) {
        flags.mclrHigh = target.icdMclrHigh;
        return flags;
    }
    if (kind != EquipmentKind::VxAlpha && kind != EquipmentKind::VxBeta && kind != EquipmentKind::VxUsb)
        return flags;
    flags.mclrHigh = (readings.board & EmulatorBoard::McLrHigh) != 0;
    flags.resetFlag = (readings.status & EmulatorStatus::Reset) != 0;
    flags.triggerIn = (readings.board & EmulatorBoard::ExternalInput) != 0;
    // Only the VX Beta (also behind the VXUSB base) reports brown-out.
    if (kind != EquipmentKind::VxAlpha)
        flags.brownOut = (readings.status & EmulatorStatus::BrownOut) != 0;
    return flags;
}

std::string ChipStatusText(const ChipSignals& flags)
{
    using namespace DataViewText;
    // Each label is followed by its flag, in the order -MCLR, brown-out, reset flag, trigger
    // input.
    return kChipMclr + Flag(flags.mclrHigh) + kChipBrownOut + Flag(flags.brownOut) + kChipResetFlag +
           Flag(flags.resetFlag) + kChipTriggerIn + Flag(flags.triggerIn);
}

}  // namespace zepa
