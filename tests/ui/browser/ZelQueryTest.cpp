// Query definitions against the simulated server: placeholders turned into parameters, the
// current-selection marker, object kinds carried over lines, direct records and joined value texts.

#include "ui/browser/ZelQuery.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "QueryDefinitionRows.h"
#include "ui/browser/ZelCQueryField.h"
#include "ui/browser/ZelQueryObjectManager.h"
#include "ui/browser/ZelQueryParameterChoice.h"
#include "ui/browser/ZelQueryParameterNumber.h"

namespace query_test
{

using namespace config_cache_test;
using namespace query_definition_rows;

constexpr int kObjFuncTypes = 260;
// The constructor argument of the queries below, and also the first item of the request the server
// must receive.
constexpr int kQueryId = 31;

/// "name:kind code:marker flag" of every parameter, joined with "|".
std::string Describe(ZelQuery& query)
{
    // Each character of a name is cut down to one char, which is exact for ASCII names such as
    // those expected here. A plain string parameter called Name gives "Name:1:0".
    std::string text;
    for (const ZelQueryParameter* parameter : query.GetParameters())
    {
        text += text.empty() ? "" : "|";
        for (const wchar_t c : parameter->GetName())
            text += static_cast<char>(c);
        text += ":" + std::to_string(parameter->GetKindCode()) + ":" + std::to_string(parameter->GetMarkerFlag());
    }
    return text;
}

class QueryTest : public ConfigCacheTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, as the server used on the next line belongs to it.
        ConfigCacheTest::SetUp();
        // Function-object types 1 and 2: catalogues (4, 1) and (4, 2).
        server_.SetAnswer(kObjFuncTypes, ListAnswer({ValueRow({I(1), S(L"Adverts")}), ValueRow({I(2), S(L"Covers")})}));
    }
};

// One query definition and what must come out of it.
struct PlaceholderCase
{
    const char* name;
    // Each line reads object kind, subkey, field, first value, second value. A kind of 0 takes
    // over the kind of the line before, so {12, 0, 21} followed by {0, 0, 20} is field 20 of kind
    // 12.
    std::vector<Line> lines;
    // In the form that Describe gives, in the order the placeholders are met; empty when no
    // parameter is expected.
    std::string parameters;
    // True when a value is exactly $CS. Other case or a blank on either side makes it ordinary
    // text.
    bool usesCurrentSelection;
    // Kind and subkey are those of the first line, whatever follows: lines of kind 12 and then 6
    // give 12, and a first line without a kind gives 0.
    int objectKind;
    int subkey;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const PlaceholderCase& row, std::ostream* out)
{
    *out << row.name;
}

class QueryPlaceholderTest : public QueryTest, public ::testing::WithParamInterface<PlaceholderCase>
{
};

// Fields used: 6/2 "Name" string, 6/1 "ID" key (integer), 12/20 "Is obsolete" bool, 12/21
// "Accepted" choice, 6/10 "Last check in date" date; 4/t 2 "Name" and 4 "Observations" strings.
TEST_P(QueryPlaceholderTest, CreatesTheParametersOfTheLines)
{
    const PlaceholderCase& row = GetParam();
    // The answer has to be in place before the query is created and asks for its definition.
    server_.SetAnswer(kGetQueryDef, LinesAnswer(row.lines));
    ZelQuery query(kQueryId);
    EXPECT_EQ(row.parameters, Describe(query));
    EXPECT_EQ(row.usesCurrentSelection, query.UsesCurrentSelection());
    EXPECT_EQ(row.objectKind, query.GetObjectKind());
    EXPECT_EQ(row.subkey, query.GetSubkey());
    EXPECT_EQ(!row.parameters.empty(), query.HasParameters());
    ASSERT_EQ(row.lines.size(), query.GetLines().size());
    const ZelQuery::QueryDefLine& first = query.GetLines().front();
    // The table rows do not set these members, so the same values are expected in each case.
    EXPECT_EQ(70, first.GetField0());
    EXPECT_EQ(71, first.GetField1());
    EXPECT_EQ(L"f2", first.GetField2());
    EXPECT_EQ(76, first.GetField6());
    EXPECT_EQ(L"f9", first.GetField9());
    EXPECT_EQ(L"text", query.GetText());
    const std::vector<SimRequest> sent = RequestsFor(server_, kGetQueryDef);
    // One request serves all the getters called above.
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kQueryId, sent[0].params->items.at(0).number);
}

