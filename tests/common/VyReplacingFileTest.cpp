// Files written from outside data: a new file renamed over its place, never through a link, and
// readable by its owner only; logs appended to, never through a link.

#include "common/VyReplacingFile.h"

#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Uses lstat so that a link reports itself and not its target. The mask removes the file type and
// keeps the permission and special bits.
mode_t ModeOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Counts direct entries, hidden ones included, so a temporary file left beside the target shows
// up.
std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class VyReplacingFileTest : public ::testing::Test {
protected:
    // With an open umask an owner-only mode can only come from the code under test. The mask
    // belongs to the whole process, so TearDown puts the old one back.
    void SetUp() override { previousMask_ = ::umask(0); }
    void TearDown() override { ::umask(previousMask_); }

    fs::path Folder() const { return folder_.Path(); }

    TestTemporaryHome folder_;
    mode_t previousMask_ = 0;
};

TEST_F(VyReplacingFileTest, ALinkUnderTheNameIsReplacedAndWhatItPointsToStays)
{
    const fs::path outside = Folder() / "outside.txt";
    TestTemporaryHome::WriteFile(outside, "keep me");
    fs::create_directories(Folder() / "in");
    const fs::path target = Folder() / "in" / "thumb.png";
    fs::create_symlink(outside, target);

    VyReplacingFile file(target);
    ASSERT_TRUE(file.Write("new ", 4));
    ASSERT_TRUE(file.Write("bytes", 5));
    EXPECT_TRUE(fs::is_symlink(target)) << "nothing replaced before the commit";
    ASSERT_TRUE(file.Commit());
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(TestTemporaryHome::ReadFile(target), "new bytes");
    EXPECT_EQ(TestTemporaryHome::ReadFile(outside), "keep me");
    EXPECT_EQ(ModeOf(target), 0600u) << "even with an open umask";
    // The object is still alive here, so the commit itself must have left no temporary file
    // behind.
    EXPECT_EQ(EntriesIn(Folder() / "in"), 1u);
}

TEST_F(VyReplacingFileTest, WithoutACommitTheOldFileStaysAndNothingIsLeftBeside)
{
    const fs::path target = Folder() / "page.indd";
    TestTemporaryHome::WriteFile(target, "old");
    {
        VyReplacingFile file(target);
        ASSERT_TRUE(file.Write("half", 4));
        // Shows that the write really made a file, so the count of one entry below proves that the
        // destructor removed it.
        EXPECT_TRUE(file.IsCreated());
    }
    EXPECT_EQ(TestTemporaryHome::ReadFile(target), "old");
    EXPECT_EQ(EntriesIn(Folder()), 1u);

    // Nothing is made for no bytes, unless committed.
    { VyReplacingFile unused(Folder() / "none"); }
    EXPECT_FALSE(fs::exists(Folder() / "none"));
    // A commit without any write makes an empty file, unlike the unused object above.
    VyReplacingFile empty(Folder() / "empty");
    ASSERT_TRUE(empty.Commit());
    EXPECT_EQ(TestTemporaryHome::ReadFile(Folder() / "empty"), "");
}

TEST_F(VyReplacingFileTest, AFolderUnderTheNameIsNeverReplaced)
{
    const fs::path target = Folder() / "folder";
    fs::create_directories(target / "inside");
    VyReplacingFile file(target);
    ASSERT_TRUE(file.Write("x", 1));
    // A file cannot be renamed over a folder. The failed commit must keep the reason in GetError
    // and remove its temporary file at once, since the object still exists when the entries are
    // counted.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.GetError(), EISDIR);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(EntriesIn(Folder()), 1u);
}

TEST_F(VyReplacingFileTest, AppendingNeverGoesThroughALinkAndMakesAnOwnerOnlyFile)
{
    const fs::path outside = Folder() / "outside.log";
    TestTemporaryHome::WriteFile(outside, "keep me");
    const fs::path planted = Folder() / "zelplugin.log";
    fs::create_symlink(outside, planted);
    // Cleared so that an ELOOP left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(OpenForAppendingNoFollow(planted), -1);
    // ELOOP is what open reports when O_NOFOLLOW meets a link.
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(TestTemporaryHome::ReadFile(outside), "keep me");

    const fs::path fresh = Folder() / "fresh.log";
    const int descriptor = OpenForAppendingNoFollow(fresh);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, "line\n", 5), 5);
    ::close(descriptor);
    EXPECT_EQ(ModeOf(fresh), 0600u);
    // The second open must neither truncate the file nor start at its beginning, so both lines
    // remain in order.
    const int again = OpenForAppendingNoFollow(fresh);
    ASSERT_GE(again, 0);
    ASSERT_EQ(::write(again, "more\n", 5), 5);
    ::close(again);
    EXPECT_EQ(TestTemporaryHome::ReadFile(fresh), "line\nmore\n");
}

} // namespace
