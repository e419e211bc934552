#pragma once
#include <cstdint>

namespace zepa {

// Stored codes of the project's debugging equipment. Kinds 1, 3 and 5 are in-circuit debuggers.
enum class EquipmentKind : uint8_t {
    Demo = 0,
    XicdTk = 1,
    VxAlpha = 2,
    XicdVxAlpha = 3,
    VxBeta = 4,
    XicdVxBeta = 5,
    VxUsb = 6,
};

constexpr bool IsIcdKind(EquipmentKind k)
{
    return k == EquipmentKind::XicdTk || k == EquipmentKind::XicdVxAlpha || k == EquipmentKind::XicdVxBeta;
}

}  // namespace zepa
