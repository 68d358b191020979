// The binaries' asset menu: which entries the selection and the privileges enable, one lock-holder
// question per binary, and which operation of the registered binary actions each entry runs.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "host/framework/CPMUnknown.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ZelBinaryActions.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/ItemsQueryTest.h"

namespace binary_asset_menu_test {

using items_query_test::IdsOf;
using items_query_test::kItemsQueryUserId;

// Kept at namespace scope because the fake is installed by its type and receives nothing but its
// boss, so a test has no other way to hand it the grants. It outlives each test, hence the
// clearing in SetUp.
std::set<int> grantedAssetPrivileges;

// Stands in for the workspace's privileges and answers from the global set, so a test can change
// the grants between two menus without installing anything again.
class AssetPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit AssetPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    // Object privileges are refused throughout, so an entry that relied on them would stay
    // disabled.
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        // Grants apply only to unit 0 and scope 0. A menu that asked with any other unit or scope
        // would be refused even for a granted id.
        return configUnitId == 0 && scopeId == 0 && grantedAssetPrivileges.count(privilegeId) > 0;
    }
};

// Answers the lock holder per binary id and records every call as "operation id...".
class FakeBinaryActions final : public ZelBinaryActions
{
public:
    // Answers 0 for a binary without an entry in holders, which the tests use for one that nobody
    // has checked out.
    int GetBinaryCheckedOutBy(ZelItem* binary) override
    {
        // Recorded before the answer is looked up, so binaries without a holder show up in the
        // calls as well.
        calls.push_back("holder " + std::to_string(binary->GetId()));
        return holders.count(binary->GetId()) > 0 ? holders.at(binary->GetId()) : 0;
    }
    // program goes both ways: the incoming value is recorded first and then replaced, which lets a
    // test see whether the menu passes the program from one binary on to the next.
    bool EditBinary(ZelItem* binary, bool choose, std::wstring& program) override
    {
        calls.push_back(std::string(choose ? "edit-with " : "edit ") + std::to_string(binary->GetId()) + " ["
                        + juce::String(program.c_str()).toStdString() + "]");
        // Set even when the edit is about to fail, so failure is signalled by the return value
        // alone.
        program = L"viewer";
        return binary->GetId() != failingEdit;
    }
    bool CheckInBinary(ZelItem* binary) override { return Record("check-in", binary); }
    bool UndoCheckOutBinary(ZelItem* binary) override { return Record("undo", binary); }
    bool AssignEditableFile(ZelItem* binary) override { return Record("assign", binary); }
    // Takes the whole selection in one call, so deleting binaries 2 and 3 gives the single record
    // "delete 2 3", not two.
    bool DeleteBinaries(const std::vector<ZelItem*>& binaries) override
    {
        std::string call = "delete";
        for (int id : IdsOf(binaries))
            call += " " + std::to_string(id);
        calls.push_back(call);
        return true;
    }

    bool Record(const char* operation, ZelItem* binary)
    {
        calls.push_back(std::string(operation) + " " + std::to_string(binary->GetId()));
        return true;
    }

    std::map<int, int> holders;
    // Id of the one binary whose edit returns false. The tests number their binaries from 1, so 0
    // lets every edit succeed.
    int failingEdit = 0;
    std::vector<std::string> calls;
};

// Registers the recording actions and installs the privileges fake around each test. Tests set
// holders and grants, show the menu through Show, and then read the entries' states or the
// recorded calls.
class BinaryAssetMenuTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        grantedAssetPrivileges.clear();
        ASSERT_NE(nullptr, InstallWorkspaceFake<AssetPrivileges>());
        // Hands over the address of a member, so the registration must be withdrawn before the
        // fixture is destroyed.
        ZelBinaryActions::Register(&actions_);
    }

    void TearDown() override
    {
        // Undone before the base tear-down, so nothing registered points at this fixture once it
        // has gone.
        ZelBinaryActions::Register(nullptr);
        ItemsQueryTest::TearDown();
    }

    ZelItem* Binary(int id, const wchar_t* file)
    {
        return CachedItem(SimServerRow::ServerObject(16, id).Text(3, L"asset").Text(5, file));
    }

    // The enabled state of the six entries of the menu shown for the items, answering `choice`.
    std::map<std::string, bool> Show(const std::vector<ZelItem*>& items, const juce::String& choice = {})
    {
        std::map<std::string, bool> enabled;
        ScriptedModalService modal;
        // The callback captures locals by reference. That works because it runs while
        // ShowPopupMenu is executing, before Show returns the map it fills.
        modal.AnswerMenu([&enabled, &choice](const juce::PopupMenu& menu) {
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
                const juce::PopupMenu::Item& item = it.getItem();
                // Separators have no entry to report and would otherwise add an extra key to the
                // map.
                if (!item.isSeparator)
                    enabled[item.text.toStdString()] = item.isEnabled;
            }
            // 0 is JUCE's result for a menu closed without a choice, so an empty choice only
            // inspects the entries and runs nothing.
            return choice.isEmpty() ? 0 : ScriptedModalService::FindEnabledItem(menu, choice);
        });
        GetItemDisplay(16)->ShowPopupMenu(items);
        return enabled;
    }

    FakeBinaryActions actions_;
};

