/*
 * Tests CursorTracker, which turns each refresh snapshot of PC, program memory selection, source
 * line selection and active view into actions such as moving the PC marker, refilling the source
 * window or selecting a program line. Resolve compares the snapshot with what was last committed,
 * so every test starts after a first Resolve and Commit in SetUp; Commit records what the windows
 * now show so that those selections are not taken as user choices later.
 */
#include "core/views/CursorTracker.h"

#include <gtest/gtest.h>

#include <memory>

namespace zepa {
namespace {

// Highest program address that a source line may be matched to.
constexpr int kTop = 0x3FF;

class CursorTrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        info_->lineMap[3] = DebugInfo::MapEntry(0, 9);
        info_->lineMap[4] = DebugInfo::MapEntry(0, 10);
        info_->lineMap[9] = DebugInfo::MapEntry(0, 9);  // a line with code at two addresses
        info_->lineMap[kTop + 1] = DebugInfo::MapEntry(0, 20);  // beyond program memory: never chosen
        // The first refresh after loading follows the PC.
        const CursorActions first = tracker_.Resolve({0, -1, kNoLine, ActiveView::Other}, *info_, kTop);
        EXPECT_TRUE(first.movePcMarker);
        EXPECT_TRUE(first.refillSource);
        // Commits PC 0 with no source line, the state each test starts from.
        tracker_.Commit(0, kNoLine);
    }

    std::unique_ptr<DebugInfo> info_ = std::make_unique<DebugInfo>();
    CursorTracker tracker_;
};

TEST_F(CursorTrackerTest, PcMoveSelectsThePcAndRefillsTheSource)
{
    // A new PC of 4 moves both the marker and the cursor to address 4.
    const CursorActions actions = tracker_.Resolve({4, 0, kNoLine, ActiveView::Other}, *info_, kTop);
    EXPECT_TRUE(actions.movePcMarker);
    EXPECT_TRUE(actions.refillSource);
    EXPECT_EQ(actions.selectProgramLine, 4);
    EXPECT_EQ(tracker_.CursorAddress(), 4);
    EXPECT_EQ(tracker_.Pc(), 4);
}

TEST_F(CursorTrackerTest, NothingChangedDoesNothing)
{
    // The same PC and selection as committed produce no marker move, no refill and no line to
    // select (-1).
    const CursorActions actions = tracker_.Resolve({0, 0, kNoLine, ActiveView::ProgramMemory}, *info_, kTop);
    EXPECT_FALSE(actions.movePcMarker);
    EXPECT_FALSE(actions.refillSource);
    EXPECT_EQ(actions.selectProgramLine, -1);
}

TEST_F(CursorTrackerTest, ProgramMemorySelectionRefillsTheSourceOnlyWhenActive)
{
    // The cursor follows the program memory selection even when another view is active, but the
    // source is refilled only while program memory has focus.
    CursorActions actions = tracker_.Resolve({0, 7, kNoLine, ActiveView::Other}, *info_, kTop);
    EXPECT_FALSE(actions.refillSource);
    EXPECT_EQ(tracker_.CursorAddress(), 7);
    actions = tracker_.Resolve({0, 12, kNoLine, ActiveView::ProgramMemory}, *info_, kTop);
    EXPECT_TRUE(actions.refillSource);
    EXPECT_FALSE(actions.movePcMarker);
    EXPECT_EQ(tracker_.CursorAddress(), 12);
}

TEST_F(CursorTrackerTest, SourceSelectionFindsTheHighestAddressOfTheLine)
{
    CursorActions actions =
        tracker_.Resolve({0, 0, DebugInfo::MapEntry(0, 9), ActiveView::SourceCode}, *info_, kTop);
    EXPECT_EQ(actions.selectProgramLine, 9);
    EXPECT_EQ(tracker_.CursorAddress(), 9);
    EXPECT_TRUE(tracker_.CursorHasCode());

    // A line without code: the cursor address stays, but it has no code.
    actions = tracker_.Resolve({0, 9, DebugInfo::MapEntry(0, 11), ActiveView::SourceCode}, *info_, kTop);
    EXPECT_EQ(actions.selectProgramLine, -1);
    EXPECT_EQ(tracker_.CursorAddress(), 9);
    EXPECT_FALSE(tracker_.CursorHasCode());

    // Above the program top nothing is matched.
    tracker_.Resolve({0, 9, DebugInfo::MapEntry(0, 20), ActiveView::SourceCode}, *info_, kTop);
    EXPECT_FALSE(tracker_.CursorHasCode());
}

TEST_F(CursorTrackerTest, SourceSelectionIgnoredWhileAnotherWindowIsActive)
{
    // A source selection counts only while the source view has focus.
    const CursorActions actions =
        tracker_.Resolve({0, 0, DebugInfo::MapEntry(0, 10), ActiveView::ProgramMemory}, *info_, kTop);
    EXPECT_EQ(actions.selectProgramLine, -1);
    EXPECT_EQ(tracker_.CursorAddress(), 0);
}

TEST_F(CursorTrackerTest, CommittedSelectionsAreNotTakenAsUserChanges)
{
    // The source window moved its selection itself after a refill: not a user's choice.
    tracker_.Resolve({4, 0, kNoLine, ActiveView::SourceCode}, *info_, kTop);
    tracker_.Commit(4, DebugInfo::MapEntry(0, 10));
    const CursorActions actions =
        tracker_.Resolve({4, 4, DebugInfo::MapEntry(0, 10), ActiveView::SourceCode}, *info_, kTop);
    EXPECT_EQ(actions.selectProgramLine, -1);
    EXPECT_FALSE(actions.refillSource);

    // Reset forgets the committed state, so the next Resolve acts like a first refresh and moves
    // the PC marker.
    tracker_.Reset();
    EXPECT_TRUE(tracker_.Resolve({4, 4, kNoLine, ActiveView::Other}, *info_, kTop).movePcMarker);
}

}  // namespace
}  // namespace zepa
