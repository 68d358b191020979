/*
 * Exercises the local repository against real folders in a temporary home: path getters, folder
 * creation and the opening of existing files. One table of getters drives two tests, the first
 * proving that each call names and creates its folder, the second that repeating the calls leaves
 * the disk as it was. The remaining tests put a plain file, a link loop or a missing path in the
 * way and pin which cases pass, raise an error or yield null.
 */
#include "session/KelRepositorioLocal.h"

#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace
{
class KelRepositorioLocalTest : public ::testing::Test
{
protected:
    // Only builds the path. A test that puts a link straight into the root has to create the
    // folder first.
    fs::path Root() const { return temp_.Path() / "root"; }
    KelRepositorioLocal Repository() const { return KelRepositorioLocal(ToWidePath(Root())); }

    // Every entry below the folder with its kind and last-write time.
    static std::map<fs::path, fs::file_time_type> Snapshot(const fs::path& folder)
    {
        // The folder itself is not an entry, only what lies below it. A subfolder's time changes
        // when something is added to or removed from it, so comparing two snapshots shows more
        // than new names.
        std::map<fs::path, fs::file_time_type> entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            entries[entry.path()] = entry.last_write_time();
        return entries;
    }

    TestTemporaryHome temp_;
};

using Getter = std::function<std::wstring(const KelRepositorioLocal&)>;

struct GetterRow
{
    const char* relative;
    Getter get;
};

// The ids differ from row to row, so a getter that returned another one's folder would fail the
// comparison. The first row needs two missing parents made on the way to "7", and -5 shows that a
// negative id goes into the name unchanged.
const GetterRow kGetters[] = {
    {"Copias/DocStyles/7", [](const KelRepositorioLocal& r) { return r.GetCopiasDocStylesPath(7); }},
    {"Copias/Libraries/8", [](const KelRepositorioLocal& r) { return r.GetCopiasLibrariesPath(8); }},
    {"Copias/Paginas/9", [](const KelRepositorioLocal& r) { return r.GetCopiasPaginasPath(9); }},
    {"Binaries", [](const KelRepositorioLocal& r) { return r.GetBinariesPath(false); }},
    {"Binaries/Thumbnails", [](const KelRepositorioLocal& r) { return r.GetBinariesPath(true); }},
    {"DocStyles/10", [](const KelRepositorioLocal& r) { return r.GetDocStylesPath(10); }},
    {"Documentos/11", [](const KelRepositorioLocal& r) { return r.GetDocumentosPath(11); }},
    {"Libraries/12", [](const KelRepositorioLocal& r) { return r.GetLibrariesPath(12); }},
    {"PDF", [](const KelRepositorioLocal& r) { return r.GetPDFPath(); }},
    {"Paginas/1234", [](const KelRepositorioLocal& r) { return r.GetPaginasPath(1234); }},
    {"Paginas/-5", [](const KelRepositorioLocal& r) { return r.GetPaginasPath(-5); }},
    {"SoloLectura", [](const KelRepositorioLocal& r) { return r.GetSoloLecturaRootPath(); }},
    {"SoloLectura/13", [](const KelRepositorioLocal& r) { return r.GetSoloLecturaPath(13); }},
    {"Preview", [](const KelRepositorioLocal& r) { return r.GetPreviewPath(); }},
    {"Temp", [](const KelRepositorioLocal& r) { return r.GetTempPath(); }},
    {"VersionControl/14", [](const KelRepositorioLocal& r) { return r.GetVersionControlPath(14); }},
};
} // namespace

TEST_F(KelRepositorioLocalTest, EveryGetterNamesAndCreatesItsFolder)
{
    const KelRepositorioLocal repository = Repository();
    for (const GetterRow& row : kGetters) {
        const fs::path path = ToFileSystemPath(row.get(repository));
        EXPECT_EQ(path, Root() / row.relative);
        EXPECT_TRUE(fs::is_directory(path)) << row.relative;
    }
}

