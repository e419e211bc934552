/*
 * Gives each equipment kind a short and a long display name from one table whose row is the kind's
 * numeric value. Find range-checks that value, so both lookups share one bound and fall back
 * instead of reading past the table.
 */
#include "core/session/EquipmentNames.h"

#include <array>
#include <cstddef>

namespace zepa {

namespace {

struct Names {
    const char* shortName;
    const char* longName;
};

// Indexed by the stored code.
constexpr std::array<Names, 7> kNames = {{
    {"DEMO", "DEMO mode (no hardware access)"},
    {"XICD-TK", "XICD-TK @ TORNIK"},
    {"VX Alpha", "VX Alpha"},
    {"XICD-VX @ A", "XICD-VX @ VX Alpha"},
    {"VX Beta", "VX Beta"},
    {"XICD-VX @ B", "XICD-VX @ VX Beta"},
    {"VXUSB", "VXUSB (VX Beta USB Interface)"},
}};

// A kind with value 7 or more finds no row, so EquipmentShortName answers "ERROR" and
// EquipmentLongName an empty string.
const Names* Find(EquipmentKind kind)
{
    const auto code = static_cast<std::size_t>(kind);
    return code < kNames.size() ? &kNames[code] : nullptr;
}

}  // namespace

std::string EquipmentShortName(EquipmentKind kind)
{
    const Names* names = Find(kind);
    return names ? names->shortName : "ERROR";
}

std::string EquipmentLongName(EquipmentKind kind)
{
    const Names* names = Find(kind);
    return names ? names->longName : "";
}

}  // namespace zepa
