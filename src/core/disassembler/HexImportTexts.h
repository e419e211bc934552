#pragma once
// Every text of File -> Import HEX File: the dialog's captions, the choosers, the checks and the line
// the log shows while the HEX file is translated.

namespace zepa::HexImportTexts {

inline constexpr const char* kCaption = "HEX File Import";
inline constexpr const char* kSourceGroup = " Source File - HEX ";
inline constexpr const char* kSelectSource = "Select &Source";
inline constexpr const char* kPartGroup = " &Part Type ";
inline constexpr const char* kDestinationGroup = " Destination File - ASM ";
inline constexpr const char* kSelectDestination = "Select &Destination";
inline constexpr const char* kTranslate = "&Translate HEX to ASM";
inline constexpr const char* kClose = "&Close";
inline constexpr const char* kHelp = "&Help";
inline constexpr const char* kHelpTopic = "Dialogs_ImportHex";

// The choosers: titles after the groups they fill.
inline constexpr const char* kSourceTitle = "Source File - HEX";
inline constexpr const char* kDestinationTitle = "Destination File - ASM";
inline constexpr const char* kHexFilter = "HEX files (*.HEX)";
inline constexpr const char* kAsmFilter = "Assembler files (*.ASM)";
inline constexpr const char* kHexExtension = ".HEX";
inline constexpr const char* kAsmExtension = ".ASM";
// The companion files beside the destination: the translation's log and its command file.
inline constexpr const char* kLogExtension = ".LOG";
inline constexpr const char* kCommandExtension = ".TMP";

inline constexpr const char* kSourceMissing = "Source file must be specified!";
inline constexpr const char* kSourceNotFound = "Source file does not exist!";
inline constexpr const char* kDestinationMissing = "Destination file must be specified!";
inline constexpr const char* kOverwrite = "Destination file already exists! Are you sure to overwrite it?";
inline constexpr const char* kLogFailed = "Failed to create disassembler log file!\r";
inline constexpr const char* kCommandFailed = "Failed to create disassembler control file!\r";

inline constexpr const char* kProcTypeKey = "ProcType=";
inline constexpr const char* kLogFileKey = "LogFile=";
inline constexpr const char* kInFileKey = "InFile=";
inline constexpr const char* kOutFileKey = "OutFile=";

inline constexpr const char* kBeingDisassembled = "SOURCE FILE IS BEING DISASSEMBLED...";

}  // namespace zepa::HexImportTexts
