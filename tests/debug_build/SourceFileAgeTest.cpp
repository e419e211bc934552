// Whether the sources are newer than the debug file, with file times set by hand.

#include "BuildTestSupport.h"

#include "core/debug/SourceFileAge.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

// Tests SourcesNewerThanDebugFile on a DebugInfo whose slots 0 and 3 name a main source and an
// include under inc/. SetUp gives the .COD file age -100 and the sources -200 and -300, so every
// source starts out older. Each test then moves one age or removes a file.
class SourceFileAgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = dir_.Write("Prog.ASM", "\tend\n");
        include_ = dir_.Write("inc/defs.inc", "\n");
        cod_ = dir_.Write("Prog.COD", std::string(512, '\0'));
        info_->sourceFiles[0] = SourceFile{"Prog.ASM", main_, 1};
        info_->sourceFiles[3] = SourceFile{"inc/defs.inc", include_, 1};
        SetFileAge(cod_, -100);
        SetFileAge(main_, -200);
        SetFileAge(include_, -300);
    }
    bool Newer() const { return SourcesNewerThanDebugFile(*info_, dir_.Path(), "Prog"); }

    TempDir dir_;
    std::unique_ptr<DebugInfo> info_ = std::make_unique<DebugInfo>();
    std::string main_, include_, cod_;
};

TEST_F(SourceFileAgeTest, OlderSourcesAreNotNewer) { EXPECT_FALSE(Newer()); }

TEST_F(SourceFileAgeTest, AnyLaterSourceIsNewer)
{
    SetFileAge(include_, -50);
    EXPECT_TRUE(Newer());
    SetFileAge(include_, -300);
    SetFileAge(main_, 0);
    EXPECT_TRUE(Newer());
}

// Equal times count as newer: main set to -100 matches the .COD age, and the check returns true.
TEST_F(SourceFileAgeTest, SameTimeCountsAsNewer)
{
    SetFileAge(main_, -100);
    EXPECT_TRUE(Newer());
}

TEST_F(SourceFileAgeTest, MissingDebugFileIsAlwaysOutOfDate)
{
    std::remove(cod_.c_str());
    EXPECT_TRUE(Newer());
}

TEST_F(SourceFileAgeTest, DeletedSourcesAndEmptyEntriesDoNotCount)
{
    std::remove(include_.c_str());
    EXPECT_FALSE(Newer());
    // With every slot emptied, no entry names a file, so nothing can be newer.
    info_->sourceFiles.fill(SourceFile{});
    EXPECT_FALSE(Newer());
}

}  // namespace
}  // namespace zepa::test