// A placeholder is ? and a non-zero whole number, with blanks or a minus sign allowed; a V in
// front sets the marker flag. A number counts once, at its first use, even when that use finds no
// field. In the last case ?1 is used up on a line without a kind and ?3 on the unknown field 99,
// so ?2 alone gives a parameter. In the subkey case the return to kind 4 starts again from subkey
// 0, where ?4 finds no field, until a line brings subkey 1.
INSTANTIATE_TEST_SUITE_P(
    Definitions, QueryPlaceholderTest,
    ::testing::Values(
        PlaceholderCase{"PlainThenMarkedNumberGivesOneParameter",
                        {{6, 0, 2, L"?3", L""}, {0, 0, 1, L"7", L""}, {0, 0, 1, L"", L"x"}, {0, 0, 1, L"V?3", L""}},
                        "Name:1:0", false, 6, 0},
        PlaceholderCase{"MarkedPlaceholderSetsTheFlag", {{6, 0, 1, L"V?4", L"?5"}}, "ID:2:1|ID:2:0", false, 6, 0},
        PlaceholderCase{"NumbersThatDoNotCount",
                        {{6, 0, 2, L"?0", L"?"}, {0, 0, 2, L"V?", L"?12ab"}, {0, 0, 2, L"?-0", L"??1"}},
                        "", false, 6, 0},
        PlaceholderCase{"BlanksAroundTheNumberAndASign",
                        {{6, 0, 2, L"?12 ", L""}, {0, 0, 1, L"? -2", L""}}, "Name:1:0|ID:2:0", false, 6, 0},
        PlaceholderCase{"CurrentSelectionInValueTwo", {{6, 0, 2, L"x", L"$CS"}}, "", true, 6, 0},
        PlaceholderCase{"CurrentSelectionIsExact", {{6, 0, 2, L"$cs", L" $CS"}, {0, 0, 2, L"$CS ", L""}}, "", false,
                        6, 0},
        PlaceholderCase{"ObjectKindCarriesOverLines",
                        {{12, 0, 21, L"?1", L""},
                         {0, 0, 20, L"", L"?2"},
                         {6, 0, 10, L"V?3", L""},
                         {0, 0, 2, L"?4", L"$CS"}},
                        "Accepted:3:0|Is obsolete:5:0|Last check in date:4:1|Name:1:0", true, 12, 0},
        PlaceholderCase{"SubkeyCarriesUntilTheKindChanges",
                        {{4, 2, 2, L"?1", L""},
                         {0, 0, 4, L"?2", L""},
                         {6, 0, 2, L"?3", L""},
                         {4, 0, 2, L"?4", L""},
                         {0, 1, 4, L"?5", L""}},
                        "Name:1:0|Observations:1:0|Name:1:0|Observations:1:0", false, 4, 2},
        PlaceholderCase{"FirstLineWithoutKindAndSeenWithoutField",
                        {{0, 0, 2, L"?1", L""}, {6, 0, 2, L"?1", L"?2"}, {0, 0, 99, L"?3", L""}, {0, 0, 2, L"?3", L""}},
                        "Name:1:0", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, FailedFetchGivesAnEmptyQuery)
{
    // A server error leaves the query usable: each getter gives its empty value, and no dialog is
    // opened for the user.
    server_.SetAnswer(kGetQueryDef, ServerError());
    ZelQuery query(kQueryId);
    EXPECT_FALSE(query.HasParameters());
    EXPECT_TRUE(query.GetLines().empty());
    EXPECT_EQ(0, query.GetObjectKind());
    EXPECT_FALSE(query.UsesCurrentSelection());
    EXPECT_EQ(L"", query.GetParameterValuesText());
    EXPECT_FALSE(query.AskParameterValues()) << "nothing to ask, nothing shown";
    EXPECT_FALSE(query.IsFirstConditionUserChoice());
}

TEST_F(QueryTest, DirectRecordsGiveTheirParameters)
{
    // Each record reads name, type number, object kind, field. The type numbers are not the kind
    // codes: 5 gives code 7 and 3 gives code 5. A catalogue field that is found decides the kind,
    // as for Verdict; field 99 is not found, so the record's own type 3 is used. Type 9 gives no
    // parameter, which leaves four from five records.
    server_.SetAnswer(kGetQueryDef, DirectAnswer({{L"Price", 5, 0, 0},
                                                  {L"Verdict", 1, 12, 21},
                                                  {L"Unknown", 9, 0, 0},
                                                  {L"Missing field", 3, 12, 99},
                                                  {L"Colour", 6, 0, 0}},
                                                 6, 4));
    ZelQuery query(kQueryId);
    EXPECT_EQ("Price:7:0|Verdict:3:0|Missing field:5:0|Colour:6:0", Describe(query));
    EXPECT_EQ(6, query.GetObjectKind());
    EXPECT_EQ(4, query.GetSubkey());
    // The list of records keeps the one that gave no parameter, so its indexes do not match those
    // of GetParameters.
    ASSERT_EQ(5u, query.GetDirectParameters().size());
    // Records are numbered from 1, so index 1 holds number 2.
    EXPECT_EQ(2, query.GetDirectParameters()[1].number);

    const auto* price = dynamic_cast<const ZelQueryParameterNumber*>(query.GetParameters()[0]);
    ASSERT_NE(nullptr, price);
    EXPECT_EQ(0.5, price->GetStep());
    EXPECT_EQ(0.0, price->GetMinimum());
    // The largest finite double, so in effect there is no upper limit.
    EXPECT_EQ(1.7976931348623157e308, price->GetMaximum());

    // The catalogue field's type and choices, the record's name.
    const auto* verdict = dynamic_cast<const ZelQueryParameterChoice*>(query.GetParameters()[1]);
    ASSERT_NE(nullptr, verdict);
    std::map<int, std::wstring> expected;
    ZelQueryObjectManager::GetInstance().FindField(12, 0, 21)->GetChoices(expected);
    // Without this check two empty maps would compare equal and the next line would prove nothing.
    EXPECT_EQ(3u, expected.size());
    EXPECT_EQ(expected, verdict->GetChoices());
}

TEST_F(QueryTest, DirectQueryWhoseRecordsGiveNothingAsksNothing)
{
    server_.SetAnswer(kGetQueryDef, DirectAnswer({{L"Unknown", 9, 0, 0}, {L"Negative", -1, 0, 0}}, 6, 0));
    ZelQuery query(kQueryId);
    // A direct query goes by the records listed, not by the parameters made from them, so this can
    // be true while GetParameters is empty. Callers must not take it to mean that a first
    // parameter exists.
    EXPECT_TRUE(query.HasParameters()) << "records were listed";
    EXPECT_TRUE(query.GetParameters().empty());
    EXPECT_FALSE(query.AskParameterValues());
}

TEST_F(QueryTest, IntegerParameterRangeAndChoicesFromTheCatalogue)
{
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 1, L"?1", L"?2"}, {5, 0, 3, L"?3", L""}}));
    ZelQuery query(kQueryId);
    // ?1 and ?2 share the integer field on the first line, and ?3 belongs to the second, so the
    // choice parameter is at index 2.
    ASSERT_EQ(3u, query.GetParameters().size());
    const auto* id = dynamic_cast<const ZelQueryParameterNumber*>(query.GetParameters()[0]);
    ASSERT_NE(nullptr, id);
    EXPECT_EQ(0.0, id->GetMinimum());
    // The largest 32-bit signed integer.
    EXPECT_EQ(2147483647.0, id->GetMaximum());
    EXPECT_EQ(1.0, id->GetStep());
    const auto* inks = dynamic_cast<const ZelQueryParameterChoice*>(query.GetParameters()[2]);
    ASSERT_NE(nullptr, inks);
    // The keys come from the catalogue and need not be consecutive.
    const std::map<int, std::wstring> expected{{1, L"B/N"}, {4, L"Color"}};
    EXPECT_EQ(expected, inks->GetChoices());
}

