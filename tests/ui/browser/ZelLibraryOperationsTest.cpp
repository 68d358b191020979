// Library check-out against the simulated content server and the host stand-in's libraries: where
// the downloads go, the open copies, the metadata, the failures and the update groups; the
// auto-load and open-library ids; the start-up hooks that use them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "WorkspaceFake.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/ZelLibrary.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "ui/browser/ClientOperationsTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/browser/ZelLibraryOperations.h"
#include "ui/browser/ZelStartupHooks.h"
#include "ui/shell/orders/OrderHooks.h"

namespace library_operations_test {

namespace fs = std::filesystem;
using client_operations_support::CodeRecorder;
using server_call_test::Report;

// Request codes, used both to set the server's answers and to find the requests in its journal.
constexpr int kCheckoutLibraries = 160;
constexpr int kGetAutoloadLibrary = 289;
constexpr int kUserId = 27;

// Counts the update groups' modified steps.
class CountingContainer final : public ZelItemContainer
{
public:
    void ItemsAdded(const std::vector<ZelItem*>&) override {}
    void ItemsRemoved(const std::vector<ZelItem*>&) override {}
    // Counts calls, not items, so one update group handed on adds one. Declaring a container in a
    // test is enough for it to be told.
    void ItemsChanged(const std::vector<ZelItem*>&) override { ++changed; }
    int changed = 0;
};

// One answered library: its id, the name the server gives it and the file's bytes.
struct Served
{
    int id = 0;
    std::wstring name;
    std::string bytes;
};

class LibraryOperations : public server_call_test::ServerCallTest
{
protected:
    // The fake login gets its name and user id before Attach, so the attached session starts from
    // complete data. The assertion leaves SetUp when no fake was installed, before login_ is used.
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        ZelErrorReporter::Register(&recorder_);
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        login_->loginName = L"ana";
        login_->userId = kUserId;
        ZelLoginData::GetInstance().Attach();
    }

    // Undoes SetUp in reverse: the login is detached while the base fixture's environment is still
    // there.
    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    // The name must equal the loginName set in SetUp, or the tests would look for the downloads in
    // another user's folder.
    KelRepositorioLocal Repository() const { return KelRepositorioLocal(GetLocalDataFolder(L"ana")); }

    // The bytes of a library file with one frame and the metadata.
    std::string LibraryBytes(const std::map<std::string, std::string>& metadata = {})
    {
        // The library is written through the host's own format and read back as bytes, so that the
        // server can send it as a real file. The scratch file is removed, and every call can use
        // the same path.
        hs::DocBuilder builder;
        const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {0, 0, 10, 10});
        const fs::path path = home_.Path() / "made.hslib";
        EXPECT_TRUE(builder.WriteLibraryFile(hs::IDFile(path), {frame}, metadata));
        std::string bytes = server_call_test::ReadFile(path);
        fs::remove(path);
        return bytes;
    }

    // A library opened from a file of the profile folder.
    ZelLibrary OpenLocal(const std::string& name, const std::map<std::string, std::string>& metadata)
    {
        // Kept in a folder of its own, so that a copy opened here cannot be mistaken for one
        // stored in the repository.
        const fs::path path = home_.Path() / "open" / name;
        fs::create_directories(path.parent_path());
        TestTemporaryHome::WriteFile(path, LibraryBytes(metadata));
        // The library stays open in the host when the returned handle is dropped. Some tests
        // ignore the result and still expect the library to be found.
        ZelLibrary library;
        EXPECT_TRUE(library.Open(path.wstring()));
        return library;
    }

    // The check-out answer: one row per library, its file attached under the name; each answer's
    // update group modifies user 4.
    void ServeCheckout(const std::vector<Served>& libraries)
    {
        std::vector<SimValue> rows;
        for (const Served& library : libraries) {
            // The attachment needs a plain file name, so only the last path component is used, or
            // "x" when that is empty or "..". The full name travels separately in the last
            // argument, which lets a test serve "../../Escape.indl" unchanged.
            const fs::path saved = fs::path(library.name).filename();
            const std::string plain = saved.empty() || saved.string() == ".." ? "x" : saved.string();
            rows.push_back(SimServerRow(3)
                               .Int(0, library.id)
                               .Value(2, SimValue::File("LibraryFile", plain + ":" + std::to_string(library.bytes.size()),
                                                        library.bytes, library.name))
                               .ToValue());
        }
        // The user sits in the first of the group's three lists and the others are empty, so
        // handing the group on reaches ItemsChanged.
        SimAnswer answer = SimAnswer::Data({SimValue::Array(rows)});
        answer.updateGroup = std::vector<SimValue>{
            SimValue::Array({SimServerRow::ServerObject(13, 4, 6).Text(4, L"u").ToValue()}), SimValue::Array({}),
            SimValue::Array({})};
        server_.SetAnswer(kCheckoutLibraries, answer);
    }

    // Keeps the order in which the ids were sent, so that the tests can check the sorting too.
    static std::vector<int> IntList(const SimValue& list)
    {
        std::vector<int> values;
        for (const SimValue& item : list.items)
            values.push_back(static_cast<int>(item.number));
        return values;
    }

    // Declared first and therefore destroyed last, so the host outlives the other members.
    hs::TestHost host_;
    CodeRecorder recorder_;
    FakeLoginData* login_ = nullptr;
};

