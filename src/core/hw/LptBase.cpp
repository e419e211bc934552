/*
 * Finds the I/O base of LPT1-LPT4 for a given file system root. FindLptBase maps LPTn to
 * parportN-1 and tries the kernel's base-addr file first, then /proc/ioports. It accepts a base
 * only if IsValidLptBase passes, and ReadLptBaseTable collects the four results with 0 for each
 * failure.
 */
#include "core/hw/LptBase.h"

#include "core/platform/Paths.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace zepa {

namespace {

constexpr const char* kParportFolder = "proc/sys/dev/parport/";
constexpr const char* kIoPorts = "proc/ioports";
constexpr const char* kParportName = "parport";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// from_chars parses the leading digits and ignores anything after them. Empty text or text with no
// digits gives nullopt.
std::optional<int64_t> ParseNumber(std::string_view text, int radix)
{
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// "888\t1912": the base, then the base of the extended registers.
std::optional<int64_t> BaseFromProcSys(const std::string& root, const std::string& name)
{
    std::ifstream in(JoinPath(root, std::string(kParportFolder) + name + "/base-addr"));
    std::string first;
    if (!(in >> first)) return std::nullopt;
    // Only the first whitespace-separated field is used, and it is decimal: "888\t1912" gives 888.
    return ParseNumber(first, 10);
}

// "  0378-037a : parport0": the first range the port claimed.
std::optional<int64_t> BaseFromIoPorts(const std::string& root, const std::string& name)
{
    std::ifstream in(JoinPath(root, kIoPorts));
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(" : ");
        // The name after " : " must match exactly, so a port with a longer name is not taken for
        // this one.
        if (colon == std::string::npos || Trim(std::string_view(line).substr(colon + 3)) != name) continue;
        const std::string_view range = Trim(std::string_view(line).substr(0, colon));
        // The start of the range is hexadecimal: "0378-037a" gives 0x378, which is 888, the same
        // value base-addr reports.
        return ParseNumber(range.substr(0, range.find('-')), 16);
    }
    return std::nullopt;
}

}  // namespace

int32_t FindLptBase(int n, const std::string& root)
{
    if (n <= 0 || n > kLptPortCount) return -1;
    // For example, n 1 is looked up as parport0.
    const std::string name = kParportName + std::to_string(n - 1);
    std::optional<int64_t> base = BaseFromProcSys(root, name);
    if (!base) base = BaseFromIoPorts(root, name);
    if (!base || !IsValidLptBase(*base)) return -1;
    return static_cast<int32_t>(*base);
}

LptBaseTable ReadLptBaseTable(const std::string& root)
{
    LptBaseTable table{};
    for (int n = 1; n <= kLptPortCount; ++n) {
        const int32_t base = FindLptBase(n, root);
        // A base of -1 becomes 0, which means no port.
        table[n] = base < 0 ? 0 : static_cast<uint16_t>(base);
    }
    return table;
}

}  // namespace zepa