// A definition and whether its first condition asks the user to pick from the user list.
struct FirstConditionCase
{
    const char* name;
    std::vector<Line> lines;
    bool userChoice;
};

void PrintTo(const FirstConditionCase& row, std::ostream* out)
{
    *out << row.name;
}

class FirstConditionTest : public QueryTest, public ::testing::WithParamInterface<FirstConditionCase>
{
};

// What counts is the first value of the first line. It must be a valid placeholder, with or
// without the V, on a field whose choices are the user list. A literal 12 there gives false even
// when the second value is ?1, and so does ?0, which is no placeholder.
TEST_P(FirstConditionTest, IsAUserChoiceOnlyForAPlaceholderOfTheUserList)
{
    server_.SetAnswer(kGetQueryDef, LinesAnswer(GetParam().lines));
    const ZelQuery query(kQueryId);
    EXPECT_EQ(GetParam().userChoice, query.IsFirstConditionUserChoice());
}

// 13/1 "ID" is a choice of the user list; 6/4 "Checked out layout by" too; 12/21 is another list.
INSTANTIATE_TEST_SUITE_P(Definitions, FirstConditionTest,
                         ::testing::Values(FirstConditionCase{"UserId", {{13, 0, 1, L"?1", L""}}, true},
                                           FirstConditionCase{"MarkedCheckedOutBy", {{6, 0, 4, L"V?2", L""}}, true},
                                           FirstConditionCase{"NumberZero", {{13, 0, 1, L"?0", L""}}, false},
                                           FirstConditionCase{"Literal", {{13, 0, 1, L"12", L"?1"}}, false},
                                           FirstConditionCase{"OtherList", {{12, 0, 21, L"?1", L""}}, false},
                                           FirstConditionCase{"StringField", {{6, 0, 2, L"?1", L""}}, false},
                                           FirstConditionCase{"NoLines", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class QueryValuesTextTest : public QueryTest
{
protected:
    // Three string parameters.
    void SetUp() override
    {
        QueryTest::SetUp();
        // Two placeholders on the first line and one on the second, so values are given and read
        // in the order ?1, ?2, ?3.
        server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"?1", L"?2"}, {0, 0, 2, L"?3", L""}}));
    }

    // Wraps the output argument of GetParameterValues, so a result can be compared in one
    // expression.
    static std::vector<std::wstring> Values(ZelQuery& query)
    {
        std::vector<std::wstring> values;
        query.GetParameterValues(values);
        return values;
    }
};

