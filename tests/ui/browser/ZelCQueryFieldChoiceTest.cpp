// The choices of query choice fields, read from the configuration caches of the simulated server.

#include "ui/browser/ZelCQueryFieldChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QueryTestRows.h"
#include "ui/browser/ZelCQueryFieldKey.h"

namespace query_field_choice_test
{

using namespace config_cache_test;
using query_test_rows::CERow;
using Choices = std::map<int, std::wstring>;

constexpr int kGetCE = 7;
constexpr int kGIStages = 206;
constexpr int kDefAuxDataList = 155;

Choices ChoicesOf(int listKind, int listId = 0)
{
    Choices choices;
    ZelCQueryFieldChoice(1, L"f", listKind, listId).GetChoices(choices);
    return choices;
}

class QueryFieldChoiceTest : public ConfigCacheTest
{
};

TEST_F(QueryFieldChoiceTest, ListKindsGiveTheirEntriesInKeyOrder)
{
    // CEs 3 and 5 both have instance-group stage 8: the later CE's text stays.
    server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Daily"), CERow(5, L"Weekly")}));
    server_.SetScript(kGIStages, [](const SimRequest& request) {
        const int ce = static_cast<int>(request.params->items.at(0).number);
        return ListAnswer({ValueRow({I(8), S(L"Draft"), I(0), I(0), B(false)}),
                           ValueRow({I(ce), S(L"Own"), I(0), I(0), B(false)})});
    });
    server_.SetAnswer(kDefAuxDataList, ListAnswer({ValueRow({I(2), S(L"dos")}), ValueRow({I(1), S(L"uno")})}));

    const std::vector<std::pair<int, Choices>> cases{
        {0, {{3, L"Daily-Own"}, {5, L"Weekly-Own"}, {8, L"Weekly-Draft"}}},
        {14, {{1, L"uno"}, {2, L"dos"}}},
        {16, {{-1, L"pending"}, {0, L"rejected"}, {1, L"accepted"}}},
        {18, {{1, L"B/N"}, {4, L"Color"}}},
        {2, {}},
        {4, {}},
        {6, {}},
        {-1, {}},
        {19, {}},
    };
    for (const auto& [listKind, expected] : cases)
        EXPECT_EQ(expected, ChoicesOf(listKind, 40)) << listKind;
}

TEST_F(QueryFieldChoiceTest, CallsIntoOneMapKeepOneEntryPerKeyAndKeyFieldsOfferNone)
{
    Choices choices{{1, L"old"}, {7, L"kept"}};
    const ZelCQueryFieldChoice inks(3, L"Number of inks", 18, 0);
    inks.GetChoices(choices);
    inks.GetChoices(choices);
    EXPECT_EQ((Choices{{1, L"B/N"}, {4, L"Color"}, {7, L"kept"}}), choices);

    const ZelCQueryFieldKey key(1, L"ID", 2);
    Choices none;
    key.GetChoices(none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(1, key.GetType());
    EXPECT_EQ(2, key.GetKeyGroup());
}

} // namespace query_field_choice_test
