#pragma once
// The assembler option string of a project (BuildOptMpAsm) as the build options dialog shows it:
// one choice per radio group, the check boxes, the listing tab size and the extra options. The
// string is a row of switches, each after one blank, in a fixed order; extra options follow a
// " $$EXTRA$$" marker and are handed to the assembler as typed.

#include <string>
#include <string_view>

namespace zepa {

enum class AsmRadix { Default, Hexadecimal, Decimal, Octal };
enum class AsmWarningLevel { Default, AllMessages, WarningsAndErrors, ErrorsOnly };
enum class AsmHexFormat { Default, Inhx8m, Inhx8s, Inhx32 };
enum class AsmMacroExpansion { Default, On, Off };

constexpr int kTabSizeDefault = 8;  // written as no switch at all
constexpr int kTabSizeMin = 1;
constexpr int kTabSizeMax = 24;
constexpr const char* kExtraOptionsMarker = "$$EXTRA$$";

struct BuildOptions {
    AsmRadix radix = AsmRadix::Default;
    AsmWarningLevel warningLevel = AsmWarningLevel::Default;
    AsmHexFormat hexFormat = AsmHexFormat::Default;
    AsmMacroExpansion macroExpansion = AsmMacroExpansion::Default;
    bool crossReference = true;
    bool caseSensitive = false;
    bool projectProcessor = true;  // "/P": assemble for the project's processor
    bool quietMode = true;
    int tabSize = kTabSizeDefault;
    std::string extraOptions;

    bool operator==(const BuildOptions&) const = default;
};

// The dialog's state for an option string. Switches are looked for in upper case and only before the
// extra-options marker; where a group has several switches, the last one of the group's list wins.
// A "/T" not followed by a tab size 01..24 shows the default size.
BuildOptions ParseBuildOptions(std::string_view optionString);

// The option string for a dialog state, e.g. " /X+ /C- /P /Q" for the defaults.
std::string FormatBuildOptions(const BuildOptions& options);

// What the dialog's "&Default" button sets (the same as a fresh project's string).
BuildOptions DefaultBuildOptions();

}  // namespace zepa
