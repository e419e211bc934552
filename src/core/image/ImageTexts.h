/*
 * Holds the console lines and message-box texts of the image, ICD-code, debug-file and
 * build-results code as constants in zepa::ImageText. Callers concatenate them with paths,
 * addresses and numbers, for example kNotEmptyAt followed by a hex word.
 */
#pragma once
// The console lines and messages of the program image, the ICD code merge, the debug-file reader and
// the build results, kept together so that their wording lives in one place.

namespace zepa::ImageText {

// ICD code loading.
constexpr const char* kIcdLoading = "Loading ICD code into program memory.";
// Prefix for a console line that continues the one before it, as in kArrow + path.
constexpr const char* kArrow = " -> ";
constexpr const char* kIcdFileNotFoundLine = " -> FATAL ERROR: File not found.";
constexpr const char* kFileNotFoundBox = "File not found:\r\n";
// Ends in "0x" because the caller appends the word address as hex digits.
constexpr const char* kNotEmptyAt = "ERROR: Program memory is not empty at 0x";
// The caller appends the 1-based line number of the failing record.
constexpr const char* kHexFailedAtLine = " -> ERROR: HEX file load failed at line: ";
constexpr const char* kHexLoaded = " -> HEX file loaded.";
// Message-box texts break lines with "\r\n". This one also goes to the console and into
// image.icdCodeProblem.
constexpr const char* kUserCodeReplaced =
    "User code partially replaced by ICD code!\r\nDebugged program will probably work incorrectly!";
constexpr const char* kCannotLoadIcd = "Cannot load ICD Code from file:\r\n";

// Debug-file reader.
constexpr const char* kReadingFrom = "Reading debugging information from file:";
constexpr const char* kBuiltBy = "Built by: ";
constexpr const char* kBuiltAt = "Built at: ";
constexpr const char* kSourceMissing = "Cannot find this source file (specified in COD):\r\n --> ";
constexpr const char* kSourceNotRead = "Cannot read this source file (specified in COD):\r\n --> ";
constexpr const char* kSourceNewer = "This file has newer Date or Time than COD file!";
constexpr const char* kPathArrow = " --> ";
constexpr const char* kRebuildAdvice = " --> It is strongly recommended to re-build the project!";
// The 8 in this text matches kSourceFiles, so changing that constant means changing this text too.
constexpr const char* kSourcesLeftOut = "More than 8 source files: the source window shows the first 8; left out:";

// Local-variable listing (".SYL").
constexpr const char* kSylTitle = "LOCAL VARIABLE LISTING";
constexpr const char* kSylRule = "======================";
constexpr const char* kSylProject = "Project: ";

// Build results window.
constexpr const char* kBuildResultsCaption = "Build Results";
constexpr const char* kListingPage = "&Listing";
constexpr const char* kErrorsPage = "&Errors";
constexpr const char* kCrossrefPage = "&Crossreference";
constexpr const char* kLocalsPage = "Local &Variables";
// Each of these texts names its file kind by extension, matching the pages above.
constexpr const char* kListingNotFound = "Listing file (*.LST) not found.";
constexpr const char* kErrorsNotFound = "Error file (*.ERR) not found.";
constexpr const char* kCrossrefNotFound = "Crossreference file (*.XRF) not found.";
constexpr const char* kLocalsNotFound = "Local symbol file (*.SYL) not found.";
constexpr const char* kLocalsProbablyNone = "Local variables are probably not defined in this project.";
constexpr const char* kNoErrors = "No errors.";

}  // namespace zepa::ImageText
