/*
 * Checks where local data is kept: a login name becomes one folder below the data root, which is
 * Zel-LOCAL in $HOME unless ZelClient.cfg names another. The fixture supplies a temporary $HOME,
 * and the tests compare the returned paths with what really exists on disk. Two tests also pass
 * the login folder to KelRepositorioLocal and check the page folder it makes below it.
 */
#include "common/VyLocalDataFolder.h"

#include "common/VyFileUtils.h"
#include "session/KelRepositorioLocal.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The client configuration is read once per process: each test case prepares $HOME (and the
// configuration file) before its first call.
namespace
{
class VyLocalDataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { temp_.UseAsHome(); }

    fs::path Home() const { return temp_.Path(); }

    TestTemporaryHome temp_;
};

// Works on the path text alone. A path outside the folder has a relative form starting with "..",
// and one with no relative form gives an empty path. The folder itself gives "." and so counts as
// inside.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}
} // namespace

TEST_F(VyLocalDataFolderTest, LoginNamesStayOneFolderInsideTheDataFolder)
{
    const fs::path dataFolder = Home() / "Zel-LOCAL";
    // Separators and control characters become "_". Names that are empty or made only of dots get
    // a leading "_", so ".." turns into "_.." and cannot climb out of the root. Dots elsewhere
    // stay, as in ".._x".
    const struct
    {
        const wchar_t* login;
        const char* folder;
    } rows[] = {
        {L"ana", "ana"}, {L"../x", ".._x"}, {L"a/b", "a_b"}, {L"/etc", "_etc"}, {L"", "_"},
        {L".", "_."},    {L"..", "_.."},    {L"a\\b", "a_b"}, {L"tab\there", "tab_here"},
        {L"Jos\u00e9", "Jos\xc3\xa9"},
    };
    for (const auto& row : rows) {
        const fs::path result = ToFileSystemPath(GetLocalDataFolder(row.login));
        EXPECT_EQ(result, dataFolder / row.folder) << row.folder;
        EXPECT_TRUE(fs::is_directory(result)) << row.folder;
    }

    // Besides the configuration file, everything created lies in the data folder, and only the
    // folders of the table are there.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Home())) {
        if (entry.path() == Home() / "ZelClient.cfg")
            continue;
        EXPECT_TRUE(entry.path() == dataFolder || IsInside(entry.path(), dataFolder)) << entry.path();
    }
    std::size_t count = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::recursive_directory_iterator(dataFolder))
        ++count;
    // Ten rows give nine folders, and the count covers files too, so a stray entry at any depth
    // fails here.
    EXPECT_EQ(count, std::size(rows) - 1); // "a/b" and "a\\b" share a folder
}

TEST_F(VyLocalDataFolderTest, DefaultRootIsInTheProfileFolder)
{
    const std::wstring root = GetLocalDataFolder(L"jdoe");
    EXPECT_EQ(ToFileSystemPath(root), Home() / "Zel-LOCAL" / "jdoe");
    EXPECT_TRUE(fs::is_directory(ToFileSystemPath(root)));

    const KelRepositorioLocal repository(GetLocalDataFolder(L"ana"));
    // Asking for the path also creates the folder, as the directory check below shows.
    const fs::path pages = ToFileSystemPath(repository.GetPaginasPath(1234));
    EXPECT_EQ(pages, Home() / "Zel-LOCAL" / "ana" / "Paginas" / "1234");
    EXPECT_TRUE(fs::is_directory(pages));
}

TEST_F(VyLocalDataFolderTest, ConfiguredRootReplacesTheDefault)
{
    const fs::path work = Home() / "work";
    TestTemporaryHome::WriteFile(Home() / "ZelClient.cfg", "[DOWNLOAD]\nlocalpath=" + work.string() + "\n");

    EXPECT_EQ(ToFileSystemPath(GetLocalDataFolder(L"jdoe")), work / "jdoe");
    const KelRepositorioLocal repository(GetLocalDataFolder(L"ana"));
    const fs::path pages = ToFileSystemPath(repository.GetPaginasPath(1234));
    EXPECT_EQ(pages, work / "ana" / "Paginas" / "1234");
    EXPECT_TRUE(fs::is_directory(pages));
    // With a configured root the default folder must not even be created.
    EXPECT_FALSE(fs::exists(Home() / "Zel-LOCAL"));
}
