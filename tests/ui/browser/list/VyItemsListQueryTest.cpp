// The items list against the simulated server: a query of two kinds lists the list's kind only
// and starts the thumbnail download for its binaries, a refresh repeats the query, and a kind
// change saves the layout first.

#include "ui/browser/list/VyItemsList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/SimServerRow.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/list/ItemsQueryTest.h"

namespace items_list_query_test {

using namespace config_cache_test;
using namespace query_definition_rows;
using namespace items_query_test;

// Runs queries through a real list and checks both its rows and the requests the server recorded.
// SetUp prepares one answer mixing kinds 16 and 6, so a list has to filter it by its own kind; the
// thumbnail requests that follow are sent in the background and need the message loop pumped
// before they can be counted. The two search helpers walk nested request values, so the tests need
// not know where in a record an id or a text sits.
constexpr int kExecuteQuery = 267;
constexpr int kDownloadThumbnails = 83;
constexpr int kSetPreference = 96;

// The first integer of a value, depth first: the binary id of a thumbnail request's record.
std::optional<int> FirstInt(const SimValue& value)
{
    if (value.kind == SimValue::Kind::Int)
        return static_cast<int>(value.number);
    // A branch without an integer yields nullopt and the search moves on to the next item; the
    // first hit ends it.
    for (const SimValue& item : value.items)
        if (const std::optional<int> found = FirstInt(item))
            return found;
    return std::nullopt;
}

// True when some text in the value starts with the prefix.
bool HasTextStartingWith(const SimValue& value, const std::wstring& prefix)
{
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // prefix found in the middle of a text does not count.
    if (value.kind == SimValue::Kind::String && value.text.rfind(prefix, 0) == 0)
        return true;
    for (const SimValue& item : value.items)
        if (HasTextStartingWith(item, prefix))
            return true;
    return false;
}

class ItemsListQueryTest : public ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        server_.SetAnswer(kGetQueryDef, LinesAnswer({}));
        // Binaries 501, 503 and 504 among editorial items 502 and 505; 2 and 1 of a grand total.
        server_.SetAnswer(kExecuteQuery,
                          SimAnswer::Data({SimValue::Array({}), I(57),
                                           SimValue::Array({SimServerRow::ServerObject(16, 501).Text(3, L"b1").ToValue(),
                                                            SimServerRow::ServerObject(6, 502).ToValue(),
                                                            SimServerRow::ServerObject(16, 503).Text(3, L"b3").ToValue(),
                                                            SimServerRow::ServerObject(16, 504).Text(3, L"b4").ToValue(),
                                                            SimServerRow::ServerObject(6, 505).ToValue()})}));
        // An empty answer is enough, as the tests look at the requests and not at any picture.
        server_.SetAnswer(kDownloadThumbnails, SimAnswer::Data({}));
    }

    std::vector<int> ThumbnailIds()
    {
        std::vector<int> ids;
        for (const SimRequest& request : RequestsFor(server_, kDownloadThumbnails))
            if (request.params.has_value())
                ids.push_back(FirstInt(request.params->items.at(0)).value_or(0));
        // A request without an integer is recorded as 0 instead of being skipped, so it shows up
        // as a wrong id in the comparison.
        return ids;
    }
};

TEST_F(ItemsListQueryTest, RunQueryListsTheKindAndDownloadsItsThumbnails)
{
    VyItemsList binaries(16, 0, 0, nullptr);
    // The return value is the grand total sent by the server, 57, and not the 3 rows that match
    // the kind.
    EXPECT_EQ(57, binaries.RunQuery(31, 0, false, nullptr));
    EXPECT_EQ((std::vector<int>{501, 503, 504}), IdsOf(binaries.GetItems()));
    EXPECT_EQ(3, binaries.getNumRows());
    ASSERT_TRUE(PumpUntil([this] { return ThumbnailIds().size() >= 3; }, 10000));
    // Pumping on after the third request gives a surplus one, for instance for an item of the
    // other kind, time to arrive and fail the comparison.
    PumpMessages(100);
    EXPECT_EQ((std::vector<int>{501, 503, 504}), ThumbnailIds()) << "the listed binaries, in order";
}

