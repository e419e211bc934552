/*
 * Checks the text-based path helpers and the process-directory queries. SplitPath cuts a path into
 * a directory with its trailing slash, a name and an extension. JoinPath, WithTrailingSlash and
 * FullPath build paths. The remaining functions ask the file system about the program, the working
 * directory and existence.
 */
#include "core/platform/Paths.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

TEST(Paths, SplitIntoDirectoryNameAndExtension)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // The extension starts at the last '.' in the last component only: "dir.d/noext" has none,
    // ".." is a name, and "trailing." has "." as its extension.
    const Case cases[] = {
        {"/home/u/Proj/Example.ZPP", "/home/u/Proj/", "Example", ".ZPP"},
        {"Example.zpp", "", "Example", ".zpp"},
        {"Example", "", "Example", ""},
        {"dir/my.project.asm", "dir/", "my.project", ".asm"},
        {"dir.d/noext", "dir.d/", "noext", ""},
        {"/only/dir/", "/only/dir/", "", ""},
        {"trailing.", "", "trailing", "."},
        {"a/..", "a/", "..", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(Paths, JoinAndTrailingSlash)
{
    EXPECT_EQ(WithTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash("/a/b/"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash(""), "");
    EXPECT_EQ(JoinPath("/app", "ZEPA.INI"), "/app/ZEPA.INI");
    EXPECT_EQ(JoinPath("/app/", "ZEPA.INI"), "/app/ZEPA.INI");
    // A leading slash on the second part does not make it absolute: it is joined under the first
    // part with a single slash.
    EXPECT_EQ(JoinPath("/app/", "/Info/Help.chm"), "/app/Info/Help.chm");
    EXPECT_EQ(JoinPath("", "name"), "name");
}

TEST(Paths, FullPathResolvesRelativePartsByText)
{
    EXPECT_EQ(FullPath("Proj.ZPP", "/work/dir/"), "/work/dir/Proj.ZPP");
    EXPECT_EQ(FullPath("../other/./Proj", "/work/dir/"), "/work/other/Proj");
    // Absolute input ignores the base, "//" collapses, and "x/.." cancels out.
    EXPECT_EQ(FullPath("/abs//x/../y.zpp", "/ignored/"), "/abs/y.zpp");
    // A base without a trailing slash still counts as a directory, and the input's trailing slash
    // is kept.
    EXPECT_EQ(FullPath("sub/", "/w"), "/w/sub/");
    // ".." steps that would go above the root stop at "/".
    EXPECT_EQ(FullPath("../../..", "/a/"), "/");
    EXPECT_EQ(FullPath("", "/w/"), "/w/");
}

TEST(Paths, ApplicationDirectoryHoldsTheRunningProgram)
{
    const std::string app = ApplicationDirectory();
    ASSERT_FALSE(app.empty());
    EXPECT_EQ(app.back(), '/');
    EXPECT_EQ(app.front(), '/');
    // The running test binary is named test_platform, so it must be found in the reported
    // directory.
    EXPECT_TRUE(FileExists(app + "test_platform"));
}

TEST(Paths, CurrentDirectoryFollowsChangeDirectory)
{
    test::TempDir dir;
    const std::string before = CurrentDirectory();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '/');
    ASSERT_TRUE(ChangeDirectory(dir.Path()));
    // TempDir returns a canonical path ending in "/", so it can equal CurrentDirectory exactly.
    EXPECT_EQ(CurrentDirectory(), dir.Path());
    EXPECT_FALSE(ChangeDirectory(dir.File("missing")));
    EXPECT_FALSE(ChangeDirectory(""));
    // The original directory is restored so later tests run from where they started.
    ASSERT_TRUE(ChangeDirectory(before));
}

TEST(Paths, FileAndDirectoryExistence)
{
    test::TempDir dir;
    test::WriteFile(dir.File("f.txt"), "x");
    EXPECT_TRUE(FileExists(dir.File("f.txt")));
    EXPECT_FALSE(FileExists(dir.File("g.txt")));
    // FileExists is false for a directory and for an empty path, and DirectoryExists is false for
    // a file.
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists(dir.Path()));
    EXPECT_FALSE(DirectoryExists(dir.File("f.txt")));
}

}  // namespace
}  // namespace zepa
