#pragma once
// The on-line help is a folder of HTML pages, one per topic, in the application directory:
// "Info/Help/" + topic + ".htm". Its entry page (topic "Index") stands for the whole help: when it is
// missing, help is off.

#include <array>
#include <string>

namespace zepa {

inline constexpr const char* kHelpFolder = "Info/Help/";
inline constexpr const char* kHelpIndexTopic = "Index";
inline constexpr const char* kHelpKeyboardTopic = "Zepa_Keyboard";
inline constexpr const char* kHelpAboutTopic = "General_About";

// Every topic the program opens. Each one is a page of the shipped help; the keyboard page is written
// at build time from the main window's own menus and keys, so it cannot fall behind them.
inline constexpr std::array<const char*, 35> kHelpTopics = {
    "Index",
    "Zepa_Keyboard",
    "General_About",
    "Zepa_Toolbar",
    "Zepa_Statusbar",
    "Windows_SourceCode",
    "Windows_ProgramMemory",
    "Windows_DataMemory",
    "Windows_EEPROM",
    "Windows_SfrRegisters",
    "Windows_Chip",
    "Windows_Stack",
    "Windows_Watches",
    "Windows_Stopwatch",
    "Windows_Monitor",
    "Windows_Console",
    "Windows_TraceMemory",
    "Windows_BuildResults",
    "Dialogs_NewProject",
    "Dialogs_EditProject",
    "Dialogs_EquipmentOptions",
    "Dialogs_EnvironmentOptions",
    "Dialogs_BuildOptions",
    "Dialogs_EditValue",
    "Dialogs_EventBreaksSetup",
    "Dialogs_WatchSetup",
    "Dialogs_WatchEdit",
    "Dialogs_ProgramDevice",
    "Dialogs_ProgFuses",
    "Dialogs_GlobalOptions",
    "Dialogs_DisplayOptions",
    "Dialogs_ImportHex",
    // Pages of the help itself, reached from the index rather than from a window.
    "General_Equipment",
    "General_FirstProject",
    "General_Debugging",
};

// Pages written at build time into the application directory rather than shipped as they are.
inline bool IsGeneratedHelpTopic(const std::string& topic) { return topic == kHelpKeyboardTopic; }

// Page of one topic, e.g. HelpTopicPath(app, "Zepa_Statusbar") = app + "Info/Help/Zepa_Statusbar.htm".
inline std::string HelpTopicPath(const std::string& applicationDirectory, const std::string& topic)
{
    return applicationDirectory + kHelpFolder + topic + ".htm";
}

// The file whose presence turns help on.
inline std::string HelpFilePath(const std::string& applicationDirectory)
{
    return HelpTopicPath(applicationDirectory, kHelpIndexTopic);
}

}  // namespace zepa
