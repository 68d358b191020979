// The content tree panel against the simulated server: the queries it offers, the chosen query and
// its parameter text kept as the user's status "QUERYDATA" and run again from it.

#include "ui/panels/ZelContentMainComp.h"

#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/SimPreferenceStore.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/panels/ContentView.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace config_cache_test;
using namespace query_definition_rows;

// Request ids on the simulated server: answers are set under them, and the tests count and fetch
// the recorded requests by them.
constexpr int kContentExecuteQuery = 267;
constexpr int kContentGetQueries = 6;

// Builds one row of the query list. The three numbers after the name are offset from the id so
// that no two of them match: query 40 gives 40, 42, 43 and 44, and a mixed-up column would show.
SimValue ContentQueryRow(int id, std::wstring name)
{
    return ValueRow({I(id), S(std::move(name)), I(id + 2), I(id + 3), I(id + 4), I(0), I(0), B(true), B(false), I(0)});
}

// A result holding a single object, of kind 6 with id 11, which is enough for a run to succeed.
// The tests look at the request that was sent, not at this content.
SimAnswer ContentResultAnswer()
{
    return SimAnswer::Data({SimValue::Array({}), I(1), SimValue::Array({SimServerRow::ServerObject(6, 11).ToValue()})});
}

// Query 40 takes two parameters; the preferences are a store keyed by the status key.
class ContentMainCompStatusTest : public items_query_test::ItemsQueryTest
{
protected:
    // The answers have to be in place before a panel is post-initialised, because the panel asks
    // for its queries and its stored status at that point.
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        server_.SetAnswer(kContentGetQueries,
                          ListAnswer({ContentQueryRow(40, L"With parameters"), ContentQueryRow(41, L"Plain")}));
        // The definition is set per request, not per query id, so query 41 would get these two
        // parameters as well. The test that runs 41 replaces it first.
        server_.SetAnswer(kGetQueryDef, LinesAnswer({{13, 0, 1, L"?1", L"?2"}}));
        server_.SetAnswer(kContentExecuteQuery, ContentResultAnswer());
        sim_preference_store::ServePreferences(server_, preferences_);
    }

    /** The parameter slots of every query run, in order. */
    std::vector<SimValue> QueryRuns()
    {
        // Holds copies of the parameters, so a result taken earlier can still be compared after
        // further queries have run.
        std::vector<SimValue> runs;
        for (const SimRequest& request : RequestsFor(server_, kContentExecuteQuery))
            runs.push_back(*request.params);
        return runs;
    }

    ScriptedModalService modal_; // no dialog may open: the parameter text is always known
    // Belongs to the fixture and not to a panel, so what one panel stores is still there for the
    // next one to load.
    std::map<std::wstring, std::wstring> preferences_;
};

TEST_F(ContentMainCompStatusTest, AQueryWithParametersIsRunAgainWithTheSameTextFromTheStoredStatus)
{
    auto first = std::make_unique<ZelContentMainComp>();
    VyPostInitManager::GetInstance().RunPostInit(); // the deferred post-initialisation
    // One request after post-initialisation; the assertion also guards the access to listed[0]
    // below.
    ASSERT_EQ(Count(kContentGetQueries), 1);
    const std::vector<SimRequest> listed = RequestsFor(server_, kContentGetQueries);
    EXPECT_EQ(listed[0].params->items.at(0), SimValue::Int(items_query_test::kItemsQueryUserId));
    EXPECT_EQ(listed[0].params->items.at(2), SimValue::Array({I(6), I(4)}));
    EXPECT_EQ(first->GetQuerySelector().GetQueriesComboBox().getNumItems(), 2);
    EXPECT_TRUE(ZelDisplayStatusManager::GetInstance().IsRegistered(&first->GetItemsView()));
    EXPECT_EQ(Count(sim_preference_store::kGetPreference), 1) << "the panel's status is loaded";

    // The element's text carries one value for each of the two parameters, 12 for ?1 and x for ?2,
    // so the query can run without a dialog.
    first->RestoreStatus(L"<QUERYDATA queryId=\"40\">12,x</QUERYDATA>");
    EXPECT_EQ(first->GetQuerySelector().GetSelectedQueryId(), 40);
    ZelDisplayStatusManager::GetInstance().SaveStatus(*first);
    // Taken while the first panel is still alive, as it is destroyed a few lines further down.
    const std::wstring key = first->GetStatusKey();
    EXPECT_EQ(preferences_[key], L"<QUERYDATA queryId=\"40\">12,x</QUERYDATA>") << "one line, no declaration";
    // Counted after the explicit save, so that a higher number later can only come from the
    // destruction of the panel.
    const int writes = Count(sim_preference_store::kSetPreference);
    first.reset();
    EXPECT_GT(Count(sim_preference_store::kSetPreference), writes) << "the item list's statuses are saved at destruction";

    auto second = std::make_unique<ZelContentMainComp>(); // post-initialised at once
    // Nothing was restored by hand here: the selection comes from the text the first panel left in
    // the preferences, which the second finds under the same status key.
    EXPECT_EQ(second->GetQuerySelector().GetSelectedQueryId(), 40);
    const std::vector<SimValue> runs = QueryRuns();
    // One run from RestoreStatus on the first panel and one from the second panel loading its
    // status. The first panel's own load added none, since the store was still empty.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], runs[0]) << "the same query with the same parameter values";
    EXPECT_EQ(second->SaveStatus(), L"<QUERYDATA queryId=\"40\">12,x</QUERYDATA>");
    EXPECT_TRUE(modal_.Requests().empty());
}

