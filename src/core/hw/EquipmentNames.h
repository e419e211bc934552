#pragma once
// Names of the kinds of debugging equipment: the short one for captions and the tool bar, the long one
// for lists and the console.

#include "core/device/EquipmentKind.h"

#include <string>

namespace zepa {

// "DEMO", "XICD-TK", ...; "ERROR" for a code without a kind.
std::string EquipmentShortName(EquipmentKind kind);
// "DEMO mode (no hardware access)", "XICD-TK @ TORNIK", ...; empty for a code without a kind.
std::string EquipmentLongName(EquipmentKind kind);

}  // namespace zepa
