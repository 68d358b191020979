// Preference, filter and AI-setup commands against the simulated content server: the preference rows
// sent and matched, the saved filters with their lines, and the AI service's settings text.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/Commands/ExchangeTable.h"
#include "soap/Commands/SCDeleteFilter.h"
#include "soap/Commands/SCGetAISetup.h"
#include "soap/Commands/SCGetUserPref.h"
#include "soap/Commands/SCLoadFilter.h"
#include "soap/Commands/SCSaveFilter.h"
#include "soap/Commands/SCSetUserPref.h"
#include "soap/Commands/SDDefFilter.h"

namespace {

using namespace exchange_table;

// Shared by the requests and the simulated rows, so that matching in these exchanges depends on
// the key and the qualifying ints alone.
constexpr int kStatePref = 39;
const std::wstring kStatusKey = L"ItemsView.Pages";
// Compared as one whole text with what the command returns; the JSON inside is not parsed here.
const std::string kSetup = R"({"endpoint":"https://captions.example/v1/chat/completions","model":"vision-1","language":"es"})";

/// A preference row as the server keeps it: id, value, the two qualifying ints and the key.
SimValue PrefRow(int id, SimValue value, int field9, int field10, const std::wstring& key)
{
    // The kept row is laid out differently from the request: the request has its key in item 3 and
    // its first qualifying int in item 1, while the row has them in items 11 and 9. FindPref has
    // to match across the two layouts.
    return Row(SOAuxData::kFieldCount, {{0, I(id)}, {6, std::move(value)}, {9, I(field9)}, {10, I(field10)}, {11, S(key)}});
}

// Sets all four fields, so the row that is sent has no unset item. The first qualifying int is the
// only part the tests vary, to pick between rows with the same id and key.
SDUserPref StateRequest(int field1 = 0)
{
    SDUserPref request;
    request.SetIntField0(kStatePref);
    request.SetIntField1(field1);
    request.SetIntField2(0);
    request.SetStringField3(kStatusKey);
    return request;
}

/// One condition of an object filter as the filter component holds it.
struct Condition
{
    int kind;
    std::string key;
    std::wstring value;
    // Filled for conditions with two ends, such as the dates 2026-01-01 and 2026-12-31 below, and
    // empty otherwise.
    std::wstring secondValue;
};

/// The filter the filter manager saves: its name, its two ints, saving set, its flag, and one line
/// per condition, leaving out conditions of kind 19.
SDFilter FilterToSave(const std::wstring& name, bool flag, const std::vector<Condition>& conditions)
{
    // Field 0 is left unset because a filter that has not been saved has no id yet; the simulated
    // answer brings one, 79.
    SDFilter filter;
    filter.SetStringField1(name);
    filter.SetIntField2(6);
    filter.SetIntField3(2);
    filter.SetBoolField4(true);
    filter.SetBoolField5(flag);
    // Skipped conditions leave no gap: kinds 3, 19, 4 give two lines, at 0 and 1. When each
    // condition is skipped, AddLine is not called and the filter gets no line list at all.
    for (const Condition& condition : conditions) {
        if (condition.kind == 19)
            continue;
        // A fresh line per condition keeps values of one condition out of the next; AddLine stores
        // its own copy, so the local may go at the end of the pass.
        SDDefFilter line;
        line.SetIntField2(condition.kind);
        line.SetCStringField3(condition.key);
        line.SetStringField4(condition.value);
        line.SetStringField5(condition.secondValue);
        filter.AddLine(line);
    }
    return filter;
}

SimValue LineRow(int kind, const std::string& key, const std::wstring& value, const std::wstring& second)
{
    // Items 0 and 1 are left out, just as FilterToSave leaves them unset, so the row can stand for
    // a sent line as well as for an answered one.
    return Row(SDDefFilter::kFieldCount, {{2, I(kind)}, {3, C(key)}, {4, S(value)}, {5, S(second)}});
}

std::vector<Exchange> PreferenceExchanges()
{
    // Each entry pairs a function that fills the command with the parameter slots it must produce
    // and the answer to be simulated. A last function, where present, reads the answer back
    // through the command.
    std::vector<Exchange> rows;

    // The four answered rows differ in one respect each: another key, field 9 set to 1, the plain
    // match, and a duplicate of that match. The request itself goes into parameter 1, and slot 0
    // stays unfilled.
    rows.push_back(Make<SCGetUserPref>(
        "GetUserPref", 95, true,
        [](SCGetUserPref& c, const Folders&) {
            SDUserPref request = StateRequest();
            c.AddRecordParam1(request);
        },
        Slots(2, {{1, A({Row(SDUserPref::kFieldCount, {{0, I(kStatePref)}, {1, I(0)}, {2, I(0)}, {3, S(kStatusKey)}})})}}),
        SimAnswer::Data({A({PrefRow(kStatePref, S(L"other key"), 0, 0, L"ItemsView.Tasks"),
                            PrefRow(kStatePref, S(L"field 9 is 1"), 1, 0, kStatusKey),
                            PrefRow(kStatePref, S(L"field 9 is 0"), 0, 0, kStatusKey),
                            PrefRow(kStatePref, S(L"later duplicate"), 0, 0, kStatusKey)})}),
        [](const SCGetUserPref& c, const Folders&) {
            // Row 0 fails on its key and row 1 on its field 9, so row 2 is the first match; the
            // duplicate in row 3 must not replace it.
            EXPECT_EQ(c.GetPrefValue(StateRequest()), L"field 9 is 0");
            EXPECT_EQ(c.GetPrefValue(StateRequest(1)), L"field 9 is 1");
            // No row has 2 in field 9, and a missing preference reads as empty text.
            EXPECT_EQ(c.GetPrefValue(StateRequest(2)), L"");
            SOAuxData found;
            ASSERT_TRUE(c.FindPref(StateRequest(1), found));
            EXPECT_EQ(found.GetIntField9(), 1);
            // The key lacks the final "s" of the stored one, so a comparison by prefix would
            // wrongly find a row.
            SDUserPref shorterKey = StateRequest();
            shorterKey.SetStringField3(L"ItemsView.Page");
            EXPECT_FALSE(c.FindPref(shorterKey, found)) << "keys compare whole";
        }));

    // Same request as above, but the matching row holds a double where text is expected.
    rows.push_back(Make<SCGetUserPref>(
        "GetUserPrefWithANumber", 95, true,
        [](SCGetUserPref& c, const Folders&) {
            SDUserPref request = StateRequest();
            c.AddRecordParam1(request);
        },
        Slots(2, {{1, A({Row(SDUserPref::kFieldCount, {{0, I(kStatePref)}, {1, I(0)}, {2, I(0)}, {3, S(kStatusKey)}})})}}),
        SimAnswer::Data({A({PrefRow(kStatePref, D(3.5), 0, 0, kStatusKey)})}),
        [](const SCGetUserPref& c, const Folders&) {
            SOAuxData found;
            // The row is found although its value gives no text. An empty GetPrefValue therefore
            // does not prove that the preference is missing; FindPref does.
            EXPECT_TRUE(c.FindPref(StateRequest(), found));
            EXPECT_EQ(c.GetPrefValue(StateRequest()), L"") << "a number gives no state text";
        }));

    // AddTextPref takes no qualifying ints and the expected row leaves items 9 and 10 out, unlike
    // the number preferences in the next exchange, which send 0 in both. There is nothing to read
    // back, so the request alone is tested.
    rows.push_back(Make<SCSetUserPref>(
        "SetUserPrefState", 96, true,
        [](SCSetUserPref& c, const Folders&) { c.AddTextPref(kStatePref, kStatusKey, L"cols=3;sort=-2"); },
        Slots(1, {{0, A({Row(SOAuxData::kFieldCount, {{0, I(kStatePref)}, {6, S(L"cols=3;sort=-2")}, {11, S(kStatusKey)}})})}}),
        SimAnswer::Data({})));

    // The annotation defaults: two doubles, three flags as ints and three colours of three
    // components, all in one command with 0 in fields 9 and 10.
    rows.push_back(Make<SCSetUserPref>(
        "SetUserPrefAnnotations", 96, true,
        [](SCSetUserPref& c, const Folders&) {
            c.AddDoublePref(23, 0, 0, 1.5);
            c.AddDoublePref(24, 0, 0, 0.25);
            // The twelve ids hold three flags, sent as 1, 0, 1, and nine colour components. The
            // components run from 25 * 7 = 175 to 36 * 7 = 252, each different, so a value sent
            // under the wrong id is noticed.
            for (int id = 25; id <= 36; ++id) {
                if (id == 27 || id == 31 || id == 35)
                    c.AddIntPref(id, 0, 0, id == 31 ? 0 : 1);
                else
                    c.AddIntPref(id, 0, 0, id * 7 % 256);
            }
        },
        [] {
            // The lambda is called on the spot, because the table needs the finished slots as one
            // argument. It adds its rows in the order of the calls above, 23 and 24 first, giving
            // 14 rows in a single list.
            std::vector<SimValue> prefs;
            const auto add = [&prefs](int id, SimValue value) {
                prefs.push_back(Row(SOAuxData::kFieldCount, {{0, I(id)}, {6, std::move(value)}, {9, I(0)}, {10, I(0)}}));
            };
            add(23, D(1.5));
            add(24, D(0.25));
            for (int id = 25; id <= 36; ++id) {
                const bool flag = id == 27 || id == 31 || id == 35;
                // Has to follow the same rule as the function that fills the command; changing one
                // without the other breaks the exchange.
                add(id, I(flag ? (id == 31 ? 0 : 1) : id * 7 % 256));
            }
            return Slots(1, {{0, A(prefs)}});
        }(),
        SimAnswer::Data({})));

    rows.push_back(Make<SCLoadFilter>(
        "LoadFilter", 191, false,
        [](SCLoadFilter& c, const Folders&) {
            // Three parameters of two kinds: the slots must carry two ints and a real bool, with
            // false sent and not left out.
            c.SetIntParam0(17);
            c.SetIntParam1(6);
            c.SetBoolParam2(false);
        },
        Slots(3, {{0, I(17)}, {1, I(6)}, {2, B(false)}}),
        SimAnswer::Data({A({Row(SDFilter::kFieldCount, {{0, I(77)}, {1, S(L"Mías")}, {4, B(true)}, {5, B(false)},
                                                        {6, A({LineRow(3, "Ei.Stage", L"12", L"")})}}),
                            Row(SDFilter::kFieldCount, {{0, I(78)}, {1, S(L"Hoy")}, {4, B(false)}, {5, B(true)}})})}),
        [](const SCLoadFilter& c, const Folders&) {
            // One record serves both reads: the second GetFilter replaces the row of the first, so
            // whatever is needed from filter 77 is checked before it.
            SDFilter filter;
            ASSERT_TRUE(c.GetFilter(0, filter));
            EXPECT_EQ(filter.GetIntField0(), 77);
            EXPECT_TRUE(filter.GetBoolField4()) << "the component's current filter";
            ASSERT_EQ(filter.GetLineCount(), 1);
            SDDefFilter line;
            ASSERT_TRUE(filter.GetLine(0, line));
            EXPECT_EQ(line.GetCStringField3(), "Ei.Stage");
            ASSERT_TRUE(c.GetFilter(1, filter));
            EXPECT_TRUE(filter.GetBoolField5()) << "the manager's value";
        }));

    // The expected lines are passed in separately and not derived from the conditions, so the test
    // states the outcome of leaving out kind 19 itself.
    const auto saveFilter = [](const char* name, std::vector<Condition> conditions, SimValue lines) {
        return Make<SCSaveFilter>(
            name, 192, false,
            [conditions](SCSaveFilter& c, const Folders&) {
                SDFilter filter = FilterToSave(L"Mías", true, conditions);
                c.AddRecordParam0(filter);
            },
            Slots(1, {{0, A({Row(SDFilter::kFieldCount, {{1, S(L"Mías")}, {2, I(6)}, {3, I(2)}, {4, B(true)},
                                                          {5, B(true)}, {6, std::move(lines)}})})}}),
            SimAnswer::Data({A({Row(SDFilter::kFieldCount, {{0, I(78)}, {1, S(L"Hoy")}}),
                                Row(SDFilter::kFieldCount, {{0, I(79)}, {1, S(L"Mías")}, {5, B(true)}})})}),
            [](const SCSaveFilter& c, const Folders&) {
                SDFilter saved;
                // Two filters come back, so the index is 2 - 1 = 1, the row with id 79. Were the
                // answer empty, the index would be -1 and the ASSERT would stop the check.
                ASSERT_TRUE(c.GetFilter(c.GetResultCount0() - 1, saved));
                EXPECT_EQ(saved.GetIntField0(), 79) << "the saved filter is the last row";
                EXPECT_TRUE(saved.GetBoolField5());
            });
    };
    // Three conditions go in and two lines are expected, in their original order.
    rows.push_back(saveFilter("SaveFilter",
                              {{3, "Ei.Stage", L"12", L""}, {19, "Ei.Text", L"x", L""}, {4, "Ei.Date", L"2026-01-01", L"2026-12-31"}},
                              A({LineRow(3, "Ei.Stage", L"12", L""), LineRow(4, "Ei.Date", L"2026-01-01", L"2026-12-31")})));
    // With both conditions left out, item 6 is expected as an empty item, not as a list of length
    // 0.
    rows.push_back(saveFilter("SaveFilterOfKind19Only", {{19, "Ei.Text", L"x", L""}, {19, "Ei.Text", L"y", L""}}, E()));

    rows.push_back(Make<SCDeleteFilter>(
        "DeleteFilter", 193, false, [](SCDeleteFilter& c, const Folders&) { c.SetIntParam0(79); }, Slots(1, {{0, I(79)}}),
        SimAnswer::Data({})));

    // The settings come back as narrow text and are read with the CString getter, unlike the wide
    // preference values above.
    rows.push_back(Make<SCGetAISetup>(
        "GetAISetup", 316, false, [](SCGetAISetup& c, const Folders&) { c.SetIntParam0(1); }, Slots(1, {{0, I(1)}}),
        SimAnswer::Data({C(kSetup)}),
        [](const SCGetAISetup& c, const Folders&) { EXPECT_EQ(c.GetResultCString0(), kSetup); }));

    // An empty settings text is a valid answer and has to come back as empty text.
    rows.push_back(Make<SCGetAISetup>(
        "GetAISetupEmpty", 316, false, [](SCGetAISetup& c, const Folders&) { c.SetIntParam0(1); }, Slots(1, {{0, I(1)}}),
        SimAnswer::Data({C("")}),
        [](const SCGetAISetup& c, const Folders&) { EXPECT_EQ(c.GetResultCString0(), ""); }));

    return rows;
}

EXCHANGE_TABLE_TEST(PreferenceExchangeTest, PreferenceExchanges);

} // namespace
