/*
 * Constructs the VX Beta box first, then the firmware that drives it, sharing one clock.
 */
#include "sim/vxusb/VxUsbUnit.h"

namespace zepa::sim {

VxUsbUnit::VxUsbUnit(zepa::Clock& clock, VxBoxOptions boxOptions, VxUsbFirmwareOptions firmwareOptions)
    : box_(VxModel::Beta, clock, boxOptions), firmware_(box_, clock, firmwareOptions)
{
}

}  // namespace zepa::sim
