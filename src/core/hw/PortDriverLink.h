#pragma once
// Opening the port driver: what the program gets is the driver's port access, or nothing when the
// driver is not there (not installed or not running) or turns the program away.

#include "core/platform/PortIo.h"

#include <memory>

namespace zepa {

// Why a driver that is there turned Open away.
enum class DriverRefusal { None, NotPermitted, Busy };

class PortDriverLink {
public:
    virtual ~PortDriverLink() = default;
    virtual std::unique_ptr<PortIo> Open() = 0;
    // Whether a handle this link opened can still reach the driver; a dead one is opened anew.
    virtual bool HandleValid(PortIo& /*handle*/) { return true; }
    // Why the last Open failed, when the driver said so; None when it was simply not there.
    virtual DriverRefusal LastRefusal() const { return DriverRefusal::None; }
};

}  // namespace zepa
