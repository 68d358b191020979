/*
 * Checks how old versions of files are found, dated and removed from the local repository folders.
 * The first tests take the parts one by one: reading a version from a file name, listing a folder
 * and computing an age in days. The fixture tests then run the public prune functions under a
 * temporary home: they set the limits in the fake login data, write files with chosen ages, prune
 * by id and look at which files are left. File ages are set relative to one fixed moment, kNewest,
 * so the results do not depend on how long a test runs.
 */
#include "common/VyControlVersionUtil.h"

#include "common/VyFileUtils.h"
#include "FakeLoginData.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kDay = 86400;
constexpr int kHour = 3600;

// A whole second, so that times read back in seconds compare exactly.
const fs::file_time_type kNewest = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());

// The time is set after writing, because writing stamps the file with the current time. A negative
// number of seconds gives a file later than kNewest.
void WriteFileAged(const fs::path& path, int secondsBeforeNewest)
{
    TestTemporaryHome::WriteFile(path, "x");
    fs::last_write_time(path, kNewest - std::chrono::seconds(secondsBeforeNewest));
}

// Turns the bool and the output parameter into one optional, so a table row can state "no version"
// as nullopt. The id is checked on every call, including those that fail to parse.
std::optional<int> ParseVersion(const VyControlVersionUtil::Callback& callback, const wchar_t* name)
{
    int version = 0;
    int fileId = 0;
    const bool parsed = callback.Parse(name, version, fileId);
    EXPECT_EQ(fileId, callback.id) << "the callback reports its own id whatever the result";
    return parsed ? std::optional<int>(version) : std::nullopt;
}

using Getter = std::wstring (KelRepositorioLocal::*)(int) const;

// Pairs a prune function with the repository getters for the folders it works on, so one table can
// drive all three kinds. FileRow::folder is an index into folders.
struct EntryPoint
{
    void (*prune)(int);
    std::vector<Getter> folders; // in pruning order
};

const EntryPoint kDocStyles{&VyControlVersionUtil::PruneDocStyleVersions,
                            {&KelRepositorioLocal::GetDocStylesPath, &KelRepositorioLocal::GetCopiasDocStylesPath}};
// Page copies have a single folder, so only folder index 0 is valid in their rows.
const EntryPoint kPageCopies{&VyControlVersionUtil::PrunePageCopies, {&KelRepositorioLocal::GetCopiasPaginasPath}};
const EntryPoint kLibraries{&VyControlVersionUtil::PruneLibraryVersions,
                            {&KelRepositorioLocal::GetLibrariesPath, &KelRepositorioLocal::GetCopiasLibrariesPath}};

struct FileRow
{
    std::size_t folder; // index into the entry point's folders
    const char* name;
    int secondsBeforeNewest;
    bool survives;
};

struct PruneRow
{
    const char* name;
    const EntryPoint& entry;
    // Each row uses its own id and with it its own folders, so files left by one row cannot affect
    // the next.
    int id;
    // For both limits, 0 or a negative value switches that limit off.
    int maxVersions;
    int maxAgeDays;
    std::vector<FileRow> files;
};

// Pruning runs under a temporary $HOME for the signed-in login "ana", with the limits taken from
// the model plug-in's login data.
class VyControlVersionUtilPruneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        loginData_ = InstallWorkspaceFake<FakeLoginData>();
        // Stops SetUp before the pointer is used; GoogleTest then skips the test body.
        ASSERT_NE(loginData_, nullptr);
        loginData_->loginName = L"ana";
        ZelLoginData::GetInstance().Attach();
    }

    void TearDown() override { ZelLoginData::GetInstance().Detach(); }

    // Spells out the folder of the login "ana" under the temporary home. It has to match the login
    // name given in SetUp, or the tests would write their files where pruning does not look.
    KelRepositorioLocal Repository() const { return KelRepositorioLocal(ToWidePath(home_.Path() / "Zel-LOCAL" / "ana")); }

    TestTemporaryHome home_;
    hs::TestHost host_;
    FakeLoginData* loginData_ = nullptr;
};
} // namespace

