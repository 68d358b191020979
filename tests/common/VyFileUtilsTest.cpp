/*
 * Checks the file helpers on real files, folders and links: path conversion, copy, move, delete,
 * clearing, times and name tests. A source that is not there is an ordinary outcome, reported as
 * false or 0, while an error from the system is raised as a filesystem_error that names the failed
 * step and its path. The link tests make sure that replacing or clearing stops at the link and
 * leaves alone what it points to. A table of failing calls at the end pins down error code, path
 * and step name over one prepared folder tree.
 */
#include "common/VyFileUtils.h"

#include "common/VyFile.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace fs = std::filesystem;

namespace
{
class VyFileUtilsTest : public ::testing::Test
{
protected:
    fs::path At(const char* name) const { return folder_.Path() / name; }
    // Several helpers take wide strings, while PathExists and CreateFolderIfMissing take the path
    // itself, so only the former need this.
    static std::wstring W(const fs::path& path) { return ToWidePath(path); }
    // Tests write to cleared/sub/deep/b.txt without making the folders first, so this has to
    // create missing parents.
    static void Write(const fs::path& path, const std::string& bytes) { TestTemporaryHome::WriteFile(path, bytes); }
    static std::string Read(const fs::path& path) { return TestTemporaryHome::ReadFile(path); }

    TestTemporaryHome folder_;
};
} // namespace

TEST(VyFileUtilsProfileTest, ProfileFolderIsHomeAndConfigFolderFollowsIt)
{
    ::setenv("HOME", "/some/home", 1);
    // HOME is returned as it stands; nothing here creates that folder first.
    EXPECT_EQ(GetUserProfileFolder(), "/some/home");
    EXPECT_EQ(GetConfigFolder(), "/some/home");
    ::unsetenv("HOME");
    EXPECT_FALSE(GetUserProfileFolder().empty()); // the user database entry
}

TEST_F(VyFileUtilsTest, WidePathsRoundTripThroughUtf8)
{
    // The name covers UTF-8 sequences of two, three and four bytes. U+1F600 does not fit in 16
    // bits, but wchar_t is 32 bits wide on Linux, so it is one character here and must not come
    // back as a surrogate pair.
    const std::wstring name = L"P\u00e1gina \u65e5\u672c \U0001F600.indd";
    const fs::path path = ToFileSystemPath(name);
    EXPECT_EQ(path.native(), "P\xc3\xa1gina \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80.indd");
    EXPECT_EQ(ToWidePath(path), name);
}

