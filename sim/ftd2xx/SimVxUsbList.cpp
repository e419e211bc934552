/*
 * Turns a comma-separated text into simulated FTDI device specs. Each entry is a serial number
 * optionally followed by colon-separated flags: off, locked, or id= with eight hex digits. The
 * list is taken from an environment variable, or from a default when that variable is unset.
 */
#include "sim/ftd2xx/SimVxUsbList.h"

#include <charconv>
#include <cstdlib>

namespace zepa::sim {

namespace {

constexpr std::string_view kSpaces = " \t";
constexpr std::string_view kIdFlag = "id=";
constexpr std::size_t kIdDigits = 8;

std::string_view Trim(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(kSpaces);
    // A text made only of spaces and tabs trims to an empty view.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

// Splits off the text up to `separator`; `rest` keeps what follows it.
std::string_view Next(std::string_view& rest, char separator)
{
    const std::size_t at = rest.find(separator);
    const std::string_view head = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
    return head;
}

}  // namespace

std::optional<SimFtdiDeviceSpec> ParseSimFtdiDevice(std::string_view entry)
{
    std::string_view rest = entry;
    const std::string_view serial = Next(rest, ':');
    // The serial must be 1 to 15 characters, with no space or tab.
    if (serial.empty() || serial.size() >= kFtSerialRoom || serial.find_first_of(kSpaces) != std::string_view::npos)
        return std::nullopt;
    SimFtdiDeviceSpec spec;
    spec.serial = std::string(serial);
    // more records whether another flag follows. "AB12:" therefore yields an empty flag, and the
    // whole entry is rejected.
    bool more = entry.find(':') != std::string_view::npos;
    while (more) {
        more = rest.find(':') != std::string_view::npos;
        const std::string_view flag = Next(rest, ':');
        if (flag == "off") {
            spec.boxPowered = false;
        } else if (flag == "locked") {
            spec.locked = true;
        } else if (flag.substr(0, kIdFlag.size()) == kIdFlag && flag.size() == kIdFlag.size() + kIdDigits) {
            const std::string_view digits = flag.substr(kIdFlag.size());
            uint32_t id = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id, 16);
            // The parse must consume every digit, so "id=1234567G" is rejected.
            if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
            spec.id = id;
        } else {
            return std::nullopt;
        }
    }
    return spec;
}

// Each entry is trimmed, empty entries are skipped, and invalid ones are dropped individually.
// "A1, ,B2:off:locked" gives two specs, with B2 both switched off and locked.
std::vector<SimFtdiDeviceSpec> ParseSimVxUsbList(std::string_view text)
{
    std::vector<SimFtdiDeviceSpec> devices;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view entry = Trim(Next(rest, ','));
        if (entry.empty()) continue;
        if (auto spec = ParseSimFtdiDevice(entry)) devices.push_back(std::move(*spec));
    }
    return devices;
}

std::vector<SimFtdiDeviceSpec> SimVxUsbListFromEnvironment()
{
    // An unset variable gives the default list; a variable set to empty text gives no devices.
    const char* text = std::getenv(kSimVxUsbVariable);
    return ParseSimVxUsbList(text ? text : kSimVxUsbDefaultList);
}

}  // namespace zepa::sim