// One callback reads the last piece between hyphens, the other the piece before the last:
// "p12-V4-x" splits into p12, V4 and x, and V4 gives 4. Leading letters V in either case,
// surrounding spaces and empty pieces are skipped, so "Styles--3--" gives 3. What remains has to
// be a whole number that fits an int, which rules out "V3a", "3.5" and 99999999999.
TEST(VyControlVersionUtilTest, CallbacksReadTheVersionPiece)
{
    VyControlVersionUtil::OneParamCallback last;
    last.id = 42;
    VyControlVersionUtil::ThreeParamCallback beforeLast;
    beforeLast.id = 43;
    const struct
    {
        // A reference to the base type lets both kinds of callback stand in one table.
        const VyControlVersionUtil::Callback& callback;
        const wchar_t* name;
        std::optional<int> version;
    } rows[] = {
        {last, L"Styles-V3", 3},
        {last, L"Styles-v10", 10},
        {last, L"Styles-VvV7", 7},
        {last, L"Styles--3--", 3},
        {last, L"Styles- 12 ", 12},
        {last, L"Styles", std::nullopt},
        {last, L"Styles-V", std::nullopt},
        {last, L"Styles-V3a", std::nullopt},
        {last, L"Styles-3.5", std::nullopt},
        {last, L"Styles-99999999999", std::nullopt},
        {last, L"", std::nullopt},
        {beforeLast, L"p12-3-1", 3},
        {beforeLast, L"p12-V4-x", 4},
        {beforeLast, L"p12(00003)-1", std::nullopt},
        {beforeLast, L"7", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseVersion(row.callback, row.name), row.version) << row.name;

    EXPECT_TRUE(last.Matches(7) && beforeLast.Matches(-1)) << "both accept every id";
}

// The extension is compared with case and after cutting the name at a colon, yet the full name is
// returned: "stream-V4.indd:zone" matches as "stream-V4.indd". Subfolders count as entries if
// their name matches, but their contents are not listed. An empty extension means no filter.
TEST(VyControlVersionUtilTest, ListFilesTakesTheFolderOwnEntriesByExactExtension)
{
    TestTemporaryHome folder;
    const fs::path root = folder.Path();
    for (const char* name : {"b-V2.indd", "a-V1.indd", "C-V3.INDD", "notes.indd.bak", "plain", ".indd",
                             "stream-V4.indd:zone", "d:e.indd.x"})
        TestTemporaryHome::WriteFile(root / name, "x");
    fs::create_directories(root / "folder-V5.indd");
    TestTemporaryHome::WriteFile(root / "sub" / "deep-V6.indd", "x");

    // Also checks that each returned path is the folder joined with one name. The order is kept,
    // so the comparisons below pin the sorting as well: by character value, with "C-V3.INDD"
    // before "a-V1.indd".
    const auto list = [&](const wchar_t* extension) {
        std::vector<std::string> names;
        for (const std::wstring& path : VyControlVersionUtil::ListFiles(ToWidePath(root), extension)) {
            EXPECT_EQ(ToFileSystemPath(path).parent_path(), root);
            names.push_back(ToFileSystemPath(path).filename().string());
        }
        return names;
    };
    EXPECT_EQ(list(L".indd"),
              (std::vector<std::string>{".indd", "a-V1.indd", "b-V2.indd", "folder-V5.indd", "stream-V4.indd:zone"}))
        << "\"d:e.indd.x\" is cut to \"d\" at its colon";
    EXPECT_EQ(list(L".INDD"), (std::vector<std::string>{"C-V3.INDD"}));
    EXPECT_EQ(list(L""), (std::vector<std::string>{".indd", "C-V3.INDD", "a-V1.indd", "b-V2.indd", "d:e.indd.x",
                                                   "folder-V5.indd", "notes.indd.bak", "plain",
                                                   "stream-V4.indd:zone", "sub"}));

    // A missing folder gives an empty list and no exception.
    EXPECT_TRUE(VyControlVersionUtil::ListFiles(ToWidePath(root / "missing"), L".indd").empty());
    EXPECT_TRUE(VyControlVersionUtil::ListFiles(ToWidePath(root / "plain"), L"").empty()) << "a file is no folder";
}

TEST(VyControlVersionUtilTest, AgeInWholeDaysTruncatesTowardZero)
{
    TestTemporaryHome folder;
    // GetAgeDays takes the reference time in seconds of the system clock's epoch, while file times
    // use a clock of their own, hence the conversion.
    const std::int64_t newest = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::file_clock::to_sys(kNewest).time_since_epoch())
                                    .count();
    // 86399 seconds are still 0 days and 86400 are 1. Thirty days and 23 hours are 2674800
    // seconds, 30.96 days, and give 30. A file one and a half days later than the reference gives
    // -1, where rounding down would give -2.
    const struct
    {
        const char* name;
        int secondsBeforeNewest;
        int days;
    } rows[] = {
        {"same", 0, 0},
        {"almost-one", kDay - 1, 0},
        {"one", kDay, 1},
        {"thirty-and-23-hours", 30 * kDay + 23 * kHour, 30},
        {"later", -(kDay + kDay / 2), -1},
    };
    for (const auto& row : rows) {
        const fs::path path = folder.Path() / row.name;
        WriteFileAged(path, row.secondsBeforeNewest);
        EXPECT_EQ(VyControlVersionUtil::GetAgeDays(ToWidePath(path), newest), row.days) << row.name;
    }
    // A file that cannot be found has age 0 and so does not count as old.
    EXPECT_EQ(VyControlVersionUtil::GetAgeDays(ToWidePath(folder.Path() / "missing"), newest), 0);
}