// Shows the menu once per case, without choosing, and compares all six states. It also checks that
// building the menu asks for each holder once and runs no operation.
TEST_F(BinaryAssetMenuTest, EntriesFollowLockHoldersFilesAndPrivileges)
{
    ZelItem* mine = Binary(1, L"a.psd");
    ZelItem* free = Binary(2, L"b.psd");
    ZelItem* noFile = Binary(3, L"");
    ZelItem* others = Binary(4, L"d.psd");
    ZelItem* unknown = Binary(5, L"e.psd");
    // Binary 1 is held by the current user, 4 by somebody else, and 5 answers -1 for a failed
    // query. 2 and 3 are absent and so count as free.
    actions_.holders = {{1, kItemsQueryUserId}, {4, 77}, {5, -1}};

    struct Case
    {
        const char* name;
        std::vector<ZelItem*> items;
        std::set<int> privileges;
        // Check out and edit, ...with, Check in, Undo check out, Assign editable file, Delete.
        std::vector<bool> enabled;
    };
    // In these rows 1051 turns on Check in for one's own binary, 1052 turns on Delete, and 1055
    // turns on Undo check out for another user's. Another user's hold blocks Delete even with
    // 1052, while a failed holder query blocks neither editing nor Delete. An empty selection
    // leaves only Delete enabled.
    const std::vector<Case> cases{
        {"mine and free", {mine, free}, {}, {true, true, false, false, false, false}},
        {"mine and free, 1052", {mine, free}, {1052}, {true, true, false, false, false, true}},
        {"mine alone, 1051", {mine}, {1051}, {true, true, true, true, false, false}},
        {"mine alone", {mine}, {}, {true, true, false, true, false, false}},
        {"free without file", {noFile}, {}, {false, false, false, false, true, false}},
        {"another user's", {others}, {1051, 1052}, {false, false, false, false, false, false}},
        {"another user's, 1055", {others}, {1055}, {false, false, false, true, false, false}},
        {"failing holder query", {unknown}, {1051, 1052}, {true, true, false, false, false, true}},
        {"nothing selected", {}, {1051, 1052, 1055}, {false, false, false, false, false, true}},
    };
    // Same order as the enabled lists in the cases, since the two are matched by index.
    const std::vector<std::string> texts{"Check out and edit", "Check out and edit with...", "Check in",
                                         "Undo check out",     "Assign editable file",       "Delete"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grantedAssetPrivileges = c.privileges;
        actions_.calls.clear();
        const std::map<std::string, bool> enabled = Show(c.items);
        // Guards the lookups below, where at() throws if an entry is missing.
        ASSERT_EQ(enabled.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(enabled.at(texts[i]), c.enabled[i]) << texts[i];
        // One holder question per item, in selection order. The empty selection therefore expects
        // no call at all.
        std::vector<std::string> expectedCalls;
        for (ZelItem* item : c.items)
            expectedCalls.push_back("holder " + std::to_string(item->GetId()));
        EXPECT_EQ(actions_.calls, expectedCalls) << "one question per selected binary, nothing run";
    }
}

// Chooses one entry per case by its text and compares the operations that ran, leaving out the
// holder questions asked while the menu was built.
TEST_F(BinaryAssetMenuTest, EachEntryRunsItsOperationOnTheSelection)
{
    ZelItem* first = Binary(1, L"a.psd");
    ZelItem* second = Binary(2, L"b.psd");
    ZelItem* third = Binary(3, L"c.psd");
    ZelItem* noFile = Binary(4, L"");
    // Only binary 1 is checked out by the current user. Check in and Undo check out therefore act
    // on it, and the other binaries are free.
    actions_.holders = {{1, kItemsQueryUserId}};
    grantedAssetPrivileges = {1051, 1052, 1055};

    struct Case
    {
        const char* entry;
        std::vector<ZelItem*> items;
        std::vector<std::string> calls;
    };
    // In the first case binary 1 is edited with an empty program and sets "viewer", binary 2
    // receives "viewer" and fails, and binary 3 is never reached. The second case selects 3 before
    // 1 to show that the order of the selection counts, not the ids.
    const std::vector<Case> cases{
        {"Check out and edit", {first, second, third}, {"edit 1 []", "edit 2 [viewer]"}},
        {"Check out and edit with...", {third, first}, {"edit-with 3 []", "edit-with 1 [viewer]"}},
        {"Check in", {first}, {"check-in 1"}},
        {"Undo check out", {first}, {"undo 1"}},
        {"Assign editable file", {noFile}, {"assign 4"}},
        {"Delete", {second, third}, {"delete 2 3"}},
    };
    // Makes the edit of binary 2 return false, which must end the run over the selection in the
    // first case. The second case leaves binary 2 out and so runs to its end.
    actions_.failingEdit = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        actions_.calls.clear();
        Show(c.items, c.entry);
        std::vector<std::string> run;
        // rfind with position 0 matches only at the start of the string, so exactly the calls
        // beginning with "holder" are dropped.
        for (const std::string& call : actions_.calls)
            if (call.rfind("holder", 0) != 0)
                run.push_back(call);
        EXPECT_EQ(run, c.calls);
    }
}

TEST_F(BinaryAssetMenuTest, WithoutRegisteredActionsEveryEntryIsDisabled)
{
    // Withdraws what SetUp registered. The display must cope with having no actions to ask or run.
    ZelBinaryActions::Register(nullptr);
    // Grants all three privileges, and the binary below has a file, so the missing registration is
    // what remains to disable the entries.
    grantedAssetPrivileges = {1051, 1052, 1055};
    const std::map<std::string, bool> enabled = Show({Binary(1, L"a.psd")});
    // The menu still appears with its six entries. Without this check an empty map would pass the
    // loop unnoticed.
    ASSERT_EQ(enabled.size(), 6u);
    for (const auto& [text, on] : enabled)
        EXPECT_FALSE(on) << text;
    EXPECT_EQ(GetItemDisplay(16)->CreateMenuAction(), nullptr);
    EXPECT_EQ(GetItemDisplay(13)->CreateMenuAction(), nullptr);
}

} // namespace binary_asset_menu_test
