/*
 * Both names come from the equipment table row of the kind; a code beyond the table gets "ERROR"
 * or an empty name.
 */
#include "core/hw/EquipmentNames.h"

#include "core/hw/EquipmentTable.h"

namespace zepa {

std::string EquipmentShortName(EquipmentKind kind)
{
    const std::optional<EquipmentRow> row = FindEquipmentRow(kind);
    return row ? row->shortName : "ERROR";
}

std::string EquipmentLongName(EquipmentKind kind)
{
    const std::optional<EquipmentRow> row = FindEquipmentRow(kind);
    return row ? row->longName : "";
}

}  // namespace zepa
