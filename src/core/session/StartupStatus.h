#pragma once
#include <cstdint>

namespace zepa {

// One byte shared by start-up and the equipment drivers.
enum class StartupStatus : uint8_t {
    Normal = 0,
    CreateRequested = 'V',  // the command-line project does not exist and the user agreed to create it
    NoProject = 'U',        // no project known at all (empty history)
    EquipmentFailed = 0xEC, // the equipment failed and DEMO mode was forced
};

}  // namespace zepa
