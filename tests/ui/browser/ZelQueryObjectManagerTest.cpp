// The query object manager against the simulated content server: the commands its build sends, in
// order; the catalogues built from the server's lists; failed commands; look-ups.

#include "ui/browser/ZelQueryObjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueryTestRows.h"
#include "WaitUntil.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ZelCQueryFieldChoice.h"
#include "ui/toolkit/ZelErrorManager.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace query_object_manager_test
{

using namespace config_cache_test;
using query_test_rows::CERow;

// Used both to set the answers and to spell out the expected order, so a command sent under
// another number fails the comparison.
constexpr int kObjFuncTypes = 260;
constexpr int kGetCE = 7;
constexpr int kDefAuxInstPub = 19;
constexpr int kFileTypes = 89;
constexpr int kBinFileProperties = 97;

// Only elements 10 and 11 carry data. The rest are 0, so an id or name read from another position
// would not match.
SimValue FileTypeRow(int id, std::wstring name)
{
    std::vector<SimValue> items;
    for (int element = 0; element < 20; ++element)
        items.push_back(element == 10 ? I(id) : element == 11 ? S(name) : I(0));
    return ValueRow(std::move(items));
}

// Answers must be in place before a test first calls GetInstance, because that call runs the
// build.
class QueryObjectManagerTest : public ConfigCacheTest
{
protected:
    // Function-object types 1 and 2; CEs 3 and 5 (5's auxiliary data fails); file types 21 to 23.
    void AnswerAll()
    {
        server_.SetAnswer(kObjFuncTypes, ListAnswer({ValueRow({I(1), S(L"Adverts")}), ValueRow({I(2), S(L"Covers")})}));
        server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Daily"), CERow(5, L"Weekly")}));
        // A script and not a fixed answer, because the result depends on the CE asked for in the
        // first parameter: 5 fails, 3 gets the list.
        server_.SetScript(kDefAuxInstPub, [](const SimRequest& request) {
            if (request.params->items.at(0).number == 5)
                return ServerError();
            // Read in groups of four: 31, 8, "Count", 0 and 32, 7, "Region", 44. The 33 starts a
            // third group that is never completed and yields no field.
            return FlatAnswer({I(31), I(8), S(L"Count"), I(0), I(32), I(7), S(L"Region"), I(44), I(33)});
        });
        // Three shapes of name: with an ending, without a dot, and with nothing behind the dot.
        // They become "BT JPG", "BT PDF" and "BT ".
        server_.SetAnswer(kFileTypes,
                          ListAnswer({FileTypeRow(21, L"Photo.jpg"), FileTypeRow(22, L"pdf"), FileTypeRow(23, L"name.")}));
        // One answer for all file types, so types 21 and 22 can be checked for different fields of
        // the same set.
        server_.SetAnswer(kBinFileProperties, ListAnswer({
                                                  ValueRow({I(2), S(L"Width"), I(2), I(0)}),
                                                  ValueRow({I(4), S(L"Shot"), I(4), I(0)}),
                                                  ValueRow({I(5), S(L"Approved"), I(5), I(0)}),
                                                  ValueRow({I(7), S(L"Agency"), I(7), I(61)}),
                                                  ValueRow({I(8), S(L"Code"), I(8), I(0)}),
                                                  ValueRow({I(11), S(L"Other"), I(11), I(0)}),
                                              }));
    }

    // Reduces the journal to pairs of command and first parameter, in sending order. The pair's
    // second number is -1 where the first parameter is missing or not an integer.
    std::vector<std::pair<int, int>> Commands()
    {
        std::vector<std::pair<int, int>> sent;
        for (const SimRequest& request : server_.Journal().Requests())
        {
            if (request.operation != "ExecCommand")
                continue;
            // The tests run from left to right, so the first item is touched only when there are
            // parameters and the list is not empty.
            const bool hasParam = request.params && !request.params->items.empty() &&
                                  request.params->items[0].kind == SimValue::Kind::Int;
            sent.emplace_back(request.commandType, hasParam ? static_cast<int>(request.params->items[0].number) : -1);
        }
        return sent;
    }
};

TEST_F(QueryObjectManagerTest, BuildSendsItsCommandsInOrderAndFilesTheServerCatalogues)
{
    AnswerAll();
    // The first call builds the manager and sends the commands before it returns, so the journal
    // can be read right after it.
    const ZelQueryObjectManager& manager = ZelQueryObjectManager::GetInstance();

    const std::vector<std::pair<int, int>> expected{{kObjFuncTypes, -1},   {kGetCE, -1},
                                                    {kDefAuxInstPub, 3},   {kDefAuxInstPub, 5},
                                                    {kFileTypes, -1},      {kBinFileProperties, 21},
                                                    {kBinFileProperties, 22}, {kBinFileProperties, 23}};
    EXPECT_EQ(expected, Commands());

    ASSERT_NE(nullptr, manager.FindObject(4, 2));
    EXPECT_EQ(L"Covers", manager.FindObject(4, 2)->GetName());
    // The server sent just an id and a name for this type, so field 15 is one the manager adds
    // itself.
    EXPECT_NE(nullptr, manager.FindField(4, 1, 15));
    EXPECT_EQ(L"CE Daily", manager.FindObject(15, 3)->GetName());

    // Nine flat items: two definitions; type 8 is an integer for a CE.
    EXPECT_EQ(2u, manager.FindObject(15, 3)->GetFields().size());
    EXPECT_EQ(1, manager.FindField(15, 3, 31)->GetType());
    EXPECT_EQ(L"Count", manager.FindField(15, 3, 31)->GetName());
    // Type 7 becomes a choice field. The fourth item of its group, 44, is the list id, and the
    // list kind is 14 for a CE, against 15 for a binary property below.
    const auto* region = dynamic_cast<const ZelCQueryFieldChoice*>(manager.FindField(15, 3, 32));
    ASSERT_NE(nullptr, region);
    EXPECT_EQ(14, region->GetListKind());
    EXPECT_EQ(44, region->GetListId());
    // A failed 19 leaves an empty catalogue that is still filed.
    ASSERT_NE(nullptr, manager.FindObject(15, 5));
    EXPECT_TRUE(manager.FindObject(15, 5)->GetFields().empty());

    // Binary properties: 2, 4, 5, 7, 8, 11 give integer, date, bool, choice, string, string.
    const std::vector<std::pair<int, int>> types{{2, 1}, {4, 4}, {5, 3}, {7, 2}, {8, 0}, {11, 0}};
    for (const auto& [id, type] : types)
    {
        // Stops at a missing field, since the next check dereferences it.
        ASSERT_NE(nullptr, manager.FindField(17, 21, id)) << id;
        EXPECT_EQ(type, manager.FindField(17, 21, id)->GetType()) << id;
    }
    const auto* agency = dynamic_cast<const ZelCQueryFieldChoice*>(manager.FindField(17, 22, 7));
    ASSERT_NE(nullptr, agency);
    EXPECT_EQ(15, agency->GetListKind());
    EXPECT_EQ(61, agency->GetListId());
    EXPECT_EQ(L"BT JPG", manager.FindObject(17, 21)->GetName());
    EXPECT_EQ(L"BT PDF", manager.FindObject(17, 22)->GetName());
    EXPECT_EQ(L"BT ", manager.FindObject(17, 23)->GetName());

    // Id 0 finds nothing in these kinds, unlike kind 5, whose catalogue is looked up under id 0
    // below.
    for (const int kind : {4, 15, 17, 9, 18})
        EXPECT_EQ(nullptr, manager.FindObject(kind, 0)) << kind;
    EXPECT_EQ(nullptr, manager.FindField(5, 0, 99));
    // Shows that the null for field 99 means an unknown field and not a missing catalogue.
    EXPECT_NE(nullptr, manager.FindField(5, 0, 24));

    // Built once.
    EXPECT_EQ(&manager, &ZelQueryObjectManager::GetInstance());
    EXPECT_EQ(1, Count(kObjFuncTypes));
}

TEST_F(QueryObjectManagerTest, FailedListCommandsLeaveTheirFamiliesMissing)
{
    server_.SetAnswer(kObjFuncTypes, ServerError());
    // A list that succeeds but is empty: there is no CE to ask 19 for, and none is filed.
    server_.SetAnswer(kGetCE, ListAnswer({}));
    server_.SetAnswer(kFileTypes, ServerError());
    const ZelQueryObjectManager& manager = ZelQueryObjectManager::GetInstance();
    EXPECT_EQ(13u, manager.GetObjects().size()); // the fixed catalogues only
    // Command 97 is sent once per file type, so a failed type list means it is not sent at all.
    EXPECT_EQ(0, Count(kBinFileProperties));
}

TEST_F(QueryObjectManagerTest, ErrorDialogDuringTheBuildGetsAnEmptyManager)
{
    server_.SetAnswer(kObjFuncTypes, ServerError());
    // With the error manager registered, the failed command opens a dialog in the middle of the
    // build.
    ZelErrorReporter::Register(&ZelErrorManager::GetInstance());
    ScriptedModalService modal;
    const ZelQueryObjectManager* inner = nullptr;
    // Starts at a value the check cannot accept, so a callback that never ran is not taken for an
    // empty manager.
    std::size_t innerObjects = 99;
    modal.AnswerDialog([&](VyJuceDialogComponent&) {
        // A callback of the dialog's modal loop reaching the manager on the building thread.
        inner = &ZelQueryObjectManager::GetInstance();
        innerObjects = inner->GetObjects().size();
        // Even the fixed catalogues are absent here: a call from inside the build gets an empty
        // object and not a half-filled one.
        EXPECT_EQ(nullptr, inner->FindField(5, 0, 24));
    });

    const ZelQueryObjectManager& manager = ZelQueryObjectManager::GetInstance();
    EXPECT_EQ(1u, modal.Requests().size()) << "the error dialog of the failed 260";
    ASSERT_NE(nullptr, inner);
    EXPECT_NE(inner, &manager);
    EXPECT_EQ(0u, innerObjects);
    // The build goes on after the dialog and still files the fixed catalogues.
    EXPECT_EQ(13u, manager.GetObjects().size());
    EXPECT_EQ(&manager, &ZelQueryObjectManager::GetInstance());
    // The empty manager was given only during the build; the same thread now gets the full one.
    EXPECT_NE(nullptr, ZelQueryObjectManager::GetInstance().FindField(5, 0, 24));
    EXPECT_EQ(1, Count(kObjFuncTypes));
}

TEST_F(QueryObjectManagerTest, AnotherThreadWaitsForTheBuild)
{
    // Atomic because the server script sets it on the building thread while the test thread polls
    // it.
    std::atomic<bool> building{false};
    server_.SetScript(kObjFuncTypes, [&building](const SimRequest&) {
        building = true;
        // Long enough for the second caller to arrive while the build runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return ListAnswer({ValueRow({I(1), S(L"Adverts")})});
    });
    // Plain pointers are enough: each is written by one thread and read only after that thread has
    // been joined.
    const ZelQueryObjectManager* first = nullptr;
    const ZelQueryObjectManager* second = nullptr;
    std::thread builder([&first] { first = &ZelQueryObjectManager::GetInstance(); });
    // A build that never asks the server would leave the builder to be joined below.
    const bool asked = WaitUntil([&] { return building.load(); }, kEventDeadline);
    // Started once the build is inside its first command, so this call meets a build in progress.
    std::thread waiter([&second] { second = &ZelQueryObjectManager::GetInstance(); });
    builder.join();
    waiter.join();
    // Checked only after both joins. A failing ASSERT returns from the test, and destroying a
    // thread that can still be joined ends the program.
    ASSERT_TRUE(asked) << "the build asked the server";
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_NE(nullptr, second->FindObject(4, 1)) << "the waiting caller got the finished build";
    // One command for two callers: the waiting thread did not start a build of its own.
    EXPECT_EQ(1, Count(kObjFuncTypes));
}

} // namespace query_object_manager_test
