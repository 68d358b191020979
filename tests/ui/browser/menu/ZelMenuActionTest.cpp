// The popup-menu actions of editorial items, libraries and documents against the simulated content
// server and the host stand-in: which entries are enabled, and what each command sends and changes.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZelLibrary.h"
#include "host/base/IDFile.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ClientOperationsTestSupport.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/menu/ZelMenuActionDocument.h"
#include "ui/browser/menu/ZelMenuActionEI.h"
#include "ui/browser/menu/ZelMenuActionLibrary.h"

namespace menu_action_test {

namespace fs = std::filesystem;

// Runs the three menu actions against a simulated content server and a fake host workspace. SetUp
// starts the server, installs the fakes for privileges, model utilities and login, and attaches
// the login data. A test then builds cached items and open libraries, sets the server's answers
// and calls FillMenu or Execute. It checks the outcome from outside: menu entries, requests in the
// server's journal, files on disk, open libraries and recorded errors. The privilege set is shared
// at namespace level and read by the fake on each query, so it has to be filled before FillMenu
// runs.
constexpr int kSetProperty = 171;
constexpr int kCheckoutLibraries = 160;
constexpr int kCheckinLibraries = 161;
constexpr int kDeleteLibraries = 162;
constexpr int kGetPagesToCheckout = 133;
constexpr int kCheckOut = 48;

// The privileges the fake grants (general ones: unit 0, scope 0).
std::set<int> granted;

// Looks into the shared set at the moment of the query, so a test can change the privileges
// between two FillMenu calls without installing the fake again.
class FakePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit FakePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    // Object privileges are refused throughout, so an entry that depended on one would show up as
    // disabled.
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        // Both the unit and the scope must be 0. With 1088 granted, (1088, 0, 0) is true, while
        // (1088, 5, 0) is false.
        return configUnitId == 0 && scopeId == 0 && granted.count(privilegeId) > 0;
    }
};

// The menu's ids in order, 0 for a separator.
std::vector<int> Layout(const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    // The iterator stands before the first entry until next() is called, and by default it does
    // not go into submenus.
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        ids.push_back(item.getItem().isSeparator ? 0 : item.getItem().itemID);
    return ids;
}

// The enabled state of each entry of the menu, by id.
std::map<int, bool> Entries(const juce::PopupMenu& menu)
{
    std::map<int, bool> entries;
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();) {
        // Separators carry id 0 and are left out here; their positions are what Layout is for. The
        // map loses the order, so a test that cares about order has to compare Layout as well.
        if (item.getItem().itemID != 0)
            entries[item.getItem().itemID] = item.getItem().isEnabled;
    }
    return entries;
}

class MenuActionTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the server started next belongs to it.
        ServerCallTest::SetUp();
        StartServer();
        // From here on, reported errors reach the recorder, where tests compare their codes and
        // texts.
        ZelErrorReporter::Register(&recorder_);
        // The set outlives a single test, so grants left by the previous one are dropped here.
        granted.clear();
        ASSERT_NE(InstallWorkspaceFake<FakePrivileges>(), nullptr);
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login, nullptr);
        // The same name selects the local data folder in Repository(), so the two must stay equal
        // for the check-in test to find its copies.
        login->loginName = L"ana";
        login->userId = 27;
        // Attached once the fake login is in place and filled in; TearDown detaches it again.
        ZelLoginData::GetInstance().Attach();
    }

    void TearDown() override
    {
        // The items go back before the login data is detached and the base fixture is taken down.
        ZelItem::ReleaseAll(items_);
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    // A cached item of the kind; released by the fixture.
    ZelItem* Item(int kind, int id, const std::wstring& name = L"")
    {
        // Text field 8 carries the item's name. The rename test puts the new name into the same
        // field of its update row.
        const auto row = SimServerRow::ServerObject(kind, id).Text(8, name).ToArray();
        ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false);
        EXPECT_NE(item, nullptr);
        items_.push_back(item);
        return item;
    }

    // Built anew on each call from the profile folder of the fake login, so it holds no state
    // between calls.
    KelRepositorioLocal Repository() const { return KelRepositorioLocal(GetLocalDataFolder(L"ana")); }

    // A library opened from the profile folder for editing under the id.
    ZelLibrary OpenLibrary(int id, const std::string& name)
    {
        hs::DocBuilder builder;
        const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {0, 0, 10, 10});
        // Each library file lies in an "open" folder under the test's temporary home, so two
        // libraries open at once need different file names.
        const fs::path path = home_.Path() / "open" / name;
        fs::create_directories(path.parent_path());
        // The id is stored as a property in the file itself, which lets a later FindOpen or menu
        // action match the library to a selected item. EXPECT is used because ASSERT cannot appear
        // in a function that returns a value.
        EXPECT_TRUE(builder.WriteLibraryFile(hs::IDFile(path), {frame}, {{"ID", std::to_string(id)}, {"ReadOnly", "0"}}));
        ZelLibrary library;
        EXPECT_TRUE(library.Open(path.wstring()));
        // Dropping the returned object does not close the library. Several tests keep just its
        // path and the action still finds the library open, so one that must be closed needs an
        // explicit Close.
        return library;
    }

    static std::wstring PathOf(const ZelLibrary& library)
    {
        std::wstring path;
        EXPECT_TRUE(library.GetFilePath(path));
        return path;
    }

    // The journal keeps growing during a test, so this returns the requests of earlier Execute
    // calls too. Tests count them all or look at the last one.
    std::vector<SimRequest> RequestsOf(int commandType) { return server_.Journal().RequestsForCode(commandType); }

    static std::vector<int> IntList(const SimValue& list)
    {
        std::vector<int> values;
        for (const SimValue& item : list.items)
            values.push_back(static_cast<int>(item.number));
        return values;
    }

    // An answer whose update group modifies the row.
    static SimAnswer WithUpdate(SimAnswer answer, const SimServerRow& modified)
    {
        // The group consists of three arrays; the modified row goes into the first, and the other
        // two are sent empty.
        answer.updateGroup = std::vector<SimValue>{SimValue::Array({modified.ToValue()}), SimValue::Array({}),
                                                   SimValue::Array({})};
        return answer;
    }

    hs::TestHost host_;
    client_operations_support::CodeRecorder recorder_;
    // Holds the items made by Item() until TearDown releases them, so tests must not release them
    // themselves.
    std::vector<ZelItem*> items_;
};

// Each row switches one condition, or the number of selected items, away from the first row, which
// is the one case where Rename is enabled.
TEST_F(MenuActionTest, RenameIsEnabledForOneEiWhoseContentAndLayoutAreCheckedOutIntoTheFrontDocument)
{
    struct Row
    {
        int selected;
        bool content;
        bool layout;
        bool front;
        bool enabled;
    };
    // The columns are selected count, content, layout, front document and expected state. For
    // example {1, true, false, true, false} selects one item with content but no layout checked
    // out and expects a disabled entry.
    const std::vector<Row> rows{
        {1, true, true, true, true},    {1, true, false, true, false}, {1, false, true, true, false},
        {1, false, false, true, false}, {1, true, true, false, false}, {2, true, true, true, false},
        {2, false, true, true, false},  {0, true, true, true, false},  {0, true, true, false, false},
    };
    // Both items are made once and reused by every row; a row decides just how many of them are
    // selected.
    std::vector<ZelItem*> eis{Item(6, 31), Item(6, 32)};
    for (const Row& row : rows) {
        hs::TestHost host; // a fresh session: no document open
        // The new host brings a workspace of its own, so the fake installed by SetUp has to be
        // installed again.
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        std::unique_ptr<hs::DocBuilder> builder;
        if (row.front) {
            builder = std::make_unique<hs::DocBuilder>();
            KelDocument document(builder->GetDocument());
            // Both items are entered in the document even when one is selected. A row with two
            // selected therefore fails because of the count and not because the second item is
            // unknown.
            for (const ZelItem* ei : eis)
                document.SetEiInfo(ei->GetId(), 0, 0, row.content, row.layout);
            hs::SetFrontDocument(builder->GetDocument());
        }
        // Takes the first items of the list: 0 gives an empty selection, 1 gives item 31, 2 gives
        // both.
        const std::vector<ZelItem*> selected(eis.begin(), eis.begin() + row.selected);
        juce::PopupMenu menu;
        ZelMenuActionEI().FillMenu(selected, menu);
        // Comparing the whole map also proves that the menu has no entry besides Rename.
        EXPECT_EQ(Entries(menu), (std::map<int, bool>{{ZelMenuActionEI::kRename, row.enabled}}))
            << row.selected << " selected, content " << row.content << ", layout " << row.layout << ", front "
            << row.front;
    }
}