TEST_F(ItemsListQueryTest, AListOfAnotherKindAsksForItsItemsThumbnailsToo)
{
    VyItemsList editorial(6, 0, 0, nullptr);
    EXPECT_EQ(57, editorial.RunQuery(31, 0, false, nullptr));
    EXPECT_EQ((std::vector<int>{502, 505}), IdsOf(editorial.GetItems()));
    ASSERT_TRUE(PumpUntil([this] { return ThumbnailIds().size() >= 2; }, 10000));
    PumpMessages(100);
    EXPECT_EQ((std::vector<int>{502, 505}), ThumbnailIds()) << "the listed items, whatever their kind, in order";
}

TEST_F(ItemsListQueryTest, RefreshQueryRepeatsQueryFirstRowAndFlag)
{
    VyItemsList binaries(16, 0, 0, nullptr);
    // First row 25 and flag true differ from the 0 and false of the other tests, so a refresh that
    // fell back to those values would be noticed.
    binaries.RunQuery(31, 25, true, nullptr);
    binaries.RefreshQuery(nullptr);
    const std::vector<SimRequest> sent = RequestsFor(server_, kExecuteQuery);
    ASSERT_EQ(2u, sent.size());
    // Both the first query and its repeat must carry the query id at 0, the first row at 6 and the
    // flag at 8.
    for (const SimRequest& request : sent) {
        ASSERT_TRUE(request.params.has_value());
        EXPECT_EQ(SimValue::Int(31), request.params->items.at(0));
        EXPECT_EQ(SimValue::Int(25), request.params->items.at(6));
        EXPECT_EQ(SimValue::Bool(true), request.params->items.at(8));
    }
    EXPECT_EQ(3u, binaries.GetItems().size()) << "refilled, not doubled";
}

TEST_F(ItemsListQueryTest, AFailedQueryLeavesTheListEmpty)
{
    VyItemsList binaries(16, 0, 0, nullptr);
    binaries.RunQuery(31, 0, false, nullptr);
    server_.SetAnswer(kExecuteQuery, ServerError());
    // The first query had filled the list, so the failed refresh has to drop the old rows as well
    // as return 0.
    EXPECT_EQ(0, binaries.RefreshQuery(nullptr));
    EXPECT_TRUE(binaries.GetItems().empty());
}

TEST_F(ItemsListQueryTest, KindChangeWithPersistStatusSavesOnceFirst)
{
    server_.SetAnswer(kSetPreference, SimAnswer::Data({}));
    // The kind changes three times: with persist status off, with it on but no rows, and with it
    // on and three rows. The last change alone saves.
    VyItemsList list(16, 0, 0, nullptr);
    list.SetItemKind(6);
    EXPECT_EQ(0, Count(kSetPreference)) << "persist status off";
    list.SetPersistStatus(true);
    // Back to kind 16, so that the query below finds the three binaries and there is a layout to
    // save.
    list.SetItemKind(16);
    EXPECT_EQ(0, Count(kSetPreference)) << "no rows";
    list.RunQuery(31, 0, false, nullptr);
    ASSERT_EQ(3u, list.GetItems().size());
    list.SetItemKind(6);
    const std::vector<SimRequest> saved = RequestsFor(server_, kSetPreference);
    ASSERT_EQ(1u, saved.size());
    ASSERT_TRUE(saved[0].params.has_value());
    // The list already has kind 6 here, so a key with 16 shows that the save was made before the
    // kind changed.
    EXPECT_TRUE(HasTextStartingWith(*saved[0].params, L"ZelItemsList(16)(0)(0)")) << "the old kind's key";
    EXPECT_TRUE(HasTextStartingWith(*saved[0].params, L"<ITEMLISTLAYOUT><TABLELAYOUT"));
    // The rows belonged to the old kind and are dropped with it; the component ID follows the new
    // kind.
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_EQ("ZelItemsList(6)(0)(0)", list.getComponentID());
}

} // namespace items_list_query_test