TEST_F(VyFileUtilsTest, CopyWithAndWithoutOverwrite)
{
    Write(At("src"), "source");
    Write(At("dst"), "target");
    fs::create_directory(At("folder"));

    EXPECT_FALSE(CopyFileIfExists(W(At("missing")), W(At("x")), true));
    // A folder counts as no file to copy, like a missing path. Both calls must return before the
    // target is created.
    EXPECT_FALSE(CopyFileIfExists(W(At("folder")), W(At("x")), true));
    EXPECT_FALSE(fs::exists(At("x")));

    EXPECT_TRUE(CopyFileIfExists(W(At("src")), W(At("new")), false));
    EXPECT_EQ(Read(At("new")), "source");

    // An existing target raises an error where a missing source returns false, so a caller can
    // tell a refused copy from one with nothing to copy.
    EXPECT_THROW(CopyFileIfExists(W(At("src")), W(At("dst")), false), fs::filesystem_error);
    EXPECT_EQ(Read(At("dst")), "target");
    EXPECT_TRUE(CopyFileIfExists(W(At("src")), W(At("dst")), true));
    EXPECT_EQ(Read(At("dst")), "source");
    EXPECT_EQ(Read(At("src")), "source");
    // A copy (of a checked-out document, above all) is its owner's alone.
    EXPECT_EQ(fs::status(At("dst")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A link under the target's name is replaced by the copy, never written through.
    Write(At("outside"), "keep me");
    fs::create_symlink(At("outside"), At("linked"));
    // The link itself counts as an existing target, so without overwrite the copy is refused.
    EXPECT_THROW(CopyFileIfExists(W(At("src")), W(At("linked")), false), fs::filesystem_error);
    EXPECT_TRUE(CopyFileIfExists(W(At("src")), W(At("linked")), true));
    EXPECT_FALSE(fs::is_symlink(At("linked")));
    EXPECT_EQ(Read(At("linked")), "source");
    EXPECT_EQ(Read(At("outside")), "keep me");
}

TEST_F(VyFileUtilsTest, MoveWithMissingSourceKeepsTheTarget)
{
    Write(At("dst"), "target");
    // Overwrite is allowed, yet the target has to survive: the source must be looked up before
    // anything is removed to make room.
    EXPECT_FALSE(MoveFileIfExists(W(At("missing")), W(At("dst")), true));
    EXPECT_EQ(Read(At("dst")), "target");

    Write(At("src"), "source");
    EXPECT_TRUE(MoveFileIfExists(W(At("src")), W(At("dst")), true));
    EXPECT_EQ(Read(At("dst")), "source");
    EXPECT_FALSE(fs::exists(At("src")));

    EXPECT_TRUE(MoveFileIfExists(W(At("dst")), W(At("moved")), false));
    EXPECT_EQ(Read(At("moved")), "source");
}

TEST_F(VyFileUtilsTest, DeleteReportsWhetherAFileWasThere)
{
    Write(At("file"), "x");
    EXPECT_TRUE(DeleteFileIfExists(W(At("file"))));
    EXPECT_FALSE(fs::exists(At("file")));
    EXPECT_FALSE(DeleteFileIfExists(W(At("file"))));
    // A missing parent folder also means the file is not there, and is no error.
    EXPECT_FALSE(DeleteFileIfExists(W(At("no-folder/file"))));
}

TEST_F(VyFileUtilsTest, ClearFolderKeepsTheFolderAndWhatLinksPointTo)
{
    const fs::path cleared = At("cleared");
    const fs::path outside = At("outside");
    Write(cleared / "a.txt", "a");
    Write(cleared / "sub" / "deep" / "b.txt", "b");
    Write(outside / "kept.txt", "kept");
    // A recursive delete that followed this link would remove kept.txt outside the folder. The
    // second link, one level down, checks that the rule holds during the descent and not just at
    // the top.
    fs::create_directory_symlink(outside, cleared / "link-to-outside");
    fs::create_directory_symlink(outside, cleared / "sub" / "nested-link");
    fs::create_symlink(outside / "kept.txt", cleared / "file-link");

    ClearFolder(W(cleared));

    EXPECT_TRUE(fs::is_directory(cleared));
    EXPECT_TRUE(fs::is_empty(cleared));
    EXPECT_EQ(Read(outside / "kept.txt"), "kept");

    // Nothing to do for a missing path or a file.
    EXPECT_NO_THROW(ClearFolder(W(At("missing"))));
    // Given a file, the call must not fall back to deleting it.
    ClearFolder(W(outside / "kept.txt"));
    EXPECT_EQ(Read(outside / "kept.txt"), "kept");
}

TEST_F(VyFileUtilsTest, LastWriteTimeIsInSecondsSince1970)
{
    Write(At("file"), "x");
    // 900 ms past the second tells cutting off from rounding: the result has to stay at 1700000000
    // and not become 1700000001.
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(1700000000))
                    + std::chrono::milliseconds(900);
    fs::last_write_time(At("file"), std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(GetLastWriteTime(W(At("file"))), 1700000000);
    EXPECT_EQ(GetLastWriteTime(W(At("missing"))), 0);
}

TEST_F(VyFileUtilsTest, CreateFolderIfMissingAcceptsWhatExists)
{
    Write(At("file"), "x");
    // An existing plain file is accepted without error, so a quiet return does not prove that
    // there is a folder at the path.
    EXPECT_NO_THROW(CreateFolderIfMissing(At("file")));
    EXPECT_EQ(Read(At("file")), "x");
    CreateFolderIfMissing(At("a/b/c"));
    EXPECT_TRUE(fs::is_directory(At("a/b/c")));
}

namespace
{
// One failing call together with the error it has to raise.
struct ErrorCase
{
    const char* name;
    // The root comes in as an argument, so the lambdas in the table need no captures.
    std::function<void(const fs::path& root)> call;
    // The step that fails inside the helper, which can differ from the helper's own name.
    const char* operation;
    std::errc code;
    const char* path1; // relative to the test folder
};

void PrepareErrorFixtures(const fs::path& root)
{
    // A symbolic link loop makes status fail with ELOOP even for root.
    fs::create_symlink(root / "loop", root / "loop");
    // A file where a path needs a folder provokes not_a_directory.
    TestTemporaryHome::WriteFile(root / "file", "x");
    // A folder with something in it cannot be removed, which provokes directory_not_empty.
    TestTemporaryHome::WriteFile(root / "full" / "inside", "x");
}
} // namespace

TEST_F(VyFileUtilsTest, FailuresNameTheirOperation)
{
    const fs::path root = folder_.Path();
    PrepareErrorFixtures(root);
    // The expected step is the one that failed, not the call made: copying from the loop already
    // fails on looking up the source, so it reports "exists" and never gets to "copy". path1 is
    // the source in the copy and move rows, even where the target causes the error, as in "copy
    // onto existing".
    const ErrorCase cases[] = {
        {"exists", [](const fs::path& r) { PathExists(r / "loop"); }, "exists", std::errc::too_many_symbolic_link_levels, "loop"},
        {"copy source", [](const fs::path& r) { CopyFileIfExists(W(r / "loop"), W(r / "x"), true); }, "exists", std::errc::too_many_symbolic_link_levels, "loop"},
        {"copy onto existing", [](const fs::path& r) { CopyFileIfExists(W(r / "file"), W(r / "full" / "inside"), false); }, "copy", std::errc::file_exists, "file"},
        {"delete", [](const fs::path& r) { DeleteFileIfExists(W(r / "loop")); }, "exists", std::errc::too_many_symbolic_link_levels, "loop"},
        {"delete full folder", [](const fs::path& r) { DeleteFileIfExists(W(r / "full")); }, "remove", std::errc::directory_not_empty, "full"},
        {"move", [](const fs::path& r) { MoveFileIfExists(W(r / "loop"), W(r / "x"), false); }, "exists", std::errc::too_many_symbolic_link_levels, "loop"},
        {"move through a file", [](const fs::path& r) { MoveFileIfExists(W(r / "full" / "inside"), W(r / "file" / "x"), false); }, "rename", std::errc::not_a_directory, "full/inside"},
        {"clear", [](const fs::path& r) { ClearFolder(W(r / "loop")); }, "exists", std::errc::too_many_symbolic_link_levels, "loop"},
        {"create below loop", [](const fs::path& r) { CreateFolderIfMissing(r / "loop" / "sub"); }, "exists", std::errc::too_many_symbolic_link_levels, "loop/sub"},
        {"create through a file", [](const fs::path& r) { CreateFolderIfMissing(r / "file" / "sub"); }, "create_directories", std::errc::not_a_directory, "file/sub"},
        {"file size", [](const fs::path& r) { VyFile(W(r / "loop"), 0x21, false).GetSize(); }, "file_size", std::errc::too_many_symbolic_link_levels, "loop"},
    };
    for (const ErrorCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A plain try block instead of EXPECT_THROW, because the code, path and text of the caught
        // error are checked as well.
        try {
            row.call(root);
            ADD_FAILURE() << "no error raised";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), std::make_error_code(row.code));
            EXPECT_EQ(error.path1(), root / row.path1);
            // Searching for the name between ": " and ":" keeps a word such as "copy" from
            // matching elsewhere in the text.
            EXPECT_NE(std::string(error.what()).find(std::string(": ") + row.operation + ":"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(VyFileUtilsTest, PathsThroughAFileOrTooLongCountAsMissing)
{
    Write(At("file"), "x");
    // These system errors mean that nothing can exist under the path, so they give false, unlike
    // the link loop above, which raises.
    EXPECT_FALSE(PathExists(At("file") / "below"));
    EXPECT_FALSE(PathExists(At("missing")));
    // 300 bytes is above the 255 that Linux file systems commonly allow for one name.
    EXPECT_FALSE(PathExists(folder_.Path() / std::string(300, 'n')));
    EXPECT_TRUE(PathExists(At("file")));
}

TEST(VyFileUtilsNameTest, OnlyOnePlainComponentIsAPlainFileName)
{
    // Only the exact names "." and ".." stand for folders, so "..." and "a..b" pass. The backslash
    // is refused although Linux allows it in a name.
    const struct
    {
        // A std::string with an explicit length keeps the null byte in the last row; a char
        // pointer would end at "a" and test a valid name.
        std::string name;
        bool plain;
    } cases[] = {
        {"page.indd", true},   {"x(12).indl", true}, {"...", true},     {".hidden", true},
        {"a..b", true},        {"", false},          {".", false},      {"..", false},
        {"../a", false},       {"a/b", false},       {"/etc", false},   {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
        const std::wstring wide(c.name.begin(), c.name.end());
        EXPECT_EQ(IsPlainFileName(wide), c.plain) << c.name;
    }
}
