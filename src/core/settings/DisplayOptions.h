#pragma once
// Fonts and colours of the source code, program memory and console windows as Options -> Display sets
// them, with their defaults. They are kept across runs in a file of their own next to ZEPA.INI, so that
// ZEPA.INI keeps exactly the keys it always had.

#include "core/platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>

namespace zepa {

constexpr const char* kDisplayOptionsFileName = "ZEPADISP.INI";

enum class DisplayWindow { SourceCode = 0, ProgramMemory = 1, Console = 2 };
constexpr std::size_t kDisplayWindows = 3;

// Font style bits as stored.
enum FontStyleBit : uint32_t { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8 };

// Colours are 0x00BBGGRR, as everywhere else in the program.
struct WindowTextStyle {
    std::string fontName;   // as the font system names it (UTF-8)
    int32_t pointSize = 9;
    int32_t charSet = 238;  // Central European; kept with the font, the text is Windows-1250 anyway
    uint32_t fontStyle = 0; // FontStyleBit set
    uint32_t textColor = 0;
    uint32_t background = 0;

    bool operator==(const WindowTextStyle&) const = default;
};

struct DisplayOptions {
    std::array<WindowTextStyle, kDisplayWindows> windows{};

    WindowTextStyle& operator[](DisplayWindow w) { return windows[static_cast<std::size_t>(w)]; }
    const WindowTextStyle& operator[](DisplayWindow w) const { return windows[static_cast<std::size_t>(w)]; }
    bool operator==(const DisplayOptions&) const = default;
};

// Source code: "FixedSys" 9 pt, black on RGB A6 CA F0; program memory: "FixedSys" 9 pt, black on
// RGB C0 DC C0; console: "Courier New" 8 pt, green RGB 00 FF 00 on RGB 00 40 40; all character set 238,
// regular.
WindowTextStyle DefaultWindowTextStyle(DisplayWindow window);
DisplayOptions DefaultDisplayOptions();

// Only the console's text colour is chosen by the user; the lists colour their text with tags.
bool TextColorEditable(DisplayWindow window);

// What a sample shows of its font: "FixedSys, 9 pt".
std::string FontSampleText(const WindowTextStyle& style);

// ApplicationDirectory + "ZEPADISP.INI".
std::string DisplayOptionsPath(const std::string& applicationDirectory);

// The stored options; defaults for a missing file and for every missing or unusable key.
DisplayOptions ReadDisplayOptions(const std::string& path);

// Writes every key, keeping whatever else the file holds. On failure shows the error through `ui` and
// returns false.
bool WriteDisplayOptions(const DisplayOptions& options, const std::string& path, Ui& ui);

}  // namespace zepa
