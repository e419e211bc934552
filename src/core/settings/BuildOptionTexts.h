/*
 * Plain constants with no logic, read directly by the dialog code. In a control or group text, '&'
 * marks the letter that follows as its keyboard mnemonic. Group titles carry a space on each side,
 * e.g. " &Radix ", so they stand off the frame line. The four item lists of the assembler page
 * pair with the switch tables of the build options. Their first item, "Default", writes no switch,
 * and the rest follow the tables' order.
 */
#pragma once
// Texts of the environment and build options dialogs: captions, control texts, the language tool
// suites and their default settings, and the dialogs' messages.

namespace zepa::build_option_texts {

constexpr const char* kEnvironmentCaption = "Project -> Environment Options";
constexpr const char* kBuildOptionsCaption = "Project -> Build Options";
// Help topic names passed to the help system, not texts shown to the user.
constexpr const char* kEnvironmentHelp = "Dialogs_EnvironmentOptions";
constexpr const char* kBuildOptionsHelp = "Dialogs_BuildOptions";
constexpr const char* kOk = "&OK";
constexpr const char* kCancel = "&Cancel";
constexpr const char* kHelp = "&Help";

// Environment flags.
constexpr const char* kCenterActiveLine = "Center Active Line in Source Code Window";
constexpr const char* kShowBreakWindow = "Show Break Window After Code Break";
constexpr const char* kShowSourceInProgMem = "Show Source Lines in Program Memory Window";
constexpr const char* kShowGutter = "Show Gutter in Source Code Window";
constexpr const char* kShowNonSource = "Show Non-Source Assembler Instructions in Source Code Window";
constexpr const char* kRunBuildAuto = "Run Build automatically when returning to ZEPA from LUMI";
constexpr const char* kCheckCodTime = "Check Source vs. Debug file date and time";
constexpr const char* kShowHeaderInfo = "Show Emulation/Debugger Header Information Message when opening hardware";
constexpr const char* kExecStartUpCode = "Execute Start-Up Code after Reset and Emulator Program Memory Upload";

// Assembler page.
constexpr const char* kAssemblerPage = "MPASM Assembler";
constexpr const char* kRadixGroup = " &Radix ";
// Items 1 to 3 match kRadixSwitches in order: /RHEX, /RDEC, /ROCT.
constexpr const char* kRadixItems[] = {"Default", "Hexadecimal", "Decimal", "Octal"};
constexpr const char* kWarningGroup = " &Warning Level ";
// Items 1 to 3 match /W0, /W1 and /W2.
constexpr const char* kWarningItems[] = {"Default", "All Messages", "Warnings and Errors", "Errors Only"};
constexpr const char* kHexGroup = " &Hex Output ";
// Each format after "Default" is written as /A followed by its own name.
constexpr const char* kHexItems[] = {"Default", "INHX8M", "INHX8S", "INHX32"};
constexpr const char* kMacroGroup = " &Macro Expansion ";
// "On" and "Off" are written as /M+ and /M-.
constexpr const char* kMacroItems[] = {"Default", "On", "Off"};
constexpr const char* kErrorFile = "&Error File";
constexpr const char* kListFile = "&List File";
constexpr const char* kCrossReference = "Cross R&eference File";
constexpr const char* kObjectFile = "O&bject File";
constexpr const char* kCaseSensitive = "Case &Sensitive";
constexpr const char* kProjectProcessor = "Use Project Selected &Processor Type";
constexpr const char* kQuietMode = "&Quiet Mode (close MPASMWIN automatically)";
// Label of the tab size field, whose value is written as a two-digit /T switch.
constexpr const char* kTabSize = "Tabelator Size";
// Text entered here is stored after the extra options marker, not parsed as switches.
constexpr const char* kExtraOptions = "E&xtra Options";
constexpr const char* kDefaultButton = "&Default";
// Confirmation text shown with the Default button.
constexpr const char* kAreYouSure = "Are you sure?";

// Language tool page.
constexpr const char* kLanguageToolPage = "Language Tool";
constexpr const char* kToolUse = "Run Language Tool within ZEPA";
constexpr const char* kBuildRunsTool = "Project -> Build runs the Language Tool";
constexpr const char* kBuildReloadsCod = "Project -> Build reloads COD file only";
constexpr const char* kSetDefaults = "Set Defaults";
constexpr const char* kExecutable = "Language Tool Executable (typically *.EXE or *.BAT file)";
constexpr const char* kCommandLine = "Language Tool Command Line";
constexpr const char* kControlFileUse = "Use Control File";
constexpr const char* kControlFile = "Control File (saved to selected location just before Language Tool launch)";
constexpr const char* kBrowseButton = "...";
constexpr const char* kBrowseTitle = "Browse";
// The file choosers' filters. Linux names are case-sensitive and a program needs no extension, so
// both spellings are offered and "any file" means any name.
constexpr const char* kExecutableFilter =
    "Executable (*.EXE *.exe);;Batch File (*.BAT *.bat);;Any file (*)";
constexpr const char* kAnyFileFilter = "Any file (*)";

// Language tool suites, in the order of the selection list.
constexpr const char* kSuiteUser = "- - -  user settings  - - -";
constexpr const char* kSuitePiccLite = "HI-TECH PICC Lite";
constexpr const char* kSuitePicc = "HI-TECH PICC";
constexpr const char* kSuiteObjectAsm = "Object Assembler (MPASM + MPLINK)";
constexpr const char* kSuiteGputils = "GNU PIC Utilities (gpasm + gplink)";

// Default executables of the two HI-TECH suites; they are Windows-style paths with forward
// slashes.
constexpr const char* kPiccLiteExecutable = "C:/PICCLITE/BIN/PICL.EXE";
constexpr const char* kPiccExecutable = "C:/HT-PIC/BIN/PICC.EXE";
// Two suffixes, one for a batch file and one for a shell script.
constexpr const char* kBuildBatchSuffix = "_build.BAT";
constexpr const char* kBuildScriptSuffix = "_build.sh";
// Path of the system shell.
constexpr const char* kShell = "/bin/sh";

// Shown when the dialog does not fill in the tool's parameters itself.
constexpr const char* kEnterManually = "Please, enter parameters manually!";
constexpr const char* kInvalidSelection = "Invalid selection!";

}  // namespace zepa::build_option_texts
