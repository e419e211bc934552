#pragma once
// Captions, control texts, console lines and messages of Options -> Global and Options -> Display, in
// one place.

#include <array>

namespace zepa::options_texts {

// ---- Options -> Global --------------------------------------------------------------------------------
constexpr const char* kGlobalCaption = "Options -> Global";
constexpr const char* kGlobalHelpTopic = "Dialogs_GlobalOptions";

constexpr const char* kPageAlpha = "VX &Alpha";
constexpr const char* kPageBeta = "VX &Beta";
constexpr const char* kPageVxUsb = "VX&USB + VX Beta";
constexpr const char* kPageEditor = "&Editor";
constexpr const char* kPageOther = "O&ther Options";

constexpr const char* kPortGroup = "Communication Port Setup";
// The port list: the entry's index is the stored mode (0 DEMO, 1-4 LPT1-LPT4, 5 LPTx).
constexpr std::array<const char*, 6> kPortEntries = {
    "DEMO Mode (no hardware access)", "LPT1", "LPT2", "LPT3", "LPT4", "LPTx",
};
constexpr const char* kBaseLabel = "Physical LPT Base Address (HEX)";
constexpr const char* kNoHardwareAccess = " - NO HARDWARE ACCESS!";
constexpr const char* kConnectorGroup = "Target Connector Usage";
// The connector list: entry 0 standard, entry 1 training board.
constexpr std::array<const char*, 2> kConnectorEntries = {
    "Standard: TriggerIn & TriggerOut Available",
    "TeachPad84 or DevPad84 Connected",
};
constexpr const char* kSerialLabel = "VXUSB Serial Number";
constexpr const char* kExternalEditorBox =
    "Use Built-In External Editor (LUMI.EXE) to View/Edit Project Source Files";
constexpr const char* kEquipmentGroup = "Select Equipment for New Project";
constexpr const char* kOpenLastProjectBox = "Open Last Project Automatically when ZEPA Starts";

constexpr const char* kBaseError =
    "ERROR: Invalid input!\rAllowed range: 100h ... FFFCh (number must be dividable by 4)";
constexpr const char* kSerialError = "ERROR: Invalid input!\rAllowed range: 0000 ... 9999\r(Use last 4 digits only).";

constexpr const char* kGlobalUnchanged = "Options->Global: unchanged";
constexpr const char* kGlobalChanging = "Options -> Global: changing options:";
constexpr const char* kNothingToChange = "Nothing to change.";

// ---- Options -> Display -------------------------------------------------------------------------------
constexpr const char* kDisplayCaption = "Options -> Display";
constexpr const char* kDisplayHelpTopic = "Dialogs_DisplayOptions";
// Group captions, in the order of DisplayWindow.
constexpr std::array<const char*, 3> kDisplayGroups = {" &Source Code ", " &Program Memory ", " &Console "};
constexpr const char* kFontButton = "Font";
constexpr const char* kColorButton = "Color";
constexpr const char* kBgColorButton = "BgColor";
constexpr const char* kDefaultButton = "Default";
constexpr const char* kFontSampleUnit = " pt";

// The file that keeps the display options across runs.
constexpr const char* kDisplaySection = "Display";
constexpr const char* kDisplayWriteErrorHead = "ERROR: Cannot save Display Option file:\r";
constexpr const char* kDisplayWriteErrorTail = "\r\rCheck, if the application directory allows for disk write access.";

// ---- Both ---------------------------------------------------------------------------------------------
constexpr const char* kOk = "&OK";
constexpr const char* kCancel = "&Cancel";
constexpr const char* kHelp = "&Help";

}  // namespace zepa::options_texts
