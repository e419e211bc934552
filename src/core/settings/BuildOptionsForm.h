#pragma once
// What the build options dialog shows and edits: the assembler switches of BuildOptMpAsm, the listing
// check boxes (shown only, never stored) and the external language tool settings with the control
// file's lines. The dialog fills its controls from a form and reads them back into one; OK stores the
// form into the project.

#include "core/settings/BuildOptions.h"
#include "core/settings/ProjectSettings.h"

#include <string>
#include <vector>

namespace zepa {

class Ui;

// The page in front when the dialog opens: the assembler's for ASM projects, the tool's for COD ones.
enum class BuildOptionsPage { Assembler, LanguageTool };
BuildOptionsPage FirstBuildOptionsPage(int32_t projectType);

// The assembler output files the page offers; the assembler is always asked for the default ones.
struct ListingFiles {
    bool errorFile = true;
    bool listFile = true;
    bool objectFile = false;

    bool operator==(const ListingFiles&) const = default;
};

struct LanguageToolSettings {
    bool use = false;
    int suite = 0;  // index into LanguageToolSuiteNames(); -1: no selection
    std::string executable;
    std::string commandLine;
    bool useControlFile = false;
    std::string controlFile;
    std::vector<std::string> controlLines;  // the memo, at most kBldLngLinesMax lines

    bool operator==(const LanguageToolSettings&) const = default;
};

// Which controls of the language tool page take input, and what the label under the check box says.
struct LanguageToolEnabling {
    const char* label = nullptr;
    bool toolControls = false;         // suite, "Set Defaults", executable, command line, "Use Control File"
    bool controlFileControls = false;  // control file name, its browse button, the memo
};
LanguageToolEnabling LanguageToolControls(bool use, bool useControlFile);

// The memo keeps at most kBldLngLinesMax lines: anything after them is cut off while typing.
std::vector<std::string> LimitControlLines(std::vector<std::string> lines);

struct BuildOptionsForm {
    BuildOptions assembler;
    ListingFiles listing;
    LanguageToolSettings tool;

    bool operator==(const BuildOptionsForm&) const = default;

    // The project's settings as the dialog opens on them; the memo holds lines 0..BldLngLineNum.
    static BuildOptionsForm Load(const ProjectSettings& project);

    // OK: the option string rebuilt from the assembler controls, the tool settings, and the memo's
    // lines with BldLngLineNum at the last one that holds text.
    void Store(ProjectSettings& project) const;

    // The option string the assembler controls stand for (F4 shows it).
    std::string OptionString() const { return FormatBuildOptions(assembler); }
    void ShowOptionString(Ui& ui) const;

    // "&Default": after the user confirmed, the assembler controls and the listing boxes as for a new
    // project. False when the user declined.
    bool SetAssemblerDefaults(Ui& ui);

    // "Set Defaults" for the selected suite: fills the tool settings it knows for the project's
    // processor (a table index) and name, or tells the user why it cannot.
    void SetToolDefaults(Ui& ui, int procType, const std::string& projectDirectory, const std::string& projectName);
};

}  // namespace zepa
