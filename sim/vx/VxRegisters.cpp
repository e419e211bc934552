/*
 * Gives the value width each register's frame carries: control registers default to one bit and
 * status registers to eight, with the listed registers wider or narrower.
 */
#include "sim/vx/VxRegisters.h"

namespace zepa::sim {

int VxControl::Width(unsigned reg)
{
    switch (reg) {
    case BreakEnables:
    case BreakAddress:
    case ProcessorSetup:
    case EquipmentSetup:
    case BreakValueMask: return 16;
    case PrescalerSequencer: return 3;
    case ProgrammingKit: return 6;
    default: return 1;
    }
}

int VxStatus::Width(unsigned reg)
{
    switch (reg) {
    case Equipment: return 9;
    case Fpga: return 6;
    case StopwatchLow:
    case StopwatchHigh: return 16;
    case TracePointer: return 10;
    default: return 8;
    }
}

}  // namespace zepa::sim
