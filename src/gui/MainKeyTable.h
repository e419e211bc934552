#pragma once
// The keys the main window handles itself (TMain::HandleMainKey) and the window-wide help key, as the
// keyboard help page lists them next to the menu shortcuts. Kept beside the handler: a key added there
// is added here.

#include <array>

namespace zepa::gui {

struct MainKeyRow {
    const char* keys;
    const char* action;
};

inline constexpr std::array<MainKeyRow, 15> kMainKeyRows = {{
    {"Alt+X, Alt+Q, Ctrl+Q", "Exit and save the project"},
    {"Y, Z, Num *", "Reset"},
    {"X, Ctrl+R, \".\", \",\", Num .", "Run"},
    {"G", "Go from reset"},
    {"Num 0, Ctrl+H", "Halt"},
    {"Space", "Halt (in the watches window: edit the watch)"},
    {"A", "Build"},
    {"Alt+L", "Listing page of the build results"},
    {"Alt+C", "Crossreference page of the build results"},
    {"Ctrl+A", "Add or set up a watch"},
    {"Shift+0 ... Shift+9", "Watches window, page 0 to 9"},
    {"Esc", "End a long operation (many steps, a build tool)"},
    {"F1", "Help on the active window (the index when no window is active)"},
    {"Ctrl+F1", "Help on the window, tool bar or status bar (from its pop-up menu)"},
    {"Ctrl+W", "Hide the active debug window"},
}};

}  // namespace zepa::gui
