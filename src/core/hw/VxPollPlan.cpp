#include "core/hw/VxPollPlan.h"

#include "core/hw/DataMemoryImage.h"

namespace zepa {

namespace {

constexpr uint16_t kBigRamMap = 0x10;  // 16C5x memory-map bit: the larger register file
constexpr int kByteBits = 8;
constexpr uint16_t kStackLevels14 = 8;
constexpr uint16_t kStackLevels12 = 2;

void Add(VxPollPlan& plan, uint16_t first, uint16_t last) { plan.reads.push_back({first, last}); }
void Add(VxPollPlan& plan, uint16_t only) { plan.reads.push_back({only, only}); }

// W, latches, hold, stack levels and EEPROM cells.
void AddTail(VxPollPlan& plan, int latches, bool hold, uint16_t stackLevels, uint16_t eepromCells)
{
    Add(plan, DataAddress::W);
    Add(plan, DataAddress::LatchFirst, static_cast<uint16_t>(DataAddress::LatchFirst + latches - 1));
    if (hold) Add(plan, DataAddress::Hold);
    Add(plan, DataAddress::Stack, static_cast<uint16_t>(DataAddress::Stack + stackLevels - 1));
    // The 3-bit pointer of a 14-bit core wraps: only the count tells a full stack from an empty one.
    Add(plan, DataAddress::StackInUse);
    if (eepromCells) Add(plan, DataAddress::Eeprom, static_cast<uint16_t>(DataAddress::Eeprom + eepromCells - 1));
}

}  // namespace

VxPollPlan MakeVxPollPlan(const ProcessorDescriptor& p)
{
    VxPollPlan plan;
    switch (p.coreFamily) {
    case 1:  // 16F84, 16C71x: 80 bytes of registers; address 7 does not exist
        Add(plan, 1, 6);
        plan.zeroed.push_back(7);
        Add(plan, 8, 79);
        for (uint16_t a : {129, 133, 134, 136}) Add(plan, a);
        AddTail(plan, 2, true, kStackLevels14, 64);
        break;
    case 2:  // 12C5xx, 10F2xx
        Add(plan, 1, 31);
        if (!p.isTiny6Pin) Add(plan, 48, 63);
        for (uint16_t a : {129, 134}) Add(plan, a);
        AddTail(plan, 1, true, kStackLevels12, p.isTiny6Pin ? 0 : 16);
        break;
    case 3:  // 16C5x
        Add(plan, 1, 31);
        if (p.hwMapCode & kBigRamMap) {
            Add(plan, 48, 63);
            Add(plan, 80, 95);
            Add(plan, 112, 127);
        }
        for (uint16_t a : {129, 133, 134}) Add(plan, a);
        AddTail(plan, 2, false, kStackLevels12, 0);
        break;
    case 4:  // mid-range 14-bit
        Add(plan, 1, 335);
        Add(plan, 368, 415);
        Add(plan, 496, 511);
        AddTail(plan, 2, true, kStackLevels14, 128);
        break;
    case 5:  // 12F629/675, 16F630/676
        Add(plan, 1, 95);
        Add(plan, 128, 159);
        AddTail(plan, 2, true, kStackLevels14, 128);
        break;
    default: break;  // a processor without parameters: nothing to read
    }
    return plan;
}

int VxDebugWidth(uint16_t address, const ProcessorDescriptor& processor)
{
    const bool wide = address == DataAddress::Pc ||
                      (address >= DataAddress::Stack && address < DataAddress::Stack + kStackLevels14);
    return wide ? processor.hwAddressBits : kByteBits;
}

}  // namespace zepa