TEST_F(QueryValuesTextTest, ValuesAreJoinedWithCommasUnescaped)
{
    struct Case
    {
        std::vector<std::wstring> values; // given to the three parameters
        std::wstring text;
    };
    // Three values always give two separating commas, even when all are empty. Nothing is escaped,
    // so a,b with an empty value and c becomes "a,b,,c", which reads back as four values.
    const std::vector<Case> cases{
        {{L"5", L"7", L"x"}, L"5,7,x"},
        {{L"C:\\x", L"a b", L"7"}, L"C:\\x,a b,7"},
        {{L"a,b", L"", L"c"}, L"a,b,,c"},
        {{L"", L"", L""}, L",,"},
    };
    for (const Case& row : cases)
    {
        ZelQuery query(kQueryId);
        for (std::size_t i = 0; i < row.values.size(); ++i)
            query.GetParameters().at(i)->SetValue(row.values[i]);
        EXPECT_EQ(row.text, query.GetParameterValuesText());
    }
}

// A stored text gives each parameter the value at its place, an empty one too: a query whose middle
// value was left empty re-runs with the later values where the user gave them.
TEST_F(QueryValuesTextTest, TextsAreSplitAtEveryCommaEachValueKeepingItsPlace)
{
    struct Case
    {
        std::wstring text;
        std::vector<std::wstring> values;
    };
    const std::vector<Case> cases{
        {L"5,,7", {L"5", L"", L"7"}},
        {L",6,", {L"", L"6", L""}},
        {L"C:\\x,7", {L"C:\\x", L"7", L"old"}},
        {L"1,2,3,4", {L"1", L"2", L"3"}},
        {L"a,b,,c", {L"a", L"b", L""}}, // a value holding a comma reads as two
        {L"", {L"old", L"old", L"old"}},
        {L",,", {L"", L"", L""}},
        // The escaped form an earlier build stored.
        {L"\\:a\\,b,,c\\\\d", {L"a,b", L"", L"c\\d"}},
        {L"\\:", {L"old", L"old", L"old"}},
    };
    for (const Case& row : cases)
    {
        ZelQuery query(kQueryId);
        // Fills the parameters with a known value first, so that one left untouched shows as "old"
        // and one set to an empty value does not.
        query.SetParameterValues(L"old,old,old");
        query.SetParameterValues(row.text);
        EXPECT_EQ(row.values, Values(query)) << std::string(row.text.begin(), row.text.end());
    }
}

TEST(QueryValuesSplitTest, SplitAndNormalise)
{
    EXPECT_EQ((std::vector<std::wstring>{L"12", L"x"}), ZelQuery::SplitParameterValuesText(L"12,x"));
    EXPECT_EQ((std::vector<std::wstring>{L"", L"", L""}), ZelQuery::SplitParameterValuesText(L",,"));
    // An empty text means no values, not one empty value; the escaped start with nothing after it
    // means the same.
    EXPECT_TRUE(ZelQuery::SplitParameterValuesText(L"").empty());
    EXPECT_TRUE(ZelQuery::SplitParameterValuesText(L"\\:").empty());
    EXPECT_EQ((std::vector<std::wstring>{L"a\\"}), ZelQuery::SplitParameterValuesText(L"\\:a\\"))
        << "a lone final backslash stays";
    // Normalising turns the escaped form into the plain one and leaves a plain text as it is.
    EXPECT_EQ(L"12,x", ZelQuery::NormaliseParameterValuesText(L"12,x"));
    EXPECT_EQ(L"", ZelQuery::NormaliseParameterValuesText(L"\\:")) << "no value: ask again";
    EXPECT_EQ(L"5,,7", ZelQuery::NormaliseParameterValuesText(L"\\:5,,7")) << "the empty value keeps its place";
    // The counterpart of splitting an empty text: no values give no text.
    EXPECT_EQ(L"", ZelQuery::JoinParameterValues({}));
}

} // namespace query_test
