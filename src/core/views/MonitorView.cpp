/*
 * Turns the eight monitored bytes into display rows, each labelled by its index and paired with
 * its project name.
 */
#include "core/views/MonitorView.h"

#include "core/base/NumberFormat.h"

namespace zepa {

namespace {
constexpr uint8_t kFirstPrintable = 32;
}  // namespace

MonitorRow MonitorRowOf(int index, const std::string& name, uint8_t value)
{
    MonitorRow row;
    row.label = std::to_string(index);
    row.name = name;
    row.hex = HexByte(value);
    row.decimal = std::to_string(value);
    row.binary = BinByte(value);
    // Control codes below 32 show as a blank; e.g. 10 gives " " and 65 gives "A".
    row.character = std::string(1, value < kFirstPrintable ? ' ' : static_cast<char>(value));
    return row;
}

std::array<MonitorRow, kMonitorValues> MonitorRows(const MonitorNames& names, const MonitorValues& values)
{
    std::array<MonitorRow, kMonitorValues> rows;
    for (int i = 0; i < kMonitorValues; ++i) {
        const auto at = static_cast<std::size_t>(i);
        rows[at] = MonitorRowOf(i, names[at], values[at]);
    }
    return rows;
}

}  // namespace zepa
