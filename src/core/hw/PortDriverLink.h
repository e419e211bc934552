#pragma once
// Opening the port driver: what the program gets is the driver's port access, or nothing when the
// driver is not there (not installed, not running, or busy with another program).

#include "core/platform/PortIo.h"

#include <memory>

namespace zepa {

class PortDriverLink {
public:
    virtual ~PortDriverLink() = default;
    virtual std::unique_ptr<PortIo> Open() = 0;
    // Whether a handle this link opened can still reach the driver; a dead one is opened anew.
    virtual bool HandleValid(PortIo& /*handle*/) { return true; }
};

}  // namespace zepa
