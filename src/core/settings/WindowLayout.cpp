/*
 * Stores and restores the placement of the application's windows. Built-in tables give the small-
 * and large-screen arrangements and the reading defaults of the global and project layout
 * sections, and FromTable turns a table into a WindowLayout. ReadWindowLayout and
 * WriteWindowLayout map each window to INI keys made of its prefix plus Left, Top, Width, Height
 * and State, leaving out the size of the two windows without one. ToValues and FromValues pack the
 * same fields into a flat array. A read layout with any coordinate out of range is replaced by the
 * defaults as a whole.
 */
#include "core/settings/WindowLayout.h"

#include "core/platform/IniFile.h"

#include <string>

namespace zepa {

namespace {

// Indexed by the LayoutWindow value, as LayoutPrefix casts it. Key(1, "Left") gives "SrceLeft".
constexpr std::string_view kPrefixes[kLayoutWindowCount] = {
    "Main", "Srce", "Prog", "Data", "Eepr", "Sfrs", "Chip", "Stck", "Wtch", "Stpw", "Moni", "Cons", "Trac", "Bldr",
};

// One row per window: Left, Top, Width, Height, State (Width and Height 0 for windows without size).
using LayoutTable = int32_t[kLayoutWindowCount][5];

// Every built-in layout gets InFront 1, whatever the table holds.
WindowLayout FromTable(const LayoutTable& rows)
{
    WindowLayout layout;
    for (int w = 0; w < kLayoutWindowCount; ++w)
        layout.Windows[w] = WindowPlacement{rows[w][0], rows[w][1], rows[w][2], rows[w][3], rows[w][4]};
    layout.InFront = 1;
    return layout;
}

// Rows follow the order of kPrefixes; the two windows without size carry 0 width and height.
constexpr LayoutTable kSmallScreen = {
    {5, 5, 780, 550, 1},     {3, 2, 518, 203, -1},    {13, 11, 545, 227, 1},   {31, 28, 327, 146, -1},
    {424, 5, 310, 125, -1},  {285, 137, 233, 141, -1}, {554, 194, 0, 0, -1},   {7, 207, 256, 154, -1},
    {266, 136, 256, 162, -1}, {324, 3, 0, 0, -1},      {324, 3, 266, 174, -1},  {8, 365, 567, 65, 1},
    {22, 17, 583, 384, -1},  {6, 7, 731, 367, -1},
};

constexpr LayoutTable kLargeScreen = {
    {5, 5, 1000, 730, 1},    {3, 2, 576, 203, -1},    {31, 25, 545, 227, 1},   {59, 53, 327, 146, -1},
    {86, 78, 310, 125, -1},  {111, 103, 233, 141, -1}, {769, 367, 0, 0, -1},   {7, 257, 256, 154, -1},
    {268, 258, 256, 162, -1}, {545, 7, 0, 0, -1},      {545, 7, 266, 174, -1},  {4, 515, 586, 90, 1},
    {57, 55, 842, 490, -1},  {25, 34, 927, 486, -1},
};

constexpr LayoutTable kDefaultLayoutDefaults = {
    {5, 5, 780, 550, 1},     {0, 0, 540, 185, 1},     {15, 80, 550, 165, 1},   {420, 250, 330, 140, 1},
    {280, 270, 312, 110, 1}, {2, 270, 275, 180, 1},   {565, 0, 0, 0, 1},       {2, 270, 275, 180, 1},
    {2, 270, 275, 180, 1},   {565, 0, 0, 0, 1},       {565, 0, 266, 174, 1},   {280, 380, 470, 70, 1},
    {280, 380, 470, 70, -1}, {280, 380, 470, 70, 1},
};

constexpr LayoutTable kProjectLayoutDefaults = {
    {5, 5, 780, 500, 2},     {0, 0, 540, 185, 1},     {15, 80, 550, 165, 1},   {420, 250, 330, 140, 1},
    {280, 270, 312, 110, 1}, {290, 280, 312, 110, -1}, {565, 0, 0, 0, 1},      {2, 260, 255, 180, -1},
    {2, 270, 275, 180, 1},   {540, 5, 0, 0, -1},      {540, 5, 266, 174, -1},  {280, 380, 470, 70, 1},
    {280, 380, 470, 70, -1}, {280, 380, 470, 70, -1},
};

constexpr const char* kInFrontKey = "InFront";

std::string Key(int window, const char* field) { return std::string(kPrefixes[window]) + field; }

// Far beyond any desktop, yet small enough that position plus size can never overflow a window system's
// int arithmetic.
constexpr int32_t kMaxCoordinate = 32767;
constexpr int32_t kMinCoordinate = -32768;

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

std::string_view LayoutPrefix(LayoutWindow window) { return kPrefixes[static_cast<int>(window)]; }

// Chip and Stpw have only a position and a state, so no Width or Height is stored for them.
bool LayoutHasSize(LayoutWindow window) { return window != LayoutWindow::Chip && window != LayoutWindow::Stpw; }

// Per window: Left, Top, then Width and Height when the window has a size, then State, with
// InFront right after the first window's State. So the first window fills indices 0–5 and the
// second starts at 6. FromValues reads the same order, so the two must change together.
std::array<int32_t, kLayoutValueCount> WindowLayout::ToValues() const
{
    std::array<int32_t, kLayoutValueCount> values{};
    std::size_t i = 0;
    for (int w = 0; w < kLayoutWindowCount; ++w) {
        const WindowPlacement& p = Windows[w];
        values[i++] = p.Left;
        values[i++] = p.Top;
        if (LayoutHasSize(static_cast<LayoutWindow>(w))) {
            values[i++] = p.Width;
            values[i++] = p.Height;
        }
        values[i++] = p.State;
        if (w == 0) values[i++] = InFront;
    }
    return values;
}

// Windows without size keep the Width and Height of a default WindowPlacement.
WindowLayout WindowLayout::FromValues(const std::array<int32_t, kLayoutValueCount>& values)
{
    WindowLayout layout;
    std::size_t i = 0;
    for (int w = 0; w < kLayoutWindowCount; ++w) {
        WindowPlacement& p = layout.Windows[w];
        p.Left = values[i++];
        p.Top = values[i++];
        if (LayoutHasSize(static_cast<LayoutWindow>(w))) {
            p.Width = values[i++];
            p.Height = values[i++];
        }
        p.State = values[i++];
        if (w == 0) layout.InFront = values[i++];
    }
    return layout;
}

WindowLayout SmallScreenLayout() { return FromTable(kSmallScreen); }
WindowLayout LargeScreenLayout() { return FromTable(kLargeScreen); }
// Screen width 1024 or more takes the large layout; e.g. 1000 takes the small one.
WindowLayout BuiltInLayout(int screenWidth) { return screenWidth >= 1024 ? LargeScreenLayout() : SmallScreenLayout(); }
WindowLayout DefaultLayoutReadingDefaults() { return FromTable(kDefaultLayoutDefaults); }
WindowLayout ProjectLayoutReadingDefaults() { return FromTable(kProjectLayoutDefaults); }

// Left and Top must lie in -32768..32767, and Width and Height in 0..32767. State and InFront are
// not checked.
bool IsSaneLayout(const WindowLayout& layout)
{
    for (const WindowPlacement& p : layout.Windows) {
        if (!InRange(p.Left, kMinCoordinate, kMaxCoordinate) || !InRange(p.Top, kMinCoordinate, kMaxCoordinate) ||
            !InRange(p.Width, 0, kMaxCoordinate) || !InRange(p.Height, 0, kMaxCoordinate))
            return false;
    }
    return true;
}

// Each missing key falls back to the same field of `defaults`, and sizeless windows keep the
// default size.
WindowLayout ReadWindowLayout(const IniFile& ini, std::string_view section, const WindowLayout& defaults)
{
    WindowLayout layout = defaults;
    layout.InFront = ini.ReadInt(section, kInFrontKey, defaults.InFront);
    for (int w = 0; w < kLayoutWindowCount; ++w) {
        WindowPlacement& p = layout.Windows[w];
        const WindowPlacement& d = defaults.Windows[w];
        p.Left = ini.ReadInt(section, Key(w, "Left"), d.Left);
        p.Top = ini.ReadInt(section, Key(w, "Top"), d.Top);
        if (LayoutHasSize(static_cast<LayoutWindow>(w))) {
            p.Width = ini.ReadInt(section, Key(w, "Width"), d.Width);
            p.Height = ini.ReadInt(section, Key(w, "Height"), d.Height);
        }
        p.State = ini.ReadInt(section, Key(w, "State"), d.State);
    }
    // A damaged or hand-edited file gets the whole default arrangement rather than a window out of reach.
    return IsSaneLayout(layout) ? layout : defaults;
}

// Writes the same keys that ReadWindowLayout reads, so a written layout reads back unchanged.
// Sizeless windows get no Width or Height keys.
void WriteWindowLayout(IniFile& ini, std::string_view section, const WindowLayout& layout)
{
    ini.WriteInt(section, kInFrontKey, layout.InFront);
    for (int w = 0; w < kLayoutWindowCount; ++w) {
        const WindowPlacement& p = layout.Windows[w];
        ini.WriteInt(section, Key(w, "Left"), p.Left);
        ini.WriteInt(section, Key(w, "Top"), p.Top);
        if (LayoutHasSize(static_cast<LayoutWindow>(w))) {
            ini.WriteInt(section, Key(w, "Width"), p.Width);
            ini.WriteInt(section, Key(w, "Height"), p.Height);
        }
        ini.WriteInt(section, Key(w, "State"), p.State);
    }
}

}  // namespace zepa