TEST_F(KelRepositorioLocalTest, ASecondCallChangesNothingOnDisk)
{
    const KelRepositorioLocal repository = Repository();
    std::vector<std::wstring> first;
    for (const GetterRow& row : kGetters)
        first.push_back(row.get(repository));
    // Written after the first round of calls, which created Temp, and before the snapshot, so the
    // second round must leave a file already in the folder alone.
    TestTemporaryHome::WriteFile(Root() / "Temp" / "download.part", "partial");
    const auto before = Snapshot(Root());

    for (std::size_t i = 0; i < std::size(kGetters); ++i)
        EXPECT_EQ(kGetters[i].get(repository), first[i]);
    EXPECT_EQ(Snapshot(Root()), before);
    EXPECT_EQ(TestTemporaryHome::ReadFile(Root() / "Temp" / "download.part"), "partial");
}

TEST_F(KelRepositorioLocalTest, EnsureFolderAcceptsWhatExists)
{
    const fs::path file = Root() / "PDF";
    TestTemporaryHome::WriteFile(file, "not a folder");
    // Existence is enough: a plain file at the path is accepted and its path returned, with no
    // error and no attempt to replace it.
    EXPECT_EQ(KelRepositorioLocal::EnsureFolder(ToWidePath(file)), ToWidePath(file));
    EXPECT_EQ(Repository().GetPDFPath(), ToWidePath(file));
    EXPECT_EQ(TestTemporaryHome::ReadFile(file), "not a folder");
}

TEST_F(KelRepositorioLocalTest, FailuresRaiseExistsOrCreateDirectories)
{
    fs::create_directories(Root());
    fs::create_symlink(Root() / "Temp", Root() / "Temp"); // a link loop: ELOOP, also for root
    // Looking up Paginas/1 below a plain file counts as "not found", not as an error, so this
    // failure comes only from the creation step. The link loop already fails in the existence
    // check.
    TestTemporaryHome::WriteFile(Root() / "Paginas", "a file where a folder belongs");

    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* operation;
        std::errc code;
        fs::path path1;
    } rows[] = {
        {"getter on loop", [&] { Repository().GetTempPath(); }, "exists", std::errc::too_many_symbolic_link_levels, Root() / "Temp"},
        {"open on loop", [&] { OpenFileIfExists(ToWidePath(Root() / "Temp")); }, "exists", std::errc::too_many_symbolic_link_levels, Root() / "Temp"},
        {"getter through a file", [&] { Repository().GetPaginasPath(1); }, "create_directories", std::errc::not_a_directory, Root() / "Paginas" / "1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.call();
            // Does not end the test, so the remaining rows still run; the trace tells which row
            // failed.
            ADD_FAILURE() << "no error raised";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), std::make_error_code(row.code));
            EXPECT_EQ(error.path1(), row.path1);
            // The error code alone does not tell which step raised it, so the message must name
            // it, for example ": create_directories:" for the third row.
            EXPECT_NE(std::string(error.what()).find(std::string(": ") + row.operation + ":"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(KelRepositorioLocalTest, OpenFileIfExists)
{
    EXPECT_EQ(OpenFileIfExists(ToWidePath(temp_.Path() / "missing")), nullptr);
    EXPECT_EQ(OpenFileIfExists(ToWidePath(temp_.Path() / "missing" / "below")), nullptr);
    // 300 characters exceed the 255-byte name limit of the usual Linux file systems. That lookup
    // error still has to give null, whereas a link loop raises.
    EXPECT_EQ(OpenFileIfExists(ToWidePath(temp_.Path() / std::string(300, 'n'))), nullptr);

    const fs::path path = temp_.Path() / "doc.indd";
    TestTemporaryHome::WriteFile(path, "content");
    const std::unique_ptr<VyFile> file = OpenFileIfExists(ToWidePath(path));
    ASSERT_NE(file, nullptr);
    // The file comes back closed, so the caller must call Open before reading.
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(file->GetPath(), ToWidePath(path));
    ASSERT_TRUE(file->Open()); // read and binary
    char buffer[16] = {};
    // The buffer is larger than the content, so the result is the 7 bytes of "content", not the 16
    // asked for.
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 7u);
    EXPECT_EQ(std::string(buffer, 7), "content");
}
