#pragma once
// The external language tool settings of a project: the control-file lines as the build options
// dialog stores them, writing the control file before the tool runs, and the suites' default
// settings offered by "Set Defaults".

#include "core/settings/ProjectSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace zepa {

enum class LanguageToolSuite { UserSettings = 0, PiccLite = 1, Picc = 2, ObjectAssembler = 3, Gputils = 4 };
constexpr int kLanguageToolSuites = 5;

// Suite names in the order of the selection list.
std::vector<std::string> LanguageToolSuiteNames();

// The dialog's OK for the control-file memo: lines 0..63 are kept (more are dropped) and
// BldLngLineNum becomes the index of the last non-empty line, -1 when all are empty.
void StoreControlFileLines(ProjectSettings& settings, const std::vector<std::string>& lines);

// Writes the control file named by BldLngCtrlFile (a relative name is taken from baseDirectory, the
// project directory): lines 0..BldLngLineNum, each ending in CR LF. BldLngLineNum is first limited to
// 63 and kept so. False when there are no lines (nothing is written), when the name lies outside
// baseDirectory or is a symbolic link, or the file could not be written.
bool WriteControlFile(ProjectSettings& settings, const std::string& baseDirectory);

// What "Set Defaults" puts into the dialog. Fields left empty keep what the dialog shows.
struct LanguageToolPreset {
    enum class Outcome { Filled, EnterManually, InvalidSelection } outcome = Outcome::Filled;
    std::string message;  // information (EnterManually) or error (InvalidSelection) text
    std::optional<std::string> executable;
    std::optional<std::string> commandLine;
    std::optional<bool> useControlFile;
    std::optional<std::string> controlFile;
    std::optional<std::vector<std::string>> controlLines;
};

// suite: the selection list index, -1 for no selection. processorName without "PIC" ("16F84A").
LanguageToolPreset LanguageToolDefaults(int suite, const std::string& processorName,
                                        const std::string& projectDirectory, const std::string& projectName);

}  // namespace zepa
