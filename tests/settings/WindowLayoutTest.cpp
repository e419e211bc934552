/*
 * Checks three forms of the same window layout against each other: a flat list of 67 integers in a
 * fixed order, the keys of an ini section, and the built-in arrangements chosen by screen width.
 * Reading an empty ini shows which default table fills missing keys, and a written section must
 * read back unchanged.
 */
#include "core/settings/WindowLayout.h"

#include "core/platform/IniFile.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

TEST(WindowLayout, SixtySevenValuesInStoredOrder)
{
    WindowLayout layout = SmallScreenLayout();
    const auto values = layout.ToValues();
    // Main Left, Top, Width, Height, State, InFront, then Srce ...
    EXPECT_EQ((std::array<int32_t, 11>{values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                       values[7], values[8], values[9], values[10]}),
              (std::array<int32_t, 11>{5, 5, 780, 550, 1, 1, 3, 2, 518, 203, -1}));
    // Chip (after Main, InFront and five windows of five values) has Left, Top, State only.
    EXPECT_EQ(values[31], 554);
    EXPECT_EQ(values[32], 194);
    EXPECT_EQ(values[33], -1);
    EXPECT_EQ(values[66], -1);  // BldrState
    EXPECT_EQ(WindowLayout::FromValues(values), layout);
}

TEST(WindowLayout, BuiltInArrangementFollowsScreenWidth)
{
    // The large arrangement starts at a width of exactly 1024; any smaller width, even 0, gives
    // the small one.
    EXPECT_EQ(BuiltInLayout(1023), SmallScreenLayout());
    EXPECT_EQ(BuiltInLayout(1024), LargeScreenLayout());
    EXPECT_EQ(BuiltInLayout(0), SmallScreenLayout());
    const WindowLayout large = LargeScreenLayout();
    EXPECT_EQ(large[LayoutWindow::Main], (WindowPlacement{5, 5, 1000, 730, 1}));
    EXPECT_EQ(large[LayoutWindow::Stpw], (WindowPlacement{545, 7, 0, 0, -1}));
    EXPECT_EQ(large[LayoutWindow::Bldr], (WindowPlacement{25, 34, 927, 486, -1}));
    EXPECT_EQ(SmallScreenLayout()[LayoutWindow::Cons], (WindowPlacement{8, 365, 567, 65, 1}));
}

TEST(WindowLayout, KeyNamesAndTheTwoReadingDefaultTables)
{
    EXPECT_EQ(LayoutPrefix(LayoutWindow::Sfrs), "Sfrs");
    EXPECT_EQ(LayoutPrefix(LayoutWindow::Bldr), "Bldr");
    EXPECT_FALSE(LayoutHasSize(LayoutWindow::Chip));
    EXPECT_TRUE(LayoutHasSize(LayoutWindow::Moni));

    // The empty file has no keys, so every value comes from the default table passed in, and the
    // two reads differ only where those tables differ, such as Main's Height and State.
    IniFile empty;
    const WindowLayout global = ReadWindowLayout(empty, "DefaultLayout", DefaultLayoutReadingDefaults());
    const WindowLayout project = ReadWindowLayout(empty, "ProjectLayout", ProjectLayoutReadingDefaults());
    EXPECT_EQ(global[LayoutWindow::Main], (WindowPlacement{5, 5, 780, 550, 1}));
    EXPECT_EQ(project[LayoutWindow::Main], (WindowPlacement{5, 5, 780, 500, 2}));
    EXPECT_EQ(global[LayoutWindow::Sfrs], (WindowPlacement{2, 270, 275, 180, 1}));
    EXPECT_EQ(project[LayoutWindow::Sfrs], (WindowPlacement{290, 280, 312, 110, -1}));
    EXPECT_EQ(global[LayoutWindow::Trac], (WindowPlacement{280, 380, 470, 70, -1}));
    EXPECT_EQ(global[LayoutWindow::Bldr].State, 1);
    EXPECT_EQ(project[LayoutWindow::Bldr].State, -1);
    EXPECT_EQ(project[LayoutWindow::Stck], (WindowPlacement{2, 260, 255, 180, -1}));
    EXPECT_EQ(global.InFront, 1);
    EXPECT_EQ(project.InFront, 1);
}

TEST(WindowLayout, WrittenKeysReadBack)
{
    WindowLayout layout = LargeScreenLayout();
    // These changes, including a negative Left, make a read that fell back to defaults fail the
    // comparison.
    layout.InFront = 0;
    layout[LayoutWindow::Trac] = WindowPlacement{-4, 7, 800, 600, 1};
    IniFile ini;
    WriteWindowLayout(ini, "L", layout);
    const auto keys = ini.KeyNames("L");
    // The ini order puts InFront first, ahead of Main's five keys, while ToValues puts it sixth;
    // from index 6 on both orders agree, so ChipLeft is again 31.
    ASSERT_EQ(keys.size(), 67u);
    EXPECT_EQ(keys[0], "InFront");
    EXPECT_EQ(keys[1], "MainLeft");
    EXPECT_EQ(keys[5], "MainState");
    EXPECT_EQ(keys[31], "ChipLeft");
    EXPECT_EQ(keys[33], "ChipState");
    EXPECT_EQ(keys[66], "BldrState");
    EXPECT_EQ(ini.ReadString("L", "TracLeft", ""), "-4");
    // The section is read back as lower-case l and still matches, and since all 67 keys are
    // present the reading defaults play no part.
    EXPECT_EQ(ReadWindowLayout(ini, "l", ProjectLayoutReadingDefaults()), layout);
}

}  // namespace
}  // namespace zepa