// A status stored by an earlier build in its escaped form is run and stored again as the joined
// values; its one empty value asks again, as an empty text does.
TEST_F(ContentMainCompStatusTest, AnEscapedStoredTextIsReadAsTheJoinedValues)
{
    VyPostInitManager::GetInstance().RunPostInit();
    ZelContentMainComp panel;
    // The C++ literal's double backslash is a single one in the text, so the stored form is a
    // backslash and a colon followed by 12,x.
    panel.RestoreStatus(L"<QUERYDATA queryId=\"40\">\\:12,x</QUERYDATA>");
    ASSERT_EQ(QueryRuns().size(), 1u);
    EXPECT_EQ(panel.SaveStatus(), L"<QUERYDATA queryId=\"40\">12,x</QUERYDATA>");
    EXPECT_TRUE(modal_.Requests().empty());

    // The answer must be scripted before the restore, because the dialog is opened and answered
    // inside that call.
    modal_.AnswerDialog([](VyJuceDialogComponent& dialog) { ScriptedModalService::PressButton(dialog, "btCancel"); });
    panel.RestoreStatus(L"<QUERYDATA queryId=\"40\">\\:</QUERYDATA>");
    EXPECT_EQ(modal_.Requests().size(), 1u) << "the parameters are asked for";
    EXPECT_EQ(QueryRuns().size(), 1u) << "cancelled: not run";
}

TEST_F(ContentMainCompStatusTest, ChoosingAQueryRunsItClearsTheContentViewAndSavesTheStatus)
{
    VyPostInitManager::GetInstance().RunPostInit();
    ZelContentMainComp panel;
    // Replaces the fixture's definition with a line that has a literal instead of ?1 and ?2, so
    // query 41 has nothing to ask for and runs at once.
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"literal", L""}}));
    panel.QuerySelected(41);
    EXPECT_EQ(QueryRuns().size(), 1u);
    EXPECT_EQ(panel.GetContentView().GetItem(), nullptr);
    // No save is requested by the test, so the stored text can only be there because QuerySelected
    // wrote it.
    EXPECT_EQ(preferences_[panel.GetStatusKey()], panel.SaveStatus());
    EXPECT_EQ(juce::parseXML(juce::String(panel.SaveStatus().c_str()))->getIntAttribute("queryId"), 41);

    panel.GetQuerySelector().SetSelectedQueryId(41);
    panel.RefreshRequested(juce::ModifierKeys());
    panel.RerunQuery();
    // Three in total: one each from QuerySelected, RefreshRequested and RerunQuery. Setting the id
    // on the selector changes the choice without running it.
    EXPECT_EQ(QueryRuns().size(), 3u);
    EXPECT_FALSE(panel.IsContentQuerySelected());
}

TEST_F(ContentMainCompStatusTest, InLocalModeNothingIsAskedOfTheServer)
{
    // Has to be set before post-initialisation, when the panel would otherwise send its first
    // requests.
    login_->standalone = true;
    VyPostInitManager::GetInstance().RunPostInit();
    {
        // The inner scope destroys the panel before the counts are checked, so the saving done at
        // destruction is covered as well.
        ZelContentMainComp panel;
        EXPECT_EQ(panel.GetQuerySelector().GetQueriesComboBox().getNumItems(), 0);
        EXPECT_FALSE(ZelDisplayStatusManager::GetInstance().IsRegistered(&panel.GetItemsView()));
    }
    EXPECT_EQ(Count(kContentGetQueries), 0);
    EXPECT_EQ(Count(sim_preference_store::kGetPreference), 0);
    EXPECT_EQ(Count(sim_preference_store::kSetPreference), 0);
}
} // namespace
