// Extracting single entries of archives made with GNU tar: what is written, what is refused, and
// where it lands.

#include "common/ZelCompression.h"

#include "ScopedTempFolder.h"
#include "common/VyImportImageException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

/** A tar made by GNU tar from a folder of a regular file, an empty file, a set-uid file, a symbolic
    link, a hard link and a second regular file, in that order; and an empty output folder. */
class ZelCompressionExtractTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source_ = folder_.Path() / "source";
        out_ = folder_.Path() / "out";
        fs::create_directories(source_);
        fs::create_directories(out_);
        std::string binary(70000, '\0');
        for (std::size_t i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<char>((i * 131) & 0xFF);
        WriteText(source_ / "photo.jpg", binary);
        WriteText(source_ / "empty.txt", "");
        WriteText(source_ / "setuid.bin", "run me");
        ::chmod((source_ / "setuid.bin").c_str(), 04755);
        fs::create_symlink("photo.jpg", source_ / "link.jpg");
        fs::create_hard_link(source_ / "photo.jpg", source_ / "hard.jpg");
        WriteText(source_ / "last.txt", "last");
        archive_ = folder_.Path() / "item.tar.gz";
        const std::string command = "tar -czf '" + archive_.string() + "' -C '" + source_.string()
                                    + "' photo.jpg empty.txt setuid.bin link.jpg hard.jpg last.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    bool Extract(const std::wstring& entry, const fs::path& output)
    {
        ZelCompression archive(archive_.wstring());
        return archive.OpenForRead() && archive.ExtractEntry(entry, output.wstring());
    }

    ScopedTempFolder folder_;
    fs::path source_;
    fs::path out_;
    fs::path archive_;
};

TEST_F(ZelCompressionExtractTest, RegularAndEmptyEntriesAreWrittenByteIdenticalUnderTheCallersName)
{
    ASSERT_TRUE(Extract(L"photo.jpg", out_ / "mine.jpg"));
    EXPECT_EQ(FileText(out_ / "mine.jpg"), FileText(source_ / "photo.jpg"));
    ASSERT_TRUE(Extract(L"empty.txt", out_ / "empty.txt"));
    EXPECT_TRUE(fs::is_regular_file(out_ / "empty.txt"));
    EXPECT_EQ(fs::file_size(out_ / "empty.txt"), 0u);
    EXPECT_FALSE(fs::exists(out_ / "photo.jpg")) << "the archive's name never reaches the disk";
}

TEST_F(ZelCompressionExtractTest, NamesAreComparedExactly)
{
    EXPECT_FALSE(Extract(L"PHOTO.JPG", out_ / "x"));
    EXPECT_FALSE(Extract(L"photo", out_ / "x"));
    EXPECT_FALSE(Extract(L"", out_ / "x"));
    EXPECT_FALSE(fs::exists(out_ / "x"));
    ZelCompression closed(archive_.wstring());
    EXPECT_FALSE(closed.ExtractEntry(L"photo.jpg", (out_ / "x").wstring())) << "not open";
}

TEST_F(ZelCompressionExtractTest, ASecondExtractionFindsOnlyLaterEntries)
{
    ZelCompression archive(archive_.wstring());
    ASSERT_TRUE(archive.OpenForRead());
    ASSERT_TRUE(archive.ExtractEntry(L"setuid.bin", (out_ / "a").wstring()));
    EXPECT_TRUE(archive.ExtractEntry(L"last.txt", (out_ / "b").wstring()));
    EXPECT_FALSE(archive.ExtractEntry(L"photo.jpg", (out_ / "c").wstring())) << "behind the position";
    EXPECT_EQ(FileText(out_ / "b"), "last");
    EXPECT_FALSE(fs::exists(out_ / "c"));
}

TEST_F(ZelCompressionExtractTest, LinksAreRefusedAndNothingIsCreated)
{
    EXPECT_FALSE(Extract(L"link.jpg", out_ / "link.jpg"));
    EXPECT_FALSE(Extract(L"hard.jpg", out_ / "hard.jpg"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(out_ / "link.jpg")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(out_ / "hard.jpg")));
}

TEST_F(ZelCompressionExtractTest, SetIdBitsAreNotRestored)
{
    ASSERT_TRUE(Extract(L"setuid.bin", out_ / "setuid.bin"));
    struct stat info {};
    ASSERT_EQ(::stat((out_ / "setuid.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & (S_ISUID | S_ISGID), 0u);
    EXPECT_EQ(FileText(out_ / "setuid.bin"), "run me");
}

TEST_F(ZelCompressionExtractTest, AFolderReachedThroughASymbolicLinkWorks)
{
    fs::create_directory_symlink(out_, folder_.Path() / "profile");
    ASSERT_TRUE(Extract(L"last.txt", folder_.Path() / "profile" / "last.txt"));
    EXPECT_EQ(FileText(out_ / "last.txt"), "last");
}

TEST_F(ZelCompressionExtractTest, ASymbolicLinkPlantedAtTheOutputIsReplacedNotFollowed)
{
    const fs::path victim = folder_.Path() / "victim.txt";
    WriteText(victim, "keep");
    fs::create_symlink(victim, out_ / "planted.txt");
    ASSERT_TRUE(Extract(L"last.txt", out_ / "planted.txt"));
    EXPECT_FALSE(fs::is_symlink(out_ / "planted.txt"));
    EXPECT_EQ(FileText(out_ / "planted.txt"), "last");
    EXPECT_EQ(FileText(victim), "keep");
}

TEST_F(ZelCompressionExtractTest, BadOutputPathsFail)
{
    fs::create_directories(out_ / "sub");
    EXPECT_FALSE(Extract(L"last.txt", out_ / "sub" / ".." / "escaped.txt"));
    EXPECT_FALSE(fs::exists(out_ / "escaped.txt"));
    EXPECT_FALSE(Extract(L"last.txt", out_ / "missing" / "last.txt"));
    EXPECT_FALSE(Extract(L"last.txt", out_ / "sub" / ""));
}

TEST(VyImportImageExceptionTest, WithoutAMessageItIsEmpty)
{
    const VyImportImageException exception;
    EXPECT_STREQ(exception.what(), "");
    EXPECT_FALSE(exception.GetCode().has_value());
}

} // namespace
