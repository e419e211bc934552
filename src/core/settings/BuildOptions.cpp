/*
 * Converts between the assembler's option string and the BuildOptions record. Parsing upper-cases
 * a copy and cuts off everything after the extra options marker, which is kept in its original
 * case. It then finds each switch group by substring search. Formatting writes the groups in a
 * fixed order, omits defaults that have no switch, and appends the extra text last.
 */
#include "core/settings/BuildOptions.h"

#include <array>
#include <cctype>
#include <utility>

namespace zepa {

namespace {

// Three switches per group; the macro group has two and uses its own array type.
template <typename Choice>
using SwitchTable = std::array<std::pair<Choice, const char*>, 3>;

// In the order the dialog lists them; parsing gives the later entries precedence.
constexpr SwitchTable<AsmRadix> kRadixSwitches{{
    {AsmRadix::Hexadecimal, "/RHEX"}, {AsmRadix::Decimal, "/RDEC"}, {AsmRadix::Octal, "/ROCT"}}};
constexpr SwitchTable<AsmWarningLevel> kWarningSwitches{{
    {AsmWarningLevel::AllMessages, "/W0"}, {AsmWarningLevel::WarningsAndErrors, "/W1"},
    {AsmWarningLevel::ErrorsOnly, "/W2"}}};
constexpr SwitchTable<AsmHexFormat> kHexSwitches{{
    {AsmHexFormat::Inhx8m, "/AINHX8M"}, {AsmHexFormat::Inhx8s, "/AINHX8S"}, {AsmHexFormat::Inhx32, "/AINHX32"}}};
constexpr std::array<std::pair<AsmMacroExpansion, const char*>, 2> kMacroSwitches{{
    {AsmMacroExpansion::On, "/M+"}, {AsmMacroExpansion::Off, "/M-"}}};

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

template <typename Choice, std::size_t N>
Choice ParseGroup(const std::string& switches, const std::array<std::pair<Choice, const char*>, N>& table,
                  Choice fallback)
{
    // Scans from the end so the later entry wins when several are present: "/RHEX /ROCT" gives
    // Octal.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (switches.find(it->second) != std::string::npos)
            return it->first;
    }
    return fallback;
}

template <typename Choice, std::size_t N>
void FormatGroup(std::string& out, const std::array<std::pair<Choice, const char*>, N>& table, Choice choice)
{
    // Only the matching entry is written; a Default choice has no entry and adds nothing.
    for (const auto& [value, text] : table) {
        if (value == choice) {
            out += ' ';
            out += text;
        }
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ParseTabSize(const std::string& switches)
{
    const auto at = switches.find("/T");
    // Needs "/T" followed by two characters; otherwise the default applies.
    if (at == std::string::npos || at + 3 >= switches.size())
        return kTabSizeDefault;
    const char tens = switches[at + 2];
    const char ones = switches[at + 3];
    // The tens digit is limited to 0 to 2, so "/T08" gives 8, "/T12" gives 12 and "/T8" falls back
    // to the default.
    if (tens < '0' || tens > '2' || !IsDigit(ones))
        return kTabSizeDefault;
    const int size = (tens - '0') * 10 + (ones - '0');
    // A two-digit value outside kTabSizeMin to kTabSizeMax also falls back to the default.
    return size >= kTabSizeMin && size <= kTabSizeMax ? size : kTabSizeDefault;
}

}  // namespace

BuildOptions ParseBuildOptions(std::string_view optionString)
{
    std::string switches = Upper(optionString);
    // Found in the upper-cased copy but cut from the original text; the offsets agree because
    // Upper replaces characters one for one.
    const auto marker = switches.find(kExtraOptionsMarker);
    BuildOptions options;
    if (marker != std::string::npos) {
        options.extraOptions = std::string(optionString.substr(marker + std::string_view(kExtraOptionsMarker).size()));
        // Truncated so that switches inside the extra text are not parsed.
        switches.resize(marker);
    }
    options.radix = ParseGroup(switches, kRadixSwitches, AsmRadix::Default);
    options.warningLevel = ParseGroup(switches, kWarningSwitches, AsmWarningLevel::Default);
    options.hexFormat = ParseGroup(switches, kHexSwitches, AsmHexFormat::Default);
    options.macroExpansion = ParseGroup(switches, kMacroSwitches, AsmMacroExpansion::Default);
    // Cross reference is on unless /X- is present; case sensitivity is off unless /C+ is present.
    options.crossReference = switches.find("/X-") == std::string::npos;
    options.caseSensitive = switches.find("/C+") != std::string::npos;
    // /P and /Q count wherever they appear before the marker.
    options.projectProcessor = switches.find("/P") != std::string::npos;
    options.quietMode = switches.find("/Q") != std::string::npos;
    options.tabSize = ParseTabSize(switches);
    return options;
}

std::string FormatBuildOptions(const BuildOptions& options)
{
    std::string out;
    FormatGroup(out, kRadixSwitches, options.radix);
    FormatGroup(out, kWarningSwitches, options.warningLevel);
    FormatGroup(out, kHexSwitches, options.hexFormat);
    FormatGroup(out, kMacroSwitches, options.macroExpansion);
    out += options.crossReference ? " /X+" : " /X-";
    out += options.caseSensitive ? " /C+" : " /C-";
    if (options.projectProcessor)
        out += " /P";
    if (options.quietMode)
        out += " /Q";
    // Only an in-range value other than the default is written, with a leading zero below 10 (8
    // becomes " /T08") so that ParseTabSize sees two digits.
    if (options.tabSize >= kTabSizeMin && options.tabSize <= kTabSizeMax && options.tabSize != kTabSizeDefault) {
        out += options.tabSize < 10 ? " /T0" : " /T";
        out += std::to_string(options.tabSize);
    }
    if (!options.extraOptions.empty()) {
        out += ' ';
        out += kExtraOptionsMarker;
        out += options.extraOptions;
    }
    return out;
}

BuildOptions DefaultBuildOptions() { return BuildOptions{}; }

}  // namespace zepa
