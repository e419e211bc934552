#pragma once
// Where the equipment layer finds its ports: the parallel-port access a kind of equipment goes through
// (the machine's ports, or the virtual ones of the simulated equipment) and the USB library.

#include "core/device/EquipmentKind.h"
#include "core/hw/HwFtd2xxEx.h"
#include "core/hw/HwLptAccess.h"

namespace zepa {

class EquipmentPorts {
public:
    virtual ~EquipmentPorts() = default;
    // The port access for `kind`, its LPT base table filled. The same object for the same kind.
    virtual HwLptAccess& PortAccessFor(EquipmentKind kind) = 0;
    // Whether the USB library is bound (binding it when that was not tried yet).
    virtual bool UsbLibraryBound() = 0;
    // The bound USB library the VXUSB driver finds and opens its unit through (binding it when that was
    // not tried yet); nullptr when it is not bound.
    virtual HwFtd2xxEx* UsbLibrary() { return nullptr; }
};

}  // namespace zepa
