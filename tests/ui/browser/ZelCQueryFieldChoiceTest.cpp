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

// Command numbers under which the tests script the simulated server's answers; a field's
// GetChoices fills its map from the caches that these commands feed.
constexpr int kGetCE = 7;
constexpr int kGIStages = 206;
constexpr int kDefAuxDataList = 155;
constexpr int kIPStages = 157;
constexpr int kPageStages = 145;
constexpr int kEiStages = 168;
constexpr int kSchemas = 76;
constexpr int kObjFuncClass = 250;
constexpr int kUsers = 32;
constexpr int kEITypes = 77;
constexpr int kActions = 149;
constexpr int kDepartments = 31;
constexpr int kBinaryFileTypes = 296;
constexpr int kBinaryStages = 297;

// Starts from an empty map, so the result holds just what one field of this list kind adds. The
// field's id and name are arbitrary here.
Choices ChoicesOf(int listKind, int listId = 0)
{
    Choices choices;
    ZelCQueryFieldChoice(1, L"f", listKind, listId).GetChoices(choices);
    return choices;
}

class QueryFieldChoiceTest : public ConfigCacheTest
{
};

// Covers list kinds 0, 2, 4, 6, 14, 16 and 18, and with -1 and 19 the values just outside the
// range; the next test takes the remaining kinds from 1 to 17.
TEST_F(QueryFieldChoiceTest, ListKindsGiveTheirEntriesInKeyOrder)
{
    // CEs 3 and 5 both have instance-group stage 8: the later CE's text stays.
    server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Daily"), CERow(5, L"Weekly")}));
    // The answer depends on the CE asked for: each gets the shared stage 8 and a stage whose id is
    // the CE's own. CE 3 thus adds 3 \"Daily-Own\" and CE 5 adds 5 \"Weekly-Own\", while key 8 is
    // written twice and ends as \"Weekly-Draft\".
    server_.SetScript(kGIStages, [](const SimRequest& request) {
        const int ce = static_cast<int>(request.params->items.at(0).number);
        return ListAnswer({ValueRow({I(8), S(L"Draft"), I(0), I(0), B(false)}),
                           ValueRow({I(ce), S(L"Own"), I(0), I(0), B(false)})});
    });
    // Answered with id 2 before 1 to show that the order of the rows does not matter: the map
    // sorts by key.
    server_.SetAnswer(kDefAuxDataList, ListAnswer({ValueRow({I(2), S(L"dos")}), ValueRow({I(1), S(L"uno")})}));

    // Kinds 16 and 18 expect entries that no scripted answer contains, so these are fixed lists.
    // The kinds with an empty map must leave the choices untouched.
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

// The stage kinds 1, 7 and 8 label an entry with the CE's name, a hyphen and the stage's text;
// kind 17 does the same with the binary file type, as in \"Images-New\".
TEST_F(QueryFieldChoiceTest, ListKindsOfTheOtherCachesGiveTheirEntries)
{
    // Both CEs answer the same stages: the later CE's text stays.
    server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Daily"), CERow(5, L"Weekly")}));
    server_.SetAnswer(kIPStages, ListAnswer({ValueRow({I(31), S(L"Open"), I(0), I(0)})}));
    server_.SetAnswer(kPageStages, ListAnswer({ValueRow({I(11), S(L"Laid out"), I(0xFF8000), I(14)})}, {I(11)}));
    server_.SetAnswer(kEiStages, ListAnswer({ValueRow({I(21), S(L"Writing"), I(22), I(23)})}));
    server_.SetAnswer(kSchemas, ListAnswer({ValueRow({I(1), S(L"Schema"), I(2), B(true), I(4)})}));
    server_.SetAnswer(kObjFuncClass, ListAnswer({ValueRow({I(2), S(L"Class"), I(2)})}));
    // The users come as 6 then 5. The expected choices take the key from the second element and
    // the label from the last, so \"Ana\" is shown and not the \"ana\" before it.
    server_.SetAnswer(kUsers, FlatAnswer({ValueRow({I(13), I(6), S(L"unused"), S(L"bea"), S(L"Bea")}),
                                          ValueRow({I(13), I(5), S(L"unused"), S(L"ana"), S(L"Ana")})}));
    server_.SetAnswer(kEITypes, FlatAnswer({ValueRow({I(4), S(L"Photo"), I(5), B(false), B(true)}),
                                            ValueRow({I(1), S(L"Text"), I(2), B(true), B(false)})}));
    server_.SetAnswer(kActions, ListAnswer({ValueRow({I(1), S(L"Publish"), S(L"text"), I(3), ValueRow({})})}));
    server_.SetAnswer(kDepartments, FlatAnswer({ValueRow({I(14), I(3), S(L"unused"), S(L"Sports")})}));
    server_.SetAnswer(kBinaryFileTypes, ListAnswer({ValueRow({I(7), S(L"Images")})}));
    // These stages are labelled with the name of file type 7, so kind 17 needs the file type
    // answer above as well as this one.
    server_.SetAnswer(kBinaryStages, ListAnswer({ValueRow({I(8), S(L"Used"), I(2), I(3), I(4), B(false), B(true)}),
                                                 ValueRow({I(1), S(L"New"), I(2), I(3), I(4), B(true), B(false)})}));
    server_.SetAnswer(kDefAuxDataList, ListAnswer({ValueRow({I(2), S(L"dos")}), ValueRow({I(1), S(L"uno")})}));

    const std::vector<std::pair<int, Choices>> cases{
        {1, {{31, L"Weekly-Open"}}},
        {3, {{1, L"Schema"}}},
        {5, {{2, L"Class"}}},
        {7, {{11, L"Weekly-Laid out"}}},
        {8, {{21, L"Weekly-Writing"}}},
        {9, {{5, L"Ana"}, {6, L"Bea"}}},
        {10, {{1, L"Text"}, {4, L"Photo"}}},
        {11, {{1, L"Publish"}}},
        {12, {{3, L"Sports"}}},
        {13, {{7, L"Images"}}},
        {15, {{1, L"uno"}, {2, L"dos"}}},
        {17, {{1, L"Images-New"}, {8, L"Images-Used"}}},
    };
    for (const auto& [listKind, expected] : cases)
        EXPECT_EQ(expected, ChoicesOf(listKind, 40)) << listKind;
    // Kind 15 is the one case here that reads this list, so the first request is its own and must
    // carry the 40 given to ChoicesOf.
    EXPECT_EQ(40, RequestsFor(server_, kDefAuxDataList).at(0).params->items.at(0).number) << "the field's list id";
}

TEST_F(QueryFieldChoiceTest, CallsIntoOneMapKeepOneEntryPerKeyAndKeyFieldsOfferNone)
{
    // GetChoices adds to the caller's map without clearing it: key 1 is overwritten, 4 is added
    // and 7 survives. The second call must change nothing.
    Choices choices{{1, L"old"}, {7, L"kept"}};
    const ZelCQueryFieldChoice inks(3, L"Number of inks", 18, 0);
    inks.GetChoices(choices);
    inks.GetChoices(choices);
    EXPECT_EQ((Choices{{1, L"B/N"}, {4, L"Color"}, {7, L"kept"}}), choices);

    // A key field has no list to choose from, so it leaves the map empty; its third argument comes
    // back as the key group.
    const ZelCQueryFieldKey key(1, L"ID", 2);
    Choices none;
    key.GetChoices(none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(1, key.GetType());
    EXPECT_EQ(2, key.GetKeyGroup());
}

} // namespace query_field_choice_test