TEST_F(VyControlVersionUtilPruneTest, EntryPointsKeepTheNewestVersionsOfEachFolder)
{
    // Versions are compared as numbers: with a limit of 2, versions 10 and 7 stay and 3 goes,
    // although "V10" sorts before "V3" as text. Age is taken from the file of the highest version
    // and must exceed the limit: with 30 days, 31 days goes, while 30 days and 23 hours counts as
    // 30 and stays. The age limit acts first and the count applies to what is left: in row 4, V1
    // goes for its age, and V2 and V3 fill the two places.
    const PruneRow rows[] = {
        {"the two highest of three versions stay", kDocStyles, 1, 2, 0,
         {{0, "Styles-V3.indd", 0, false}, {0, "Styles-V10.indd", 0, true}, {0, "Styles-V7.indd", 0, true}}},
        {"age is measured against the newest version, in whole days", kDocStyles, 2, 0, 30,
         {{0, "Styles-V5.indd", 0, true},
          {0, "Styles-V4.indd", 31 * kDay, false},
          {0, "Styles-V3.indd", 30 * kDay + 23 * kHour, true},
          {0, "Styles-V2.indd", -40 * kDay, true}}},
        {"two files of one version go together", kDocStyles, 3, 1, 0,
         {{0, "A-V2.indd", 0, false}, {0, "B-V2.indd", 0, false}, {0, "A-V3.indd", 0, true}}},
        {"files removed for their age do not count", kDocStyles, 4, 2, 30,
         {{0, "S-V1.indd", 40 * kDay, false}, {0, "S-V2.indd", kDay, true}, {0, "S-V3.indd", 0, true}}},
        {"names without a version are left alone", kDocStyles, 5, 1, 1,
         {{0, "Styles.indd", 90 * kDay, true}, {0, "Styles-V1.indd", 0, false}, {0, "Styles-V2.indd", 0, true}}},
        {"an upper-case extension is not considered", kDocStyles, 6, 1, 0,
         {{0, "Styles-V1.INDD", 0, true}, {0, "Styles-V2.indd", 0, false}, {0, "Styles-V3.indd", 0, true}}},
        {"the copies folder is pruned by itself", kDocStyles, 7, 1, 0,
         {{0, "S-V1.indd", 0, false}, {0, "S-V2.indd", 0, true}, {1, "S-V1.indd", 0, false}, {1, "S-V3.indd", 0, true}}},
        {"page copies read the piece before the last", kPageCopies, 8, 1, 0,
         {{0, "p12(00003)-1.indd", 0, true}, {0, "p12-3-1.indd", 0, false}, {0, "p12-5-1.indd", 0, true}}},
        {"libraries prune their own extension, each folder counted alone", kLibraries, 9, 1, 0,
         {{0, "Lib-V1.indl", 0, false},
          {0, "Lib-V2.indl", 0, true},
          {0, "Lib-V0.indd", 0, true},
          {1, "Lib-V1.indl", 0, true}}},
        {"both limits 0 remove nothing", kDocStyles, 10, 0, 0,
         {{0, "S-V1.indd", 90 * kDay, true}, {0, "S-V2.indd", 0, true}, {1, "S-V1.indd", 0, true}}},
        {"negative limits remove nothing", kLibraries, 11, -1, -1,
         {{0, "L-V1.indl", 90 * kDay, true}, {0, "L-V2.indl", 0, true}}},
    };
    const KelRepositorioLocal repository = Repository();
    for (const PruneRow& row : rows) {
        // The first setting is the number of versions kept, the second the age in days; both have
        // to be set before the prune call that reads them.
        loginData_->versionKeepSetting1 = row.maxVersions;
        loginData_->versionKeepSetting2 = row.maxAgeDays;
        std::vector<fs::path> paths;
        for (const FileRow& file : row.files) {
            // Calls the getter through its member pointer; at() raises an exception if a row names
            // a folder that its entry point lacks.
            const fs::path folder = ToFileSystemPath((repository.*row.entry.folders.at(file.folder))(row.id));
            paths.push_back(folder / file.name);
            WriteFileAged(paths.back(), file.secondsBeforeNewest);
        }

        // Runs once all files of the row exist, because which ones stay depends on the newest
        // version and on the number in the folder.
        row.entry.prune(row.id);

        // paths was filled in the order of row.files, so one index serves both.
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(fs::exists(paths[i]), row.files[i].survives) << row.name << ": " << paths[i];
    }
}

// No file is written for id 21, so the folders found afterwards come from the prune call itself.
TEST_F(VyControlVersionUtilPruneTest, BothLimitsZeroStillCreateTheFolders)
{
    const fs::path root = home_.Path() / "Zel-LOCAL" / "ana";
    const struct
    {
        const EntryPoint& entry;
        // Written out as text and not asked of the repository's getters, so the layout on disk is
        // checked too.
        std::vector<const char*> folders;
    } rows[] = {
        {kDocStyles, {"DocStyles/21", "Copias/DocStyles/21"}},
        {kPageCopies, {"Copias/Paginas/21"}},
        {kLibraries, {"Libraries/21", "Copias/Libraries/21"}},
    };
    for (const auto& row : rows) {
        row.entry.prune(21);
        for (const char* folder : row.folders)
            EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    }
}
