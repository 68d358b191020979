/*
 * Runs a file wrapper through its life on real files in a temporary folder: opening, writing or
 * reading in blocks, closing, and deletion on close. The last constructor argument opens the file
 * at once; without it, Open has to come before the first read. The failures tried here show as
 * false or as a count of 0, so a caller has to look at the results.
 */
#include "common/VyFile.h"

#include "common/VyFileUtils.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
class VyFileTest : public ::testing::Test
{
protected:
    std::wstring PathOf(const char* name) const { return ToWidePath(folder_.Path() / name); }

    // The test framework builds a new fixture for each test, so no file carries over to the next
    // one.
    TestTemporaryHome folder_;
};
} // namespace

TEST_F(VyFileTest, WriteModeCreatesTheFileOnlyOnFirstWrite)
{
    const std::wstring path = PathOf("out.bin");
    VyFile file(path, 0x22, true);
    // Open in write mode is a state of the object with nothing on disk yet, so a bad path first
    // shows at Write.
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(fs::exists(ToFileSystemPath(path)));

    EXPECT_EQ(file.Write("abc", 3), 3u);
    EXPECT_EQ(file.Write("de", 2), 2u);
    EXPECT_TRUE(fs::exists(ToFileSystemPath(path)));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(TestTemporaryHome::ReadFile(ToFileSystemPath(path)), "abcde");
    // Size and path still answer after Close, so neither may depend on an open handle.
    EXPECT_EQ(file.GetSize(), 5u);
    EXPECT_EQ(file.GetPath(), path);
}

TEST_F(VyFileTest, WriteReplacesOldContent)
{
    const std::wstring path = PathOf("old.bin");
    TestTemporaryHome::WriteFile(ToFileSystemPath(path), "old content");
    VyFile file(path, 0x22, true);
    EXPECT_TRUE(fs::exists(ToFileSystemPath(path)));
    // The new text is shorter than the old, so bytes left over from "old content" would show.
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(TestTemporaryHome::ReadFile(ToFileSystemPath(path)), "new");
}

TEST_F(VyFileTest, ReadModeReadsInBlocksUntilTheEnd)
{
    const std::wstring path = PathOf("in.bin");
    TestTemporaryHome::WriteFile(ToFileSystemPath(path), "hello world");
    VyFile file(path, 0x21, false);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Open());

    std::array<char, 8> buffer{};
    // 11 bytes through a buffer of 8 arrive as 8, then 3, then 0 for the end.
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 8u);
    EXPECT_EQ(std::string(buffer.data(), 8), "hello wo");
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 3u);
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);
}

TEST_F(VyFileTest, MissingFileOrNoModeOpensNothing)
{
    VyFile missing(PathOf("missing.bin"), 0x21, true);
    EXPECT_FALSE(missing.IsOpen());
    char byte = 0;
    // The same 0 as at the end of a file; IsOpen tells the two apart.
    EXPECT_EQ(missing.Read(&byte, 1), 0u);

    VyFile noMode(PathOf("nomode.bin"), 0x20, false);
    EXPECT_FALSE(noMode.Open());
    EXPECT_FALSE(noMode.IsOpen());
}

TEST_F(VyFileTest, DeleteOnCloseRemovesTheFile)
{
    const std::wstring closed = PathOf("closed.bin");
    VyFile file(closed, 0x22, true);
    file.Write("x", 1);
    file.SetDeleteOnClose(true);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(fs::exists(ToFileSystemPath(closed)));

    // The destructor must delete as Close does, here with no Close call before it.
    const std::wstring destroyed = PathOf("destroyed.bin");
    {
        VyFile scoped(destroyed, 0x22, true);
        scoped.Write("x", 1);
        scoped.SetDeleteOnClose(true);
    }
    EXPECT_FALSE(fs::exists(ToFileSystemPath(destroyed)));

    VyFile unnamed(L"", 0x22, true);
    EXPECT_FALSE(unnamed.Close());
}

TEST_F(VyFileTest, WriteToAnUncreatableFileReportsNothingWritten)
{
    // Write does not create the missing parent folder.
    VyFile file(PathOf("no-such-folder/out.bin"), 0x22, true);
    EXPECT_EQ(file.Write("abc", 3), 0u);
}
