#pragma once
// File -> Import HEX File: what the dialog offers and what Translate does. Translate writes the
// command file beside the destination and runs the disassembler on it, as the DisAssembler program
// does, then shows the log it wrote. The dialog only collects the texts and shows the log.

#include "core/device/DeviceParams.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

class Ui;

// The processors offered (those of DEMO that the DisAssembler translates) and the position of the one
// proposed.
std::vector<PartChoice> HexImportParts();
inline constexpr int kHexImportProposedPart = 1;

enum class HexImportFile { Source, Destination };

// The file name with the given extension. One that already has it in another letter case is kept, so
// a chosen "prog.hex" still names the chosen file.
std::string ForceExtension(const std::string& path, const std::string& extension);
// The file name with its extension replaced (or added).
std::string ChangeExtension(const std::string& path, const std::string& extension);

// Where the chooser opens: the directory of the current text (relative ones taken from
// baseDirectory) when it exists, else the project directory.
std::string HexImportStartDirectory(const std::string& text, const std::string& projectDirectory,
                                    const std::string& baseDirectory);

// Select Source / Select Destination: the chooser with the file kind's filter; the chosen name with its
// extension forced. std::nullopt when the chooser was cancelled.
std::optional<std::string> ChooseHexImportFile(Ui& ui, HexImportFile which, const std::string& text,
                                               const std::string& projectDirectory,
                                               const std::string& baseDirectory);

struct HexImportRequest {
    std::string source;
    std::string part;  // the processor's display name, e.g. "PIC16F84A"
    std::string destination;
    std::string baseDirectory;  // relative names are taken from here
};

enum class HexImportOutcome {
    Refused,     // a check failed and was reported; nothing was written
    Declined,    // the user kept the existing destination
    Translated,  // the ASM file was written
    Failed,      // the disassembler ran and reported an error in its log
};

// The lines the log view is to show now (each call replaces the former lines).
using HexImportLogView = std::function<void(const std::vector<std::string>&)>;

// Translate: the checks, the overwrite question, the log and command files, the run, the log shown.
HexImportOutcome TranslateHexImport(Ui& ui, const HexImportRequest& request, const HexImportLogView& showLog);

}  // namespace zepa
