#include "common/ZelCompression.h"

#include "FileSizeLimitChild.h"
#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Entry
{
    std::wstring name;
    std::string displayName; // the name as GNU tar prints it in a UTF-8 locale
    std::string bytes;
};

std::string PatternBytes(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    std::uint32_t state = seed;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Output and exit status of a shell command built from fixed text and test folder paths.
std::pair<std::string, int> RunCommand(const std::string& command)
{
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {"", -1};
    std::string output;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {output, status};
}

std::string Quote(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// The whole data of the current entry, block by block; nothing when a block reports an offset that
// does not follow the previous one.
std::optional<std::string> ReadEntryData(ZelCompression& archive, int* blockCount = nullptr)
{
    std::string data;
    const void* block = nullptr;
    std::size_t size = 0;
    std::int64_t offset = 0;
    int blocks = 0;
    while (archive.ReadBlock(block, size, offset)) {
        if (offset != static_cast<std::int64_t>(data.size()))
            return std::nullopt;
        data.append(static_cast<const char*>(block), size);
        ++blocks;
    }
    if (blockCount != nullptr)
        *blockCount = blocks;
    return data;
}

void WriteArchiveInput(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ZelCompressionTest : public ::testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C"); }

    void ExpectEntriesReadBack(const std::wstring& archivePath, const std::vector<Entry>& entries)
    {
        ZelCompression archive(archivePath);
        ASSERT_TRUE(archive.OpenForRead());
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.displayName);
            ASSERT_TRUE(archive.FindEntry(entry.name));
            EXPECT_EQ(ReadEntryData(archive), entry.bytes);
        }
        EXPECT_FALSE(archive.FindEntry(entries.front().name)) << "entries behind are not found";
        archive.Close();
    }

    ScopedTempFolder folder_;
};

TEST_F(ZelCompressionTest, WrittenArchiveIsARestrictedPaxGzipThatGnuTarLists)
{
    const std::string longName = "previews/" + std::string(120, 'l') + ".png";
    const std::vector<Entry> entries = {
        {L"document.xml", "document.xml", "<?xml version=\"1.0\"?><CONTENT lastid=\"3\"/>"},
        {L"previews/page1.jpg", "previews/page1.jpg", PatternBytes(30000, 1)},
        {L"textos/\u00D1and\u00FA \u00EB.txt", "textos/\xC3\x91" "and\xC3\xBA \xC3\xAB.txt", "non-ASCII name"},
        {std::wstring(longName.begin(), longName.end()), longName, PatternBytes(5000, 2)},
        {L"empty.txt", "empty.txt", ""},
    };
    const std::filesystem::path path = folder_.Path() / "new" / "folders" / "editor.tgz";
    {
        ZelCompression archive(path.wstring());
        ASSERT_TRUE(archive.OpenForWrite()) << "the missing folders are created";
        for (const Entry& entry : entries)
            archive.AddEntry(entry.name, entry.bytes.data(), entry.bytes.size());
        archive.Close();
    }

    EXPECT_EQ(RunCommand("gzip -t " + Quote(path) + " 2>&1").second, 0);
    const auto [listing, status] = RunCommand("TZ=UTC LC_ALL=C.UTF-8 tar -tvzf " + Quote(path) + " 2>&1");
    ASSERT_EQ(status, 0) << listing;
    std::istringstream lines(listing);
    std::string line;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.displayName);
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.rfind("-rw-r--r-- ", 0), 0u) << line;
        EXPECT_NE(line.find(" " + std::to_string(entry.bytes.size()) + " 1970-01-01 00:00 "),
                  std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" " + entry.displayName)) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;

    ExpectEntriesReadBack(path.wstring(), entries);
}

class ZelCompressionGnuTarTest : public ZelCompressionTest,
                                 public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ZelCompressionGnuTarTest, ArchiveMadeByGnuTarReadsBackEntryByEntry)
{
    const std::vector<Entry> entries = {
        {L"a.txt", "a.txt", "first entry\n"},
        {L"big.bin", "big.bin", PatternBytes(100000, 3)},
        {L"sub/\u00F1.txt", "sub/\xC3\xB1.txt", "raw UTF-8 name in a ustar header"},
    };
    const std::filesystem::path source = folder_.Path() / "source";
    std::string names;
    for (const Entry& entry : entries) {
        WriteArchiveInput(source / entry.displayName, entry.bytes);
        names += " '" + entry.displayName + "'";
    }
    const std::filesystem::path path = folder_.Path() / "made-by-tar";
    const auto [output, status] = RunCommand(std::string("LC_ALL=C tar ") + GetParam() + " " + Quote(path)
                                      + " -C " + Quote(source) + names + " 2>&1");
    ASSERT_EQ(status, 0) << output;

    ExpectEntriesReadBack(path.wstring(), entries);

    // A large entry arrives in several blocks; an entry before the current position is not found.
    ZelCompression archive(path.wstring());
    ASSERT_TRUE(archive.OpenForRead());
    ASSERT_TRUE(archive.FindEntry(L"big.bin"));
    int blocks = 0;
    EXPECT_EQ(ReadEntryData(archive, &blocks), entries[1].bytes);
    EXPECT_GT(blocks, 1);
    EXPECT_FALSE(archive.FindEntry(L"a.txt"));
}