// Three entries depend on a privilege each (1043 on 1088, 1044 on 1089, 1048 on 1092), and three
// (1047, 1045, 1046) on a selected library being open.
TEST_F(MenuActionTest, LibraryEntriesFollowThePrivilegesAndTheOpenLibraries)
{
    struct Row
    {
        std::set<int> privileges;
        bool open;
        std::map<int, bool> entries;
    };
    // In the second row all three privileges are granted but nothing is open, so 1043, 1044 and
    // 1048 are enabled and the other three are not. The last two rows grant one privilege each
    // with library 6 open.
    const std::vector<Row> rows{
        {{}, false, {{1043, false}, {1044, false}, {1047, false}, {1045, false}, {1046, false}, {1048, false}}},
        {{1088, 1089, 1092}, false, {{1043, true}, {1044, true}, {1047, false}, {1045, false}, {1046, false}, {1048, true}}},
        {{1089}, true, {{1043, false}, {1044, true}, {1047, true}, {1045, true}, {1046, true}, {1048, false}}},
        {{1088}, true, {{1043, true}, {1044, false}, {1047, true}, {1045, true}, {1046, true}, {1048, false}}},
    };
    // The library opened by the rows is the last one selected, behind an item of another kind, so
    // the search has to go through the whole selection.
    const std::vector<ZelItem*> selected{Item(8, 5), Item(6, 40), Item(8, 6)};
    for (const Row& row : rows) {
        granted = row.privileges;
        ZelLibrary open;
        if (row.open)
            open = OpenLibrary(6, "six.indl");
        juce::PopupMenu menu;
        ZelMenuActionLibrary().FillMenu(selected, menu);
        EXPECT_EQ(Entries(menu), row.entries) << "open " << row.open;
        // The order and the separators are the same in every row: privileges change the enabled
        // state, not which entries exist.
        EXPECT_EQ(Layout(menu), (std::vector<int>{1043, 1044, 1047, 0, 1045, 1046, 0, 1048}));
        // Rows without an open library leave the object invalid. Closing it otherwise gives the
        // next row a clean start and frees the file name it uses again.
        if (open.IsValid())
            open.Close();
    }

    // The editorial item among the selection does not count as an open library.
    OpenLibrary(40, "forty.indl");
    juce::PopupMenu menu;
    ZelMenuActionLibrary().FillMenu(selected, menu);
    // Id 40 belongs to the selected item of kind 6, so a match by id without the kind would
    // wrongly enable the entry.
    EXPECT_FALSE(Entries(menu).at(1045));
}

TEST_F(MenuActionTest, DocumentEntriesFollowPrivilegesTenAndThirteen)
{
    // Covers all four combinations, which shows that each privilege switches its own entry without
    // affecting the other.
    for (const std::set<int>& privileges : {std::set<int>{}, {10}, {13}, {10, 13}}) {
        granted = privileges;
        juce::PopupMenu menu;
        ZelMenuActionDocument().FillMenu({Item(7, 2)}, menu);
        EXPECT_EQ(Entries(menu), (std::map<int, bool>{{1049, privileges.count(10) > 0}, {1050, privileges.count(13) > 0}}));
    }
}

