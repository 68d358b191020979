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

// A file that cannot be opened reads as an empty string, so tests that expect empty content check
// existence separately.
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
        // Because 131 is odd, the sequence 0, 131, 6, 137 and so on takes all 256 byte values
        // before it repeats; a text conversion or a lost byte would show in the comparison.
        for (std::size_t i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<char>((i * 131) & 0xFF);
        WriteText(source_ / "photo.jpg", binary);
        WriteText(source_ / "empty.txt", "");
        WriteText(source_ / "setuid.bin", "run me");
        ::chmod((source_ / "setuid.bin").c_str(), 04755);
        fs::create_symlink("photo.jpg", source_ / "link.jpg");
        // tar stores the data under the first name it meets, photo.jpg, and records hard.jpg as a
        // link entry. The order of names in the command below decides this.
        fs::create_hard_link(source_ / "photo.jpg", source_ / "hard.jpg");
        WriteText(source_ / "last.txt", "last");
        archive_ = folder_.Path() / "item.tar.gz";
        const std::string command = "tar -czf '" + archive_.string() + "' -C '" + source_.string()
                                    + "' photo.jpg empty.txt setuid.bin link.jpg hard.jpg last.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Opens the archive anew on each call, so the search starts at the first entry and the order
    // of calls in a test does not matter. A failed open also gives false.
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
    // Both extractions used names chosen by the caller; photo.jpg would be here only if the stored
    // name had been used.
    EXPECT_FALSE(fs::exists(out_ / "photo.jpg")) << "the archive's name never reaches the disk";
}

TEST_F(ZelCompressionExtractTest, NamesAreComparedExactly)
{
    // Three near misses: another case, a mere prefix and an empty name. None may match, and none
    // may leave an output file behind.
    EXPECT_FALSE(Extract(L"PHOTO.JPG", out_ / "x"));
    EXPECT_FALSE(Extract(L"photo", out_ / "x"));
    EXPECT_FALSE(Extract(L"", out_ / "x"));
    EXPECT_FALSE(fs::exists(out_ / "x"));
    ZelCompression closed(archive_.wstring());
    EXPECT_FALSE(closed.ExtractEntry(L"photo.jpg", (out_ / "x").wstring())) << "not open";
}

TEST_F(ZelCompressionExtractTest, ASecondExtractionFindsOnlyLaterEntries)
{
    // One object serves all three calls here, unlike Extract, because its position in the archive
    // is what is tested. setuid.bin is the third entry, last.txt the sixth and photo.jpg the
    // first.
    ZelCompression archive(archive_.wstring());
    ASSERT_TRUE(archive.OpenForRead());
    ASSERT_TRUE(archive.ExtractEntry(L"setuid.bin", (out_ / "a").wstring()));
    EXPECT_TRUE(archive.ExtractEntry(L"last.txt", (out_ / "b").wstring()));
    EXPECT_FALSE(archive.ExtractEntry(L"photo.jpg", (out_ / "c").wstring())) << "behind the position";
    EXPECT_EQ(FileText(out_ / "b"), "last");
    // A search that finds nothing must not create the output file first.
    EXPECT_FALSE(fs::exists(out_ / "c"));
}

TEST_F(ZelCompressionExtractTest, LinksAreRefusedAndNothingIsCreated)
{
    EXPECT_FALSE(Extract(L"link.jpg", out_ / "link.jpg"));
    EXPECT_FALSE(Extract(L"hard.jpg", out_ / "hard.jpg"));
    // link.jpg would point to a photo.jpg that is not in this folder, and a plain exists() follows
    // links and would call it missing. symlink_status notices a dangling link too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(out_ / "link.jpg")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(out_ / "hard.jpg")));
}