TEST_F(LibraryOperations, AnsweredLibrariesAreStoredWithoutTheIdPartAndCarryTheModesMetadata)
{
    // The mode decides which id the stored library carries: read-only sets the read-only id and
    // leaves the other 0, editable does the reverse. The id part is cut from the name only when it
    // matches the row's own id, so "News(12)" with id 12 becomes "News", but "Other(14)" with id
    // 15 keeps its number.
    const struct {
        bool readOnly;
        int id;
        std::wstring served;
        std::string stored;
        int expectedId;
        int expectedReadOnlyId;
    } rows[] = {
        {true, 12, L"News(12).indl", "News.indl", 0, 12},
        {false, 13, L"Ads(13).indl", "Ads.indl", 13, 0},
        {true, 14, L"Plain.indl", "Plain.indl", 0, 14},
        {true, 15, L"Other(14).indl", "Other(14).indl", 0, 15},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        ServeCheckout({{row.id, row.served, LibraryBytes()}});
        // The arguments are the ids, read-only, replace an open copy, and report errors.
        CheckoutLibraries({row.id}, row.readOnly, false, true);

        const fs::path stored = fs::path(Repository().GetLibrariesPath(row.id)) / row.stored;
        EXPECT_TRUE(fs::exists(stored));
        // The lookup takes the mode as well as the id, since the two modes keep the id in
        // different metadata entries.
        const ZelLibrary opened = ZelLibrary::FindOpen(row.id, row.readOnly);
        ASSERT_TRUE(opened.IsValid());
        std::wstring path;
        ASSERT_TRUE(opened.GetFilePath(path));
        EXPECT_EQ(fs::path(path), stored);
        EXPECT_EQ(opened.GetId(), row.expectedId);
        EXPECT_EQ(opened.GetReadOnlyId(), row.expectedReadOnlyId);
        // The download arrives in the temp folder under its served name and must not be left there
        // once stored.
        EXPECT_FALSE(fs::exists(fs::path(Repository().GetTempPath()) / fs::path(row.served).filename()));
    }
    EXPECT_TRUE(recorder_.errors.empty());
    EXPECT_TRUE(recorder_.Reports().empty());
}

TEST_F(LibraryOperations, OneRequestCarriesTheIdsAscendingAndTheReadOnlyFlag)
{
    ServeCheckout({});
    // The ids form a set, so the second 9 disappears and 9, 3, 9, 5 goes out as 3, 5, 9.
    CheckoutLibraries({9, 3, 9, 5}, true, false, true);
    CheckoutLibraries({}, false, false, true);

    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kCheckoutLibraries);
    ASSERT_EQ(requests.size(), 2u) << "an empty set is sent too, and nothing follows";
    ASSERT_TRUE(requests[0].params.has_value());
    EXPECT_EQ(IntList(requests[0].params->items.at(0)), (std::vector<int>{3, 5, 9}));
    // The flag is the second parameter and arrives as a number, so it is tested against 0.
    EXPECT_TRUE(requests[0].params->items.at(1).number != 0);
    EXPECT_FALSE(requests[1].params->items.at(1).number != 0);
}