TEST_F(MenuActionTest, RenameSendsTheEnteredNameAndTheUpdateRenamesTheCachedItem)
{
    ZelItem* ei = Item(6, 31, L"Old name");
    // The answer itself has no data; the new name comes back in the update group for item 31.
    server_.SetAnswer(kSetProperty, WithUpdate(SimAnswer::Data({}), SimServerRow::ServerObject(6, 31).Text(8, L"New name")));
    {
        ScriptedModalService modal;
        // Button 2 is Cancel. The text given with it must not reach the server.
        modal.AnswerAlert(2, "ignored");
        ZelMenuActionEI().Execute(ZelMenuActionEI::kRename, {ei});
        ASSERT_EQ(modal.Requests().size(), 1u);
        // The dialog opens with the item's present name filled in.
        EXPECT_EQ(modal.Requests()[0].textField, juce::String("Old name"));
    }
    EXPECT_TRUE(RequestsOf(kSetProperty).empty()) << "Cancel sends nothing";

    ScriptedModalService modal;
    modal.AnswerAlert(1, "New name");
    ZelMenuActionEI().Execute(ZelMenuActionEI::kRename, {ei});
    const std::vector<SimRequest> sent = RequestsOf(kSetProperty);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<SimValue>& params = sent[0].params->items;
    // The request holds, in order, the object kind, the list of ids, the property name and the new
    // value.
    EXPECT_EQ(params.at(0).number, 6);
    EXPECT_EQ(IntList(params.at(1)), std::vector<int>{31});
    EXPECT_EQ(params.at(2).narrow, "Ei.ItemName");
    EXPECT_EQ(params.at(3).text, L"New name");
    // The pointer is the one made at the start, so the cached object was changed in place.
    EXPECT_EQ(ei->GetName(), L"New name");
}

// The selection 9, 3, 9 plus an item of kind 6 becomes the id list {3, 9}. The two 9s are separate
// objects, so duplicates are dropped by id and not by pointer.
TEST_F(MenuActionTest, CheckOutSendsOneRequestWithTheLibraryIdsAscendingOnce)
{
    server_.SetAnswer(kCheckoutLibraries, SimAnswer::Data({SimValue::Array({})}));
    ZelMenuActionLibrary().Execute(ZelMenuActionLibrary::kCheckoutReadOnly,
                                   {Item(8, 9), Item(8, 3), Item(6, 4), Item(8, 9)});
    // The selection has no library at all, so this call must leave the journal as it is.
    ZelMenuActionLibrary().Execute(ZelMenuActionLibrary::kCheckout, {Item(6, 4)});

    const std::vector<SimRequest> sent = RequestsOf(kCheckoutLibraries);
    ASSERT_EQ(sent.size(), 1u) << "no library selected: no request";
    EXPECT_EQ(IntList(sent[0].params->items.at(0)), (std::vector<int>{3, 9}));
    EXPECT_EQ(sent[0].params->items.at(1).number, 1) << "read only";
}

TEST_F(MenuActionTest, CheckInUploadsTheFileAndThenClosesAndRemovesItOrReopensIt)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "check in version" : "check in");
        // A fresh host per pass keeps the libraries of the first pass out of the second.
        hs::TestHost host;
        const int id = keep ? 12 : 11;
        const std::wstring path = PathOf(OpenLibrary(id, keep ? "twelve.indl" : "eleven.indl"));
        // Read before the check-in, because the plain variant deletes the file.
        const std::string bytes = server_call_test::ReadFile(path);
        server_.SetAnswer(kCheckinLibraries, SimAnswer::Data({}));

        ZelMenuActionLibrary().Execute(keep ? ZelMenuActionLibrary::kCheckinVersion : ZelMenuActionLibrary::kCheckin,
                                       {Item(8, id)});

        const std::vector<SimRequest> sent = RequestsOf(kCheckinLibraries);
        ASSERT_FALSE(sent.empty());
        // The second pass finds the first pass's request in the journal too, so the latest one is
        // taken.
        const SimRequest& request = sent.back();
        ASSERT_EQ(request.attachments.size(), 1u);
        EXPECT_EQ(request.attachments[0].type, "LibraryFile");
        EXPECT_EQ(request.attachments[0].bytes, bytes);
        EXPECT_EQ(request.params->items.at(2).number, keep ? 1 : 0);
        // Both variants leave a copy of the uploaded file in the repository folder for that
        // library id, under the same file name.
        const fs::path copy = fs::path(Repository().GetCopiasLibrariesPath(id)) / fs::path(path).filename();
        EXPECT_EQ(server_call_test::ReadFile(copy), bytes);
        // Keeping a version leaves the library open and its file on disk; the plain check-in
        // leaves neither.
        EXPECT_EQ(ZelLibrary::FindOpen(id, false).IsValid(), keep);
        EXPECT_EQ(fs::exists(path), keep);
    }
    EXPECT_TRUE(recorder_.errors.empty());
}