TEST_F(ZelCompressionExtractTest, SetIdBitsAreNotRestored)
{
    ASSERT_TRUE(Extract(L"setuid.bin", out_ / "setuid.bin"));
    struct stat info {};
    // The archive carries mode 04755, so the set-uid bit would appear here if the stored mode were
    // applied unchanged.
    ASSERT_EQ(::stat((out_ / "setuid.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & (S_ISUID | S_ISGID), 0u);
    EXPECT_EQ(FileText(out_ / "setuid.bin"), "run me");
}

TEST_F(ZelCompressionExtractTest, AFolderReachedThroughASymbolicLinkWorks)
{
    // A link in the folder part of the output path is followed; the next test shows that a link in
    // the last place is not.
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
    // Three things are checked: the link is gone, a regular file with the new data stands in its
    // place, and the file it pointed to is unchanged.
    EXPECT_FALSE(fs::is_symlink(out_ / "planted.txt"));
    EXPECT_EQ(FileText(out_ / "planted.txt"), "last");
    EXPECT_EQ(FileText(victim), "keep");
}

TEST_F(ZelCompressionExtractTest, BadOutputPathsFail)
{
    fs::create_directories(out_ / "sub");
    // The path leads back into out_, which exists, so it is the ".." itself that is refused.
    EXPECT_FALSE(Extract(L"last.txt", out_ / "sub" / ".." / "escaped.txt"));
    EXPECT_FALSE(fs::exists(out_ / "escaped.txt"));
    // A missing parent folder is an error and is not created.
    EXPECT_FALSE(Extract(L"last.txt", out_ / "missing" / "last.txt"));
    // Appending an empty part leaves a trailing separator, so the path names a folder and no file.
    EXPECT_FALSE(Extract(L"last.txt", out_ / "sub" / ""));
}

// One ustar header block of a member with the name, data size and type.
std::string TarHeader(const std::string& name, std::size_t size, char type)
{
    // The zero fill also supplies the terminators of the fields, such as the one after "ustar".
    std::string header(512, '\0');
    // Replaces as many bytes as it inserts, so the block keeps its 512 bytes. There is no length
    // check: a name has to fit in the 100 bytes before the mode field.
    const auto put = [&header](std::size_t at, const std::string& text) { header.replace(at, text.size(), text); };
    // Fills digits from the right and keeps leading zeros: 10 with width 11 gives "00000000012".
    // Digits beyond the width are dropped.
    const auto octal = [](std::size_t value, int width) {
        std::string digits(static_cast<std::size_t>(width), '0');
        for (int i = width - 1; i >= 0 && value > 0; --i, value /= 8)
            digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 8);
        return digits;
    };
    put(0, name);
    put(100, "0000644");
    put(108, "0000000");
    put(116, "0000000");
    put(124, octal(size, 11));
    put(136, octal(0, 11));
    // The checksum is defined with its own field read as eight spaces, so they must be in place
    // before the sum is taken.
    put(148, "        ");
    header[156] = type;
    put(257, "ustar");
    put(263, "00");
    std::size_t sum = 0;
    // Summed as unsigned bytes; a plain char may be negative for values above 127.
    for (const char c : header)
        sum += static_cast<unsigned char>(c);
    // Six digits, then a zero byte at 154; the last of the eight spaces remains at 155.
    put(148, octal(sum, 6));
    header[154] = '\0';
    return header;
}

// A member: its header and its data padded to whole blocks.
std::string TarMember(const std::string& name, const std::string& data, char type = '0')
{
    std::string member = TarHeader(name, data.size(), type) + data;
    // The outer remainder avoids a needless block when the data already ends on a boundary: 5
    // bytes get 507 of padding, 512 or 0 bytes get none.
    member.append((512 - data.size() % 512) % 512, '\0');
    return member;
}

// The second of three files comes behind an extended header that libarchive reads with a warning
// (a record without its length): the search ends there, for that file and for the one after it.
TEST(ZelCompressionExtractWarningTest, AHeaderReadWithAWarningEndsTheSearch)
{
    const ScopedTempFolder folder;
    const fs::path tar = folder.Path() / "warned.tar";
    // Type 'x' marks an extended header that applies to the member after it, here b.txt. The 1024
    // zero bytes are the two empty blocks that end a tar.
    WriteText(tar, TarMember("a.txt", "first") + TarMember("PaxHeader", "no length\n", 'x')
                       + TarMember("b.txt", "second") + TarMember("c.txt", "third") + std::string(1024, '\0'));
    const fs::path out = folder.Path() / "out";
    fs::create_directories(out);
    // A new object for each name, so that c.txt fails because of the header on the way to it and
    // not because an earlier search moved the position.
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
        ZelCompression archive(tar.wstring());
        ASSERT_TRUE(archive.OpenForRead());
        const bool first = std::wstring(name) == L"a.txt";
        EXPECT_EQ(archive.ExtractEntry(name, (out / name).wstring()), first);
        EXPECT_EQ(fs::exists(out / name), first);
    }
    EXPECT_EQ(FileText(out / "a.txt"), "first");
    ZelCompression control(tar.wstring());
    ASSERT_TRUE(control.OpenForRead());
    EXPECT_TRUE(control.FindEntry(L"c.txt")) << "the control: the entry is there for a search that passes warnings";
}

TEST(VyImportImageExceptionTest, WithoutAMessageItIsEmpty)
{
    const VyImportImageException exception;
    // what() must give an empty string, not a null pointer, and the code stays unset instead of
    // holding a default number.
    EXPECT_STREQ(exception.what(), "");
    EXPECT_FALSE(exception.GetCode().has_value());
}

} // namespace
