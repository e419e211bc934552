#pragma once
// Texts of the environment and build options: flag captions, language tool suites and their default
// settings, and the messages of "Set Defaults".

namespace zepa::build_option_texts {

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

// Language tool suites, in the order of the selection list.
constexpr const char* kSuiteUser = "- - -  user settings  - - -";
constexpr const char* kSuitePiccLite = "HI-TECH PICC Lite";
constexpr const char* kSuitePicc = "HI-TECH PICC";
constexpr const char* kSuiteObjectAsm = "Object Assembler (MPASM + MPLINK)";

constexpr const char* kPiccLiteExecutable = "C:/PICCLITE/BIN/PICL.EXE";
constexpr const char* kPiccExecutable = "C:/HT-PIC/BIN/PICC.EXE";
constexpr const char* kBuildBatchSuffix = "_build.BAT";

constexpr const char* kEnterManually = "Please, enter parameters manually!";
constexpr const char* kInvalidSelection = "Invalid selection!";

}  // namespace zepa::build_option_texts