// Three libraries fail in three ways: 21 was not opened, 22 has lost its file, and 23 is refused
// by the server.
TEST_F(MenuActionTest, CheckInPreconditionsAreShownByCodeAndARefusedCheckInReopensTheLibrary)
{
    const std::wstring missing = PathOf(OpenLibrary(22, "gone.indl"));
    fs::remove(missing);
    const std::wstring refused = PathOf(OpenLibrary(23, "refused.indl"));
    server_.SetAnswer(kCheckinLibraries, SimAnswer::Error(77, L"locked"));

    ZelMenuActionLibrary().Execute(ZelMenuActionLibrary::kCheckin, {Item(8, 21), Item(8, 22), Item(8, 23)});

    // Code 9 names the library by id, since no path is known for it; code 2 gives the missing
    // path. The server's refusal with code 77 does not appear in this list.
    EXPECT_EQ(recorder_.errors, (std::vector<std::pair<int, std::wstring>>{{9, L"Library Id 21"}, {2, missing}}))
        << "every library is processed after one fails";
    EXPECT_EQ(recorder_.detailCounts, (std::vector<std::size_t>{0, 0})) << "no details";
    // Libraries 21 and 22 fail before anything is sent, so the single request is the one for 23.
    EXPECT_EQ(RequestsOf(kCheckinLibraries).size(), 1u);
    const ZelLibrary reopened = ZelLibrary::FindOpen(23, false);
    ASSERT_TRUE(reopened.IsValid()) << "a refused check-in opens the library again";
    EXPECT_EQ(PathOf(reopened), refused);
    EXPECT_TRUE(fs::exists(refused));
}

TEST_F(MenuActionTest, UndoCheckOutClosesAndDeletesTheOpenLibrariesAfterOneRequest)
{
    const std::wstring five = PathOf(OpenLibrary(5, "five.indl"));
    const std::wstring six = PathOf(OpenLibrary(6, "six.indl"));
    server_.SetAnswer(kCheckinLibraries, SimAnswer::Data({}));

    // Library 7 is not open, yet it is part of the request; closing and deleting files concerns 5
    // and 6.
    ZelMenuActionLibrary().Execute(ZelMenuActionLibrary::kUndoCheckout, {Item(8, 5), Item(8, 6), Item(8, 7)});

    // Undo uses the same command as check-in; the flag in the second parameter and the lack of an
    // attachment tell them apart.
    const std::vector<SimRequest> sent = RequestsOf(kCheckinLibraries);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params->items.at(0).items.size(), 3u);
    EXPECT_EQ(sent[0].params->items.at(1).number, 1) << "undo";
    EXPECT_TRUE(sent[0].attachments.empty());
    for (int id : {5, 6})
        EXPECT_FALSE(ZelLibrary::FindOpen(id, false).IsValid()) << id;
    EXPECT_FALSE(fs::exists(five));
    EXPECT_FALSE(fs::exists(six));
}

