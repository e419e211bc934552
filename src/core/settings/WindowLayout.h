#pragma once
// The window arrangement stored in ZEPA.INI (default layout) and in every project file: 67 signed
// 32-bit values — Main Left, Top, Width, Height, State, then InFront, then Left, Top, Width, Height,
// State of each further window (Left, Top, State only for the chip and stopwatch windows).
// A State of -1 means the window is closed.

#include <array>
#include <cstdint>
#include <string_view>

namespace zepa {

class IniFile;

enum class LayoutWindow {
    Main, Srce, Prog, Data, Eepr, Sfrs, Chip, Stck, Wtch, Stpw, Moni, Cons, Trac, Bldr,
};
constexpr int kLayoutWindowCount = 14;
constexpr int kLayoutValueCount = 67;
constexpr int32_t kWindowClosed = -1;

// Key prefix of a window: "Main", "Srce", ... "Bldr".
std::string_view LayoutPrefix(LayoutWindow window);
// False for the chip and stopwatch windows, which keep no size.
bool LayoutHasSize(LayoutWindow window);

struct WindowPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;   // always 0 for windows without size
    int32_t Height = 0;  // always 0 for windows without size
    int32_t State = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct WindowLayout {
    std::array<WindowPlacement, kLayoutWindowCount> Windows{};
    int32_t InFront = 1;

    WindowPlacement& operator[](LayoutWindow w) { return Windows[static_cast<int>(w)]; }
    const WindowPlacement& operator[](LayoutWindow w) const { return Windows[static_cast<int>(w)]; }

    // The 67 values in stored order, and back.
    std::array<int32_t, kLayoutValueCount> ToValues() const;
    static WindowLayout FromValues(const std::array<int32_t, kLayoutValueCount>& values);

    bool operator==(const WindowLayout&) const = default;
};

// Built-in arrangements: for screens narrower than 1024 pixels, for 1024 or wider, and the choice.
WindowLayout SmallScreenLayout();
WindowLayout LargeScreenLayout();
WindowLayout BuiltInLayout(int screenWidth);

// Values used for keys missing from the "DefaultLayout" section of ZEPA.INI, and from the
// "ProjectLayout" section of a project file. The two tables differ.
WindowLayout DefaultLayoutReadingDefaults();
WindowLayout ProjectLayoutReadingDefaults();

// Every position within -32768..32767 and every size within 0..32767.
bool IsSaneLayout(const WindowLayout& layout);

// Key by key; a missing or unreadable key takes the value of `defaults`. When any position or size is out
// of range (see IsSaneLayout) the whole of `defaults` is returned.
WindowLayout ReadWindowLayout(const IniFile& ini, std::string_view section, const WindowLayout& defaults);
// InFront first, then the windows in order, each Left, Top, [Width, Height,] State; decimal.
void WriteWindowLayout(IniFile& ini, std::string_view section, const WindowLayout& layout);

}  // namespace zepa
