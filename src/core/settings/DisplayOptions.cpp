/*
 * Keeps the fonts and colours of the three windows. ReadDisplayOptions starts from
 * DefaultWindowTextStyle and takes a stored key only when it passes its check. WriteDisplayOptions
 * puts every key back through UpdateIniFile. Windows are addressed by index 0..2, which must
 * follow DisplayWindow's values, because both the options array and the key prefixes are indexed
 * that way.
 */
#include "core/settings/DisplayOptions.h"

#include "core/platform/IniFile.h"
#include "core/settings/IniUpdate.h"
#include "core/settings/OptionsDialogTexts.h"

namespace zepa {

namespace {

using namespace options_texts;

constexpr const char* kFixedSys = "FixedSys";
constexpr const char* kCourierNew = "Courier New";
constexpr int32_t kListPoints = 9;
constexpr int32_t kConsolePoints = 8;
constexpr int32_t kCentralEurope = 238;

// Colours 0x00BBGGRR.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSourceBackground = 0xF0CAA6;   // RGB A6 CA F0
constexpr uint32_t kProgramBackground = 0xC0DCC0;  // RGB C0 DC C0
constexpr uint32_t kConsoleBackground = 0x404000;  // RGB 00 40 40
constexpr uint32_t kConsoleText = 0x00FF00;        // RGB 00 FF 00
constexpr uint32_t kMaxColor = 0xFFFFFF;

constexpr int32_t kMinPoints = 1;
constexpr int32_t kMaxPoints = 999;
constexpr int32_t kMaxCharSet = 255;
constexpr uint32_t kAllStyles = kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut;

// Key prefixes, those of the window layout.
constexpr std::array<const char*, kDisplayWindows> kPrefixes = {"Srce", "Prog", "Cons"};

// Index 0 with "FontSize" gives "SrceFontSize"; the prefix order must match DisplayWindow.
std::string Key(std::size_t window, const char* name) { return std::string(kPrefixes[window]) + name; }

// Out-of-range values are replaced whole, not clamped: a stored size of 0 gives back the fallback,
// 9 for the lists, rather than 1.
int32_t InRange(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value < low || value > high ? fallback : value;
}

// The fallback is passed to ReadInt too, so a missing key yields it. A negative stored number
// becomes a value above 0xFFFFFF after the cast and is rejected as well.
uint32_t ColorOr(const IniFile& ini, const std::string& key, uint32_t fallback)
{
    const auto value = static_cast<uint32_t>(ini.ReadInt(kDisplaySection, key, static_cast<int32_t>(fallback)));
    return value > kMaxColor ? fallback : value;
}

}  // namespace

WindowTextStyle DefaultWindowTextStyle(DisplayWindow window)
{
    switch (window) {
    case DisplayWindow::SourceCode: return {kFixedSys, kListPoints, kCentralEurope, 0, kBlack, kSourceBackground};
    case DisplayWindow::ProgramMemory: return {kFixedSys, kListPoints, kCentralEurope, 0, kBlack, kProgramBackground};
    // The console case leaves the switch for the last return, which also serves any value outside
    // the enum.
    case DisplayWindow::Console: break;
    }
    return {kCourierNew, kConsolePoints, kCentralEurope, 0, kConsoleText, kConsoleBackground};
}

DisplayOptions DefaultDisplayOptions()
{
    DisplayOptions options;
    for (std::size_t i = 0; i < kDisplayWindows; ++i)
        options.windows[i] = DefaultWindowTextStyle(static_cast<DisplayWindow>(i));
    return options;
}

bool TextColorEditable(DisplayWindow window) { return window == DisplayWindow::Console; }

std::string FontSampleText(const WindowTextStyle& style)
{
    return style.fontName + ", " + std::to_string(style.pointSize) + kFontSampleUnit;
}

std::string DisplayOptionsPath(const std::string& applicationDirectory)
{
    // No separator is inserted, so applicationDirectory must already end in one.
    return applicationDirectory + kDisplayOptionsFileName;
}

DisplayOptions ReadDisplayOptions(const std::string& path)
{
    DisplayOptions options = DefaultDisplayOptions();
    IniFile ini;
    // A file that is missing or fails to load leaves all three windows at their defaults.
    if (ini.Load(path) != IniLoadResult::Ok) return options;
    for (std::size_t i = 0; i < kDisplayWindows; ++i) {
        // Copied before style is overwritten, since both name the same array element.
        const WindowTextStyle fallback = options.windows[i];
        WindowTextStyle& style = options.windows[i];
        style.fontName = ini.ReadString(kDisplaySection, Key(i, "FontName"), fallback.fontName);
        // A key that is present but empty reads as an empty name, and that falls back to the
        // default too.
        if (style.fontName.empty()) style.fontName = fallback.fontName;
        style.pointSize = InRange(ini.ReadInt(kDisplaySection, Key(i, "FontSize"), fallback.pointSize), kMinPoints,
                                  kMaxPoints, fallback.pointSize);
        style.charSet = InRange(ini.ReadInt(kDisplaySection, Key(i, "FontCharSet"), fallback.charSet), 0,
                                kMaxCharSet, fallback.charSet);
        const auto styleBits = static_cast<uint32_t>(ini.ReadInt(kDisplaySection, Key(i, "FontStyle"), 0));
        // Any bit beyond the four known ones rejects the whole value: 5 (bold and underline) is
        // kept, 16 brings back the default. A missing key reads as 0, regular.
        style.fontStyle = (styleBits & ~kAllStyles) != 0 ? fallback.fontStyle : styleBits;
        style.textColor = ColorOr(ini, Key(i, "Color"), fallback.textColor);
        style.background = ColorOr(ini, Key(i, "BgColor"), fallback.background);
    }
    return options;
}

bool WriteDisplayOptions(const DisplayOptions& options, const std::string& path, Ui& ui)
{
    const bool written = UpdateIniFile(path, [&](IniFile& ini) {
        for (std::size_t i = 0; i < kDisplayWindows; ++i) {
            const WindowTextStyle& style = options.windows[i];
            ini.WriteString(kDisplaySection, Key(i, "FontName"), style.fontName);
            ini.WriteInt(kDisplaySection, Key(i, "FontSize"), style.pointSize);
            ini.WriteInt(kDisplaySection, Key(i, "FontCharSet"), style.charSet);
            ini.WriteInt(kDisplaySection, Key(i, "FontStyle"), static_cast<int32_t>(style.fontStyle));
            ini.WriteHex(kDisplaySection, Key(i, "Color"), style.textColor);
            ini.WriteHex(kDisplaySection, Key(i, "BgColor"), style.background);
        }
    });
    // The message wraps the failing path between the two text pieces.
    if (!written) ui.Message(MsgKind::Error, std::string(kDisplayWriteErrorHead) + path + kDisplayWriteErrorTail);
    return written;
}

}  // namespace zepa