TEST_F(LibraryOperations, AnOpenCopyIsKeptWithoutReplaceAndReplacedWithIt)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        // Each round needs its own id, because the copy kept in the first round is still open
        // during the second.
        const int id = replace ? 22 : 21;
        // ID 0 with a ReadOnly id marks this as a read-only copy, which is the mode the check-out
        // below asks for. An editable copy would not count as already open.
        ZelLibrary open = OpenLocal(replace ? "r.indl" : "k.indl", {{"ID", "0"}, {"ReadOnly", std::to_string(id)}});
        std::wstring openPath;
        // The path is read before the check-out, since replacing closes this library and deletes
        // its file.
        ASSERT_TRUE(open.GetFilePath(openPath));
        ServeCheckout({{id, L"Shared(" + std::to_wstring(id) + L").indl", LibraryBytes()}});

        CheckoutLibraries({id}, true, replace, true);

        const fs::path stored = fs::path(Repository().GetLibrariesPath(id)) / "Shared.indl";
        const ZelLibrary found = ZelLibrary::FindOpen(id, true);
        ASSERT_TRUE(found.IsValid());
        std::wstring foundPath;
        ASSERT_TRUE(found.GetFilePath(foundPath));
        // The download must leave the temp folder in both cases, even when the open copy is kept
        // and nothing is stored.
        EXPECT_FALSE(fs::exists(fs::path(Repository().GetTempPath()) / ("Shared(" + std::to_string(id) + ").indl")));
        if (replace) {
            EXPECT_EQ(fs::path(foundPath), stored);
            EXPECT_FALSE(fs::exists(openPath)) << "closed with its file";
        } else {
            // An equal UIDRef shows that this is the very library opened above, not a second one
            // with the same id.
            EXPECT_EQ(found.GetUIDRef(), open.GetUIDRef());
            EXPECT_TRUE(fs::exists(openPath));
            EXPECT_FALSE(fs::exists(stored));
        }
    }
}

TEST_F(LibraryOperations, AFileThatDoesNotOpenIsReportedAndDeletedAndEndsTheRows)
{
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "reporting" : "silent");
        // The recorder belongs to the fixture and would otherwise carry the first round's error
        // into the silent one.
        recorder_.errors.clear();
        CountingContainer container;
        // The broken file stands between two good ones, to show that the row before it takes
        // effect and the row after it does not.
        ServeCheckout({{30, L"Good.indl", LibraryBytes()},
                       {31, L"Broken(31).indl", "not a library"},
                       {32, L"Later.indl", LibraryBytes()}});

        // Replacing is on because library 30 is still open from the first round when the second
        // begins.
        CheckoutLibraries({30, 31, 32}, false, true, report);

        const fs::path target = fs::path(Repository().GetLibrariesPath(31)) / "Broken.indl";
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(ZelLibrary::FindOpen(30, false).IsValid());
        EXPECT_FALSE(ZelLibrary::FindOpen(32, false).IsValid()) << "rows after the failed one are not processed";
        EXPECT_EQ(container.changed, 2) << "the update group of the opened and of the failed row";
        if (report) {
            ASSERT_EQ(recorder_.errors.size(), 1u);
            // The error names the path in the libraries folder, with the id part already cut, so
            // the file is moved there before it is opened. Deleting it afterwards has to happen at
            // that path.
            EXPECT_EQ(recorder_.errors[0], std::make_pair(34, target.wstring()));
            EXPECT_EQ(recorder_.detailCounts[0], 0u);
        } else {
            EXPECT_TRUE(recorder_.errors.empty());
        }
    }
}

TEST_F(LibraryOperations, AKeptRowHandsOnItsUpdateGroupToo)
{
    // ID 40 with ReadOnly 0 is an editable copy, so the editable check-out without replace keeps
    // it. Unlike a failed row, a kept one does not stop the loop, and library 41 is still opened.
    OpenLocal("kept.indl", {{"ID", "40"}, {"ReadOnly", "0"}});
    CountingContainer container;
    ServeCheckout({{40, L"Kept.indl", LibraryBytes()}, {41, L"New.indl", LibraryBytes()}});
    CheckoutLibraries({40, 41}, false, false, true);
    EXPECT_EQ(container.changed, 2);
    EXPECT_TRUE(ZelLibrary::FindOpen(41, false).IsValid());
}

TEST_F(LibraryOperations, ARowWhoseNameIsNotPlainIsAnInternalErrorAndNothingLeavesTemp)
{
    // Joined to a folder, the first name would climb two levels up. The row must fail before any
    // file is moved, and it ends the loop, so library 51 is not opened either.
    ServeCheckout({{50, L"../../Escape.indl", LibraryBytes()}, {51, L"After.indl", LibraryBytes()}});
    CheckoutLibraries({50, 51}, true, false, true);

    ASSERT_EQ(recorder_.errors.size(), 1u);
    // The internal error carries an empty text, where a file that does not open gives its path.
    EXPECT_EQ(recorder_.errors[0], std::make_pair(36, std::wstring()));
    EXPECT_FALSE(ZelLibrary::FindOpen(51, true).IsValid());
    // The whole profile folder is searched, because a file stored under a wrong path could turn up
    // anywhere in it.
    for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
        if (entry.is_regular_file() && entry.path().extension() == ".indl") {
            EXPECT_EQ(entry.path().parent_path(), fs::path(Repository().GetTempPath())) << entry.path();
        }
    }
}

