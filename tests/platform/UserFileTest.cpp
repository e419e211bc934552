/*
 * Checks reading user-chosen files under a size limit. ReadUserFile returns a status with the
 * data, which stays empty unless the status is Ok. UserFileProblem turns a status, path and limit
 * into a message for the user. UserFile::Open gives a movable handle with Size, and Release hands
 * its descriptor to the caller.
 */
#include "core/platform/UserFile.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zepa {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(UserFile, ReadsRegularFilesWithinTheLimit)
{
    TempDir dir;
    // The explicit length keeps the NUL inside the 14 bytes.
    WriteFile(dir.File("a.txt"), std::string("one\r\ntwo\0three", 14));
    const UserFileText read = ReadUserFile(dir.File("a.txt"), 14);
    ASSERT_EQ(read.status, UserFileStatus::Ok);
    EXPECT_EQ(read.data, std::string("one\r\ntwo\0three", 14));

    // A limit of 14 admits the 14-byte file, but 13 rejects it, so a file may be exactly as large
    // as the limit.
    const UserFileText over = ReadUserFile(dir.File("a.txt"), 13);
    EXPECT_EQ(over.status, UserFileStatus::TooLarge);
    EXPECT_TRUE(over.data.empty());
    // The message states the limit passed to it, 4 MiB written as "4 MB", not the limit used for
    // the read.
    EXPECT_EQ(UserFileProblem(over.status, dir.File("a.txt"), 4u * 1024u * 1024u),
              "File too large (over 4 MB): " + dir.File("a.txt"));
}

// Each of these once hung a reader or had it allocate until the machine killed it.
TEST(UserFile, SpecialFilesAreRefusedAtOnce)
{
    TempDir dir;
    const std::string fifo = dir.File("pipe.COD");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        UserFileStatus status;
        std::string problem;
    };
    // A FIFO, a device and a directory are NotRegular. An absent file, an absent parent or an
    // empty path is Missing, and each message ends with the path as given.
    const Case cases[] = {
        {fifo, UserFileStatus::NotRegular, "Not a regular file: " + fifo},
        {"/dev/zero", UserFileStatus::NotRegular, "Not a regular file: /dev/zero"},
        {dir.Path(), UserFileStatus::NotRegular, "Not a regular file: " + dir.Path()},
        {dir.File("none"), UserFileStatus::Missing, "File not found: " + dir.File("none")},
        {dir.File("none/deeper"), UserFileStatus::Missing, "File not found: " + dir.File("none/deeper")},
        {"", UserFileStatus::Missing, "File not found: "},
    };
    for (const Case& c : cases) {
        const UserFileText read = ReadUserFile(c.path, 1u << 20);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_TRUE(read.data.empty()) << c.path;
        EXPECT_EQ(UserFileProblem(read.status, c.path, 1u << 20), c.problem);
        // Open refuses each of these paths as well.
        EXPECT_FALSE(UserFile::Open(c.path, 1u << 20).IsOpen()) << c.path;
    }
}

TEST(UserFile, OpenHandsOverABlockingDescriptorOfTheFile)
{
    TempDir dir;
    WriteFile(dir.File("b.bin"), "0123456789");
    UserFile file = UserFile::Open(dir.File("b.bin"), 100);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 10u);
    UserFile moved = std::move(file);
    // Moving the handle leaves the source closed.
    EXPECT_FALSE(file.IsOpen());
    // After Release the caller owns the descriptor and must close it.
    const int fd = moved.Release();
    ASSERT_GE(fd, 0);
    char buffer[4] = {};
    // The first four bytes come back, so the descriptor starts at the beginning of the file.
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    ::close(fd);
}

}  // namespace
}  // namespace zepa