INSTANTIATE_TEST_SUITE_P(Formats, ZelCompressionGnuTarTest, ::testing::Values("-czf", "-cf"));

TEST_F(ZelCompressionTest, FailuresAreFalseResults)
{
    ZelCompression closed(folder_.Wide("missing.tgz"));
    EXPECT_FALSE(closed.OpenForRead());
    EXPECT_FALSE(closed.FindEntry(L"document.xml"));
    const void* data = nullptr;
    std::size_t size = 0;
    std::int64_t offset = 0;
    EXPECT_FALSE(closed.ReadBlock(data, size, offset));
    closed.AddEntry(L"document.xml", "x", 1);
    closed.Close();
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing.tgz"));

    WriteArchiveInput(folder_.Path() / "not-an-archive.tgz", "plain text, not an archive\n");
    ZelCompression notArchive(folder_.Wide("not-an-archive.tgz"));
    EXPECT_FALSE(notArchive.OpenForRead() && notArchive.FindEntry(L"document.xml"));

    // Names are matched exactly, case included; the search fails at the end of the archive.
    const std::filesystem::path path = folder_.Path() / "one.tgz";
    ZelCompression writer(path.wstring());
    ASSERT_TRUE(writer.OpenForWrite());
    writer.AddEntry(L"document.xml", "<a/>", 4);
    EXPECT_FALSE(writer.FindEntry(L"document.xml")) << "a writer does not search";
    EXPECT_FALSE(writer.ReadBlock(data, size, offset));
    writer.Close();
    ZelCompression reader(path.wstring());
    ASSERT_TRUE(reader.OpenForRead());
    EXPECT_FALSE(reader.FindEntry(L"Document.xml"));
    EXPECT_FALSE(reader.FindEntry(L"document.xml"));
}

// A disk that takes no more bytes: the archive the writer leaves behind is no complete archive, and
// the writer says so, for an entry that cannot be written and for the close that finishes the file.
TEST_F(ZelCompressionTest, AnArchiveThatCannotBeWrittenWholeIsReported)
{
    // What the writer answers, in a child whose every write to a file fails.
    struct Row
    {
        const char* name;
        std::string bytes;
        int addEntryCode; // RunWithoutFileSpace: 0 true, 1 false
        int closeCode;
    };
    const Row rows[] = {
        // The compressor keeps a small entry until the close, which then cannot write it.
        {"small entry", "<ZelEiDoc/>", 0, 1},
        // A large one fills the compressor's block while it is added.
        {"large entry", PatternBytes(256 * 1024, 7), 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = folder_.Path() / (std::string(row.name) + ".tgz");
        ZelCompression writer(path.wstring());
        ASSERT_TRUE(writer.OpenForWrite());
        EXPECT_EQ(RunWithoutFileSpace([&] { return writer.AddEntry(L"document.xml", row.bytes.data(), row.bytes.size()); }),
                  row.addEntryCode);
        EXPECT_EQ(RunWithoutFileSpace([&] {
                      writer.AddEntry(L"document.xml", row.bytes.data(), row.bytes.size());
                      return writer.Close();
                  }),
                  row.closeCode);
        // The parent's own writer, untouched by the child, still writes a whole archive.
        writer.AddEntry(L"document.xml", row.bytes.data(), row.bytes.size());
        EXPECT_TRUE(writer.Close());
        ExpectEntriesReadBack(path.wstring(), {{L"document.xml", row.name, row.bytes}});
    }

    // Nothing open: nothing written, and a closed object has nothing to report.
    ZelCompression closed(folder_.Wide("never.tgz"));
    EXPECT_FALSE(closed.AddEntry(L"document.xml", "x", 1));
    EXPECT_TRUE(closed.Close());
}

TEST_F(ZelCompressionTest, OpenForWriteRaisesWhenTheFolderCannotBeCreated)
{
    WriteArchiveInput(folder_.Path() / "file", "a regular file where a folder is needed");
    ZelCompression archive(folder_.Wide("file/sub/editor.tgz"));
    try {
        (void)archive.OpenForWrite();
        FAIL() << "no file-system error raised";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("create_directories"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(archive.FindEntry(L"document.xml"));

    // A folder in the archive's place makes the open fail without an exception.
    std::filesystem::create_directories(folder_.Path() / "folder.tgz");
    ZelCompression inPlaceOfFolder(folder_.Wide("folder.tgz"));
    EXPECT_FALSE(inPlaceOfFolder.OpenForWrite());
}

} // namespace