TEST_F(LibraryOperations, AnErrorListIsReportedOnceWhenAskedAndNothingIsOpened)
{
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "reporting" : "silent");
        server_.SetAnswer(kCheckoutLibraries, SimAnswer::Error(17, L"Locked by bob"));
        // Reports pile up over both rounds, so each round is measured against the count before its
        // call.
        const std::size_t before = recorder_.Reports().size();
        CheckoutLibraries({60}, true, false, report);
        const std::vector<Report> reports = recorder_.Reports();
        ASSERT_EQ(reports.size(), before + (report ? 1u : 0u));
        if (report) {
            EXPECT_EQ(reports.back().code, 17);
            EXPECT_EQ(reports.back().message, L"Locked by bob");
        }
        // A refusal by the server goes to the reports with its own code and message, and adds
        // nothing to the recorder's error codes.
        EXPECT_TRUE(recorder_.errors.empty());
        EXPECT_FALSE(ZelLibrary::FindOpen(60, true).IsValid());
    }
}

TEST_F(LibraryOperations, AutoloadIdsComeFromTheServerAndOpenIdsFromTheReadOnlyLibraries)
{
    server_.SetAnswer(kGetAutoloadLibrary, SimAnswer::Data({SimValue::Array({SimValue::Int(8), SimValue::Int(2)})}));
    // The 1 is there beforehand to show that the server's ids are added to the set and do not
    // replace it.
    std::set<int32_t> ids{1};
    GetAutoloadLibraryIds(ids);
    EXPECT_EQ(ids, (std::set<int32_t>{1, 2, 8}));
    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kGetAutoloadLibrary);
    ASSERT_EQ(requests.size(), 1u);
    // The server is asked for the libraries of the logged-in user, whose id is the first
    // parameter.
    EXPECT_EQ(requests[0].params->items.at(0).number, kUserId);

    // Only a nonzero ReadOnly entry counts: 5 is collected, the library with both entries 0 adds
    // nothing, not even a 0, and the editable 7 is passed over.
    OpenLocal("a.indl", {{"ID", "0"}, {"ReadOnly", "5"}});
    OpenLocal("b.indl", {{"ID", "0"}, {"ReadOnly", "0"}});
    OpenLocal("c.indl", {{"ID", "7"}, {"ReadOnly", "0"}});
    std::set<int32_t> open;
    GetOpenLibraryIds(open);
    EXPECT_EQ(open, (std::set<int32_t>{5}));
}

TEST_F(LibraryOperations, TheStartUpHookChecksOutTheUnionReadOnlyReplacingAndSilently)
{
    // The server's 9 and 3 and the open read-only 6 must meet in one request, sorted as 3, 6, 9.
    server_.SetAnswer(kGetAutoloadLibrary, SimAnswer::Data({SimValue::Array({SimValue::Int(9), SimValue::Int(3)})}));
    OpenLocal("ro.indl", {{"ID", "0"}, {"ReadOnly", "6"}});
    // The check-out is answered with an error because silence can only be shown when there is
    // something to report.
    server_.SetAnswer(kCheckoutLibraries, SimAnswer::Error(17, L"refused"));

    // Registering twice must not run the hook twice, and after unregistering the second
    // SyncLibraries call must do nothing. One request of each code in the journal proves both.
    RegisterStartupHooks();
    RegisterStartupHooks();
    OrderHooks::SyncLibraries();
    UnregisterStartupHooks();
    OrderHooks::SyncLibraries();

    EXPECT_TRUE(OrderHooks::SyncLibraries.Empty());
    // Unregistering clears the translations hook as well, though this test does not call it.
    EXPECT_TRUE(OrderHooks::LoadSchemaTranslations.Empty());
    EXPECT_EQ(server_.Journal().RequestsForCode(kGetAutoloadLibrary).size(), 1u);
    const std::vector<SimRequest> checkouts = server_.Journal().RequestsForCode(kCheckoutLibraries);
    ASSERT_EQ(checkouts.size(), 1u) << "registered once, then gone";
    EXPECT_EQ(IntList(checkouts[0].params->items.at(0)), (std::vector<int>{3, 6, 9}));
    EXPECT_TRUE(checkouts[0].params->items.at(1).number != 0);
    EXPECT_TRUE(recorder_.Reports().empty()) << "start-up reports no check-out error";
}

} // namespace library_operations_test