TEST_F(MenuActionTest, DeleteAsksOnceAndSendsOneRequestPerLibrary)
{
    server_.SetAnswer(kDeleteLibraries, SimAnswer::Data({}));
    const std::vector<ZelItem*> selected{Item(8, 1), Item(8, 2), Item(6, 9), Item(8, 3)};
    {
        ScriptedModalService modal;
        // Answer 2 is No; answer 1, used further down, confirms.
        modal.Answer(2);
        ZelMenuActionLibrary().Execute(ZelMenuActionLibrary::kDelete, selected);
    }
    EXPECT_TRUE(RequestsOf(kDeleteLibraries).empty()) << "No sends nothing";

    // Opened after the refused attempt, so that the confirmed delete meets one open library among
    // closed ones.
    const std::wstring open = PathOf(OpenLibrary(2, "two.indl"));
    ScriptedModalService modal;
    modal.Answer(1);
    ZelMenuActionLibrary().Execute(ZelMenuActionLibrary::kDelete, selected);
    // One question covers all three libraries, although a request follows for each.
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Zel");
    std::vector<int> ids;
    for (const SimRequest& request : RequestsOf(kDeleteLibraries))
        ids.push_back(IntList(request.params->items.at(0)).at(0));
    // The ids follow the selection order, and the item of kind 6 with id 9 is left out.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(ZelLibrary::FindOpen(2, false).IsValid());
    EXPECT_FALSE(fs::exists(open));
}

TEST_F(MenuActionTest, DocumentsWithoutPagesWarnAndWithPagesRunTheCheckOutOrder)
{
    const std::vector<ZelItem*> documents{Item(7, 70), Item(6, 4), Item(7, 71)};
    // An empty page list leads to the warning instead of a check-out.
    server_.SetAnswer(kGetPagesToCheckout, SimAnswer::Data({SimValue::Array({})}));
    {
        ScriptedModalService modal;
        modal.Answer(1);
        ZelMenuActionDocument().Execute(ZelMenuActionDocument::kCheckout, documents);
        ASSERT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(modal.Requests()[0].message, "The documents has no pages");
        EXPECT_EQ(modal.Requests()[0].iconKind, 2);
    }
    EXPECT_TRUE(RequestsOf(kCheckOut).empty());
    const std::vector<SimRequest> asked = RequestsOf(kGetPagesToCheckout);
    ASSERT_EQ(asked.size(), 1u);
    const std::vector<SimValue>& objects = asked[0].params->items.at(0).items;
    ASSERT_EQ(objects.size(), 2u) << "documents only";
    // Each object is sent as a pair of id and kind, here {70, 7} and {71, 7}.
    EXPECT_EQ(IntList(objects[0]).at(0), 70);
    EXPECT_EQ(IntList(objects[0]).at(1), 7);
    EXPECT_EQ(IntList(objects[1]).at(0), 71);

    // The server refuses the check-out: the order reports it and marks it shown, so no second box.
    server_.SetAnswer(kGetPagesToCheckout,
                      SimAnswer::Data({SimValue::Array({SimServerRow(2).Int(0, 903).ToValue(),
                                                        SimServerRow(2).Int(0, 901).ToValue(),
                                                        SimServerRow(2).Int(0, 902).ToValue()})}));
    server_.SetAnswer(kCheckOut, SimAnswer::Error(41, L"pages locked"));
    ScriptedModalService modal;
    ZelMenuActionDocument().Execute(ZelMenuActionDocument::kCheckoutReadOnly, documents);
    // Neither a page warning nor an error box may appear; the refusal is checked through the
    // recorder at the end.
    EXPECT_TRUE(modal.Requests().empty());
    const std::vector<SimRequest> checkOuts = RequestsOf(kCheckOut);
    ASSERT_EQ(checkOuts.size(), 1u);
    const std::vector<SimValue>& params = checkOuts[0].params->items;
    // The page ids keep the order of the server's answer; they are not sorted as the library ids
    // are.
    EXPECT_EQ(IntList(params.at(3)), (std::vector<int>{903, 901, 902}));
    EXPECT_EQ(params.at(0).number, 1) << "read only";
    EXPECT_EQ(params.at(1).number, 1) << "layout";
    EXPECT_EQ(params.at(2).number, 1) << "content";
    EXPECT_EQ(params.at(7).number, 1) << "all editorial items";
    ASSERT_FALSE(recorder_.Reports().empty());
    EXPECT_EQ(recorder_.Reports().back().code, 41);
}

} // namespace menu_action_test
