// The query executer against the simulated server: the request of a run (read from the journal)
// over selections, item lists and the front document's ids; the parameters dialog through the
// scripted modal service; the listener's calls; the selected user; the query combo box.

#include "ui/browser/ZelQueryExecuter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "host/testing/DocBuilder.h"
#include "QueryDefinitionRows.h"
#include "host/journal/Journal.h"
#include "host/progress/BaseProgressBar.h"
#include "host/progress/BusyScope.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "session/ZelHostCallWaiter.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SOBase.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelQueryDefinition.h"
#include "ui/browser/ZelQueryExecuterListener.h"
#include "ui/browser/ZelQueryParameter.h"
#include "ui/browser/ZelQueryPramsDlg.h"
#include "ui/session/ZelFrontDocContext.h"

namespace query_executer_test
{

using namespace config_cache_test;
using namespace query_definition_rows;

// The command numbers double as keys: answers are set on the simulated server under them, and the
// journal is filtered and counted by them.
constexpr int kExecuteQuery = 267;
constexpr int kGetQueries = 6;
constexpr int kQueryId = 31;
// Both the fake login and most executers here get this id. It reaches the server as the text
// "101", ahead of the parameter values.
constexpr int kUserId = 101;
// Set on the fake login and expected again in slot 7 of the request.
constexpr int kPageSize = 25;

/// Kind and id of one item.
using ItemKey = std::pair<int, int>;

// Copies kind, id and reference count out during the call, so a test can compare them after the
// run without touching an item that may be gone. An item pointer is kept only for the kind in
// keepKind.
class RecordingListener : public ZelQueryExecuterListener
{
public:
    bool ItemFound(ZelItem* item) override
    {
        found.emplace_back(item->GetKind(), item->GetId());
        // Read before the Retain below, so the number shows what is held at the moment of the call
        // and not the listener's own share.
        references.push_back(item->GetReferenceCount());
        if (keepKind != 0 && item->GetKind() == keepKind)
        {
            // The executer gives its reference back after the call. This one keeps the stored
            // pointer valid, and the test that sets keepKind has to release it.
            item->Retain();
            kept.push_back(item);
        }
        return true;
    }

    void QueryFinished() override { ++finished; }

    std::vector<ItemKey> found;
    std::vector<int> references;
    int finished = 0;
    // Zero keeps no item, whatever its kind.
    int keepKind = 0;
    std::vector<ZelItem*> kept;
};

// Gives each test a logged-in user with a known id and page size, and owns the items the tests
// make. Tests pass the item pointers on but do not release them.
class QueryExecuterTest : public ConfigCacheTest
{
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(nullptr, login_);
        login_->userId = kUserId;
        login_->queryPageSize = kPageSize;
        ZelLoginData::GetInstance().Attach();
    }

    // Undoes the setup from the inside out. The selection is emptied before the items are
    // released, so it holds no pointer to them when the fixture's references go, and the base
    // fixture comes last, as it came first in SetUp.
    void TearDown() override
    {
        ZelCurrentSelection::GetInstance().Clear();
        ZelItem::ReleaseAll(items_);
        ZelFrontDocContext::Clear();
        ZelLoginData::GetInstance().Detach();
        ConfigCacheTest::TearDown();
    }

    /// A cached item of the kind and id; released by the fixture.
    ZelItem* MakeItem(ItemKey key)
    {
        // The array stays owned by rows_ for the life of the fixture, while the server object made
        // from its bare pointer ends with this function. Growth of the vector moves the owning
        // pointers but not the arrays.
        rows_.push_back(SimServerRow::ServerObject(key.first, key.second).ToArray());
        const std::unique_ptr<SOBase> object = SOBase::CreateFromRow(rows_.back().get());
        ZelItem* item = ZelItem::CreateFromServerObject(*object, false);
        items_.push_back(item);
        return item;
    }

    // Keeps the order of the keys, which matters because the request takes its kind from the first
    // item. The pointers are borrowed: items_ holds them for TearDown.
    std::vector<ZelItem*> MakeItems(const std::vector<ItemKey>& keys)
    {
        std::vector<ZelItem*> items;
        for (const ItemKey& key : keys)
            items.push_back(MakeItem(key));
        return items;
    }

    /// The one 267 request sent.
    SimRequest SentQuery()
    {
        std::vector<SimRequest> sent = RequestsFor(server_, kExecuteQuery);
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // recorded here and the function goes on. With no request it returns one without
        // parameters, which callers catch by checking params.
        EXPECT_EQ(1u, sent.size());
        return sent.empty() ? SimRequest{} : sent.back();
    }

    /// The parameter values of a 267 request (field 1 of each row of slot 10).
    static std::vector<std::wstring> Values(const SimRequest& request)
    {
        // The request must carry parameters, and at() throws if slot 10 or a row's field 1 is
        // missing. The user id is the first value, so the parameters proper start at index 1.
        std::vector<std::wstring> values;
        for (const SimValue& row : request.params->items.at(10).items)
            values.push_back(row.items.at(1).text);
        return values;
    }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    std::vector<std::unique_ptr<vys__array>> rows_;
    std::vector<ZelItem*> items_;
};

// One situation and the slots it must produce. The optionals part "not given" from "given but
// empty", which the executer treats differently.
struct RequestCase
{
    const char* name;
    std::vector<ItemKey> selection;
    // Without a value Execute gets a null pointer and uses the selection. An empty vector is
    // passed as a list and replaces the selection with nothing.
    std::optional<std::vector<ItemKey>> itemsArgument;
    int documentId;
    int pubInstanceId;
    // A single id stands bare, several are put in parentheses: 42 gives "42", while 42 and 7 give
    // "(42,7)".
    std::optional<std::wstring> selectedIds; // slot 3; none: unset
    // The kind of the first item alone: items of kinds 6 and 5, in that order, give 6.
    std::optional<int> firstKind;            // slot 4; none: unset
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure in
// place of the raw bytes of the struct.
void PrintTo(const RequestCase& row, std::ostream* out)
{
    *out << row.name;
}

class QueryExecuterRequestTest : public QueryExecuterTest, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(QueryExecuterRequestTest, SendsTheSituationWithTheQuery)
{
    const RequestCase& row = GetParam();
    // The definition's one line holds plain text and no "?1", so there is nothing to ask: no
    // dialog opens and the value list stays at the user id.
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"literal", L""}}));
    // Set in all cases, also where an items argument is passed, so that a selection leaking into
    // the request would show up in slots 3 and 4.
    ZelCurrentSelection::GetInstance().SetSelection(MakeItems(row.selection));
    // Only the ids are set and no document is opened. Slots 1 and 2 are therefore filled while
    // slot 5, the pages, stays empty.
    ZelFrontDocContext::Set(row.documentId, row.pubInstanceId);
    std::optional<std::vector<ZelItem*>> items;
    if (row.itemsArgument)
        items = MakeItems(*row.itemsArgument);

    RecordingListener listener;
    ZelQueryExecuter executer(kUserId);
    // The -1 and the true are looked for again in slots 6 and 8. The last argument points into the
    // local optional, which outlives the call.
    executer.Execute(kQueryId, &listener, -1, true, items ? &*items : nullptr);

    const SimRequest sent = SentQuery();
    ASSERT_TRUE(sent.params.has_value());
    const std::vector<SimValue>& slots = sent.params->items;
    // Has to stop the test on failure, because the checks below index without bounds checking.
    // Unset slots are still sent as empty values, so the count is 11 in each case.
    ASSERT_EQ(11u, slots.size());
    EXPECT_EQ(SimValue::Int(kQueryId), slots[0]);
    // The document ids travel as text, unlike the query id. Without a document the slot holds "0"
    // and is not left empty.
    EXPECT_EQ(SimValue::String(std::to_wstring(row.documentId)), slots[1]);
    EXPECT_EQ(SimValue::String(std::to_wstring(row.pubInstanceId)), slots[2]);
    EXPECT_EQ(row.selectedIds ? SimValue::String(*row.selectedIds) : SimValue::Empty(), slots[3]);
    EXPECT_EQ(row.firstKind ? SimValue::Int(*row.firstKind) : SimValue::Empty(), slots[4]);
    EXPECT_EQ(SimValue::Empty(), slots[5]) << "no front document";
    EXPECT_EQ(SimValue::Int(-1), slots[6]);
    EXPECT_EQ(SimValue::Int(kPageSize), slots[7]);
    EXPECT_EQ(SimValue::Bool(true), slots[8]);
    EXPECT_EQ(SimValue::Bool(false), slots[9]);
    EXPECT_EQ(std::vector<std::wstring>{L"101"}, Values(sent)) << "the user id alone";
    // The kind belongs to the definition and not to the items: it is 6 with nothing selected and
    // also when the items argument is of kind 5.
    EXPECT_EQ(6, executer.GetObjectKind());
    // The literal text does not refer to the selection, so this is false even in the cases where
    // items are selected and sent.
    EXPECT_FALSE(executer.UsesCurrentSelection());
    EXPECT_TRUE(executer.GetParameters().empty());
}

// In the third case slot 3 becomes "(42,7)" and slot 4 the 6 of the first item. In the fourth the
// argument {5, 7} wins, so "7" and 5 are sent and 42 appears nowhere. In the last both slots stay
// unset although 42 is selected. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Situations, QueryExecuterRequestTest,
    ::testing::Values(RequestCase{"NoSelection", {}, std::nullopt, 0, 0, std::nullopt, std::nullopt},
                      RequestCase{"OneItem", {{6, 42}}, std::nullopt, 17, 3, L"42", 6},
                      RequestCase{"TwoItems", {{6, 42}, {5, 7}}, std::nullopt, 17, 3, L"(42,7)", 6},
                      RequestCase{"ItemsArgumentReplacesTheSelection", {{6, 42}}, std::vector<ItemKey>{{5, 7}}, 17,
                                  3, L"7", 5},
                      RequestCase{"EmptyItemsArgumentSendsNoSelection", {{6, 42}}, std::vector<ItemKey>{}, 17, 3,
                                  std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A definition that cannot be fetched does not stop the run: the query is sent without parameters,
// and the object kind stays 0.
TEST_F(QueryExecuterTest, FailedDefinitionRunsWithTheUserIdOnly)
{
    server_.SetAnswer(kGetQueryDef, ServerError());
    // Execute returns the middle element, the total, and makes items from the array behind it.
    server_.SetAnswer(kExecuteQuery, SimAnswer::Data({SimValue::Array({}), I(0), SimValue::Array({})}));
    RecordingListener listener;
    ZelQueryExecuter executer(kUserId);
    // A return of 0 is ambiguous: an empty result gives it here, and so does a refused query. The
    // listener tells them apart, as QueryFinished is called for the empty result and not for the
    // refused one.
    EXPECT_EQ(0, executer.Execute(kQueryId, &listener, 0, false, nullptr));
    EXPECT_EQ(std::vector<std::wstring>{L"101"}, Values(SentQuery()));
    EXPECT_EQ(1, listener.finished);
    EXPECT_EQ(0, executer.GetObjectKind());
}

TEST_F(QueryExecuterTest, ListenerGetsEachItemOnceAndReferencesGoBack)
{
    // The "$CS" in the line is what makes UsesCurrentSelection true further down; a line without
    // it leaves that false.
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"x", L"$CS"}}));
    // The total of 57 is larger than the five rows sent, so the return value must come from the
    // server's number and not from counting rows.
    server_.SetAnswer(kExecuteQuery, SimAnswer::Data({SimValue::Array({}), I(57),
                                                      SimValue::Array({SimServerRow::ServerObject(6, 501).ToValue(),
                                                                       SimServerRow::ServerObject(10, 502).ToValue(),
                                                                       SimServerRow::ServerObject(11, 503).ToValue(),
                                                                       SimServerRow::ServerObject(5, 504).ToValue(),
                                                                       SimServerRow::ServerObject(6, 505).ToValue()})}));
    RecordingListener listener;
    // Matches item 504 alone, so one item is retained and the other two are left to the executer.
    listener.keepKind = 5;
    ZelQueryExecuter executer(kUserId);
    EXPECT_EQ(57, executer.Execute(kQueryId, &listener, 0, false, nullptr));
    EXPECT_TRUE(executer.UsesCurrentSelection());

    // Kinds 10 and 11 drop out without disturbing the order of the rest: 501, 502, 503, 504, 505
    // becomes 501, 504, 505.
    const std::vector<ItemKey> expected{{6, 501}, {5, 504}, {6, 505}};
    EXPECT_EQ(expected, listener.found) << "folders and kinds without a class skipped";
    EXPECT_EQ((std::vector<int>{1, 1, 1}), listener.references) << "the executer's reference only";
    EXPECT_EQ(1, listener.finished);
    ASSERT_EQ(1u, listener.kept.size());
    // The count was 1 during the call, the listener added one, and it is 1 again after the run:
    // the executer has given its own back.
    EXPECT_EQ(1, listener.kept[0]->GetReferenceCount()) << "the listener's own reference";
    ZelItem::ReleaseAll(listener.kept);
}

// Run on the interactive host's main thread, the call and the making of its rows are one wait: one
// waiting bar, the toolkit's input blocked (its hooks begun) before the first row and until the
// listener has heard the end, and the windows served between rows once the wait has lasted the
// busy scope's quiet time. The first row's listener holds the thread past that time and the serving
// interval (the work's own time, as thousands of rows take), so the row after it must find the
// windows served; the rows themselves come as ever, all of them, in the server's order.
TEST_F(QueryExecuterTest, RowsAreMadeInTheCallsWaitWhichServesTheWindowsBetweenRows)
{
    using Clock = std::chrono::steady_clock;
    // More than one row is needed for a serving between rows. The total in the answer equals the
    // row count, so the same number checks the return value and the events.
    constexpr int kRows = 40;
    std::vector<SimValue> rows;
    std::vector<ItemKey> expected;
    for (int i = 0; i < kRows; ++i)
    {
        rows.push_back(SimServerRow::ServerObject(6, 700 + i).ToValue());
        expected.emplace_back(6, 700 + i);
    }
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"x", L""}}));
    server_.SetAnswer(kExecuteQuery, SimAnswer::Data({SimValue::Array({}), I(kRows), SimValue::Array(rows)}));
    host_->GetMainLoop().SetInteractive(true);
    // A local handed over by address, so it has to be uninstalled before this test returns.
    ZelHostCallWaiter waiter;
    ZelCallWaiter::Install(&waiter);
    // Drops what the setup wrote, so that the progress lines compared at the end come from this
    // run alone.
    host_.GetJournal().Clear();

    // What happened, in order: the hooks' calls and the listener's, each with the rows found so far.
    std::vector<std::string> events;
    // Calls the base first in both overrides, so the row in hand is already counted when the size
    // of found is read.
    class ServedListener : public RecordingListener
    {
    public:
        explicit ServedListener(std::vector<std::string>& events) : events_(events) {}
        bool ItemFound(ZelItem* item) override
        {
            RecordingListener::ItemFound(item);
            if (found.size() == 1)
            {
                // The wait spins without returning to the executer or to a message loop, so no
                // window is served inside it. By its end both the show delay and the serving
                // interval are over, and the next chance to serve lies between row 1 and row 2.
                // That is the "tick after 1" looked for below.
                const Clock::time_point until =
                    Clock::now() + hs::BaseProgressBar::kShowDelay + ZelHostCallWaiter::kServeInterval;
                while (Clock::now() < until)
                {
                }
            }
            return true;
        }
        void QueryFinished() override
        {
            RecordingListener::QueryFinished();
            events_.push_back("finished after " + std::to_string(found.size()));
        }

    private:
        std::vector<std::string>& events_;
    } listener(events);
    // Reads the listener's count when a hook fires, not when the lambda is made. It holds the
    // listener by reference and so must come after it.
    const auto at = [&](const char* what) { return std::string(what) + " after " + std::to_string(listener.found.size()); };
    // The hooks are given in the order begin, tick, end. They write into the same list as the
    // listener, which makes the order between serving and rows visible.
    hs::BusyScope::SetToolkitHooks({[&] { events.push_back(at("begin")); }, [&] { events.push_back(at("tick")); },
                                    [&] { events.push_back(at("end")); }});
    ZelQueryExecuter executer(kUserId);
    const int total = executer.Execute(kQueryId, &listener, -1, false, nullptr);
    // The hooks and the waiter refer to locals, and a failing ASSERT below returns from the test
    // at once. Both are therefore taken out before the first check.
    hs::BusyScope::SetToolkitHooks({});
    ZelCallWaiter::Install(nullptr);

    EXPECT_EQ(kRows, total);
    EXPECT_EQ(expected, listener.found);
    EXPECT_EQ(1, listener.finished);
    // When the scope begins and how often it ticks depend on the machine's pace (a slow call ticks
    // it before any row, a slow freeing of the answer after the last), so the events are read as:
    // the begin; ticks, among them one right after the first row, and the end of the rows once;
    // the end of the wait.
    ASSERT_GE(events.size(), 4u) << ::testing::PrintToString(events);
    // Searching backwards from position 0 can match only at the start of the text, so a result of
    // 0 means "begins with". The number behind it is left open.
    EXPECT_EQ(0u, events.front().rfind("begin after ", 0)) << "the toolkit's input blocked from the first serving on";
    EXPECT_NE(std::find(events.begin(), events.end(), "tick after 1"), events.end())
        << "the windows served after the row that held the thread: " << ::testing::PrintToString(events);
    const std::string finished = "finished after " + std::to_string(kRows);
    EXPECT_EQ(1, std::count(events.begin(), events.end(), finished));
    // Leaves out the first and last events, which have checks of their own: with four events i
    // takes the values 1 and 2. A second begin or an early end would fail here.
    for (std::size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_TRUE(events[i] == finished || events[i].rfind("tick after ", 0) == 0) << events[i];
    // The number 40 shows that input stayed blocked through the last row.
    EXPECT_EQ("end after " + std::to_string(kRows), events.back()) << "input blocked until the rows are listed";

    std::vector<std::string> progress = host_.GetJournal().Texts("progress");
    // The "task window" lines are left out of the comparison. What remains must be one open, one
    // status and one close, so a second bar for the rows would fail.
    std::erase_if(progress, [](const std::string& line) { return line.rfind("task window ", 0) == 0; });
    EXPECT_EQ((std::vector<std::string>{"task open \"Zel\" tasks 1", "task status \"Waiting for the server...\"",
                                        "task close"}),
              progress)
        << "one waiting bar for the call and its rows";
}

// When the query itself is refused, QueryFinished is not called either. A listener cannot count on
// it to end a wait.
TEST_F(QueryExecuterTest, FailedRunCallsNoListener)
{
    server_.SetAnswer(kGetQueryDef, LinesAnswer({}));
    server_.SetAnswer(kExecuteQuery, ServerError());
    RecordingListener listener;
    ZelQueryExecuter executer(kUserId);
    EXPECT_EQ(0, executer.Execute(kQueryId, &listener, 0, false, nullptr));
    EXPECT_TRUE(listener.found.empty());
    EXPECT_EQ(0, listener.finished);
}

/// Switches the first parameter's toggle on in the dialog and presses the button.
ScriptedModalService::DialogAction SwitchOnAndPress(const char* button)
{
    // The button name is captured as a pointer, since the action runs later, when the dialog
    // opens. Callers must pass text that lives that long, as string literals do.
    return [button](VyJuceDialogComponent& dialog) {
        // The cast to a reference throws if some other dialog has opened, so the action cannot
        // press a button on the wrong one.
        auto& parameters = dynamic_cast<ZelQueryPramsDlg&>(dialog);
        // With no existing component passed in, the table model makes a new editor for row 0,
        // column 2. No table takes it over here, so the unique_ptr owns it.
        const std::unique_ptr<juce::Component> editor(parameters.refreshComponentForCell(0, 2, false, nullptr));
        auto* toggle = dynamic_cast<juce::ToggleButton*>(editor.get());
        ASSERT_NE(nullptr, toggle);
        // The synchronous notification runs the toggle's listeners before this call returns. The
        // value must be in the parameter before the button is pressed and before the editor is
        // destroyed.
        toggle->setToggleState(true, juce::sendNotificationSync);
        ScriptedModalService::PressButton(dialog, button);
    };
}

TEST_F(QueryExecuterTest, DialogAsksUntilConfirmedAndTheStoredTextSkipsIt)
{
    // One bool parameter ("Is obsolete").
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{12, 0, 20, L"?1", L""}}));
    // An answer is scripted ahead of each run that should open a dialog, and the number of
    // requests tells whether one did.
    ScriptedModalService modal;
    RecordingListener listener;
    ZelQueryExecuter executer(kUserId);

    // The toggle is switched on before cancelling, so the empty stored text below shows that an
    // edited value is thrown away.
    modal.AnswerDialog(SwitchOnAndPress("btCancel"));
    EXPECT_EQ(0, executer.Execute(kQueryId, &listener, 0, false, nullptr));
    EXPECT_EQ(0, Count(kExecuteQuery)) << "cancelled: nothing sent";
    EXPECT_EQ(L"", executer.GetParameterValuesText());
    EXPECT_EQ(0, listener.finished);
    ASSERT_EQ(1u, modal.Requests().size());
    EXPECT_EQ(juce::String("Query parameters"), modal.Requests()[0].title);

    modal.AnswerDialog(SwitchOnAndPress("btOk"));
    executer.Execute(kQueryId, &listener, 0, false, nullptr);
    EXPECT_EQ(2u, modal.Requests().size()) << "an empty stored text asks again";
    // A switched-on bool is stored as "1". Being non-empty, this text is what lets the next run go
    // without a dialog.
    EXPECT_EQ(L"1", executer.GetParameterValuesText());
    EXPECT_EQ(1, Count(kExecuteQuery));

    executer.Execute(kQueryId, &listener, 0, false, nullptr); // no answer scripted: no dialog
    EXPECT_EQ(2u, modal.Requests().size());
    const std::vector<SimRequest> sent = RequestsFor(server_, kExecuteQuery);
    ASSERT_EQ(2u, sent.size());
    // The request after the dialog and the one from the stored text carry the same values, the
    // user id first.
    EXPECT_EQ((std::vector<std::wstring>{L"101", L"1"}), Values(sent[0]));
    EXPECT_EQ((std::vector<std::wstring>{L"101", L"1"}), Values(sent[1]));
    // Clones of the cancelled and of both confirmed preparations.
    ASSERT_EQ(3u, executer.GetParameters().size());
    // The list grows by one clone with each preparation. The last belongs to the run without a
    // dialog, so its value was read back from the stored text.
    EXPECT_EQ(L"1", executer.GetParameters()[2]->GetValue());
}

// One text parameter confirmed empty leaves the stored text empty: every run asks again.
TEST_F(QueryExecuterTest, AValueConfirmedEmptyIsAskedForAgain)
{
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"?1", L""}}));
    ScriptedModalService modal;
    RecordingListener listener;
    ZelQueryExecuter executer(kUserId);
    // The same executer serves both rounds, so anything it remembered from the first would show as
    // a missing dialog in the second.
    for (std::size_t run = 1; run <= 2; ++run)
    {
        modal.AnswerDialog([](VyJuceDialogComponent& dialog) { ScriptedModalService::PressButton(dialog, "btOk"); });
        executer.Execute(kQueryId, &listener, 0, false, nullptr);
        EXPECT_EQ(run, modal.Requests().size()) << "run " << run;
        EXPECT_EQ(L"", executer.GetParameterValuesText());
    }
    // Confirming an empty value still sends the query, in contrast to cancelling, which sends
    // nothing.
    EXPECT_EQ(2, Count(kExecuteQuery));
}

/// A front document of three pages (ids 30, 40, 50, holding EIs 7, none and 9) with EI 9 checked out.
class QueryExecuterDocumentTest : public QueryExecuterTest
{
protected:
    void SetUp() override
    {
        QueryExecuterTest::SetUp();
        InstallTestBlobs();
        ASSERT_NE(nullptr, InstallWorkspaceFake<FakeModelUtils>());
        // The setup's single page and the two spreads of one page each give the three pages that
        // the loop below numbers. With fewer, at() would throw.
        builder_ = std::make_unique<hs::DocBuilder>(hs::DocumentSetup{600, 800, false, 1});
        builder_->AddSpread(1);
        builder_->AddSpread(1);
        document_ = KelDocument(builder_->GetDocument());
        const std::vector<int> pageIds{30, 40, 50};
        const std::vector<int> eiIds{7, 0, 9};
        for (std::size_t i = 0; i < pageIds.size(); ++i)
        {
            KelPage page(hs::UIDRef(builder_->GetDataBase(), builder_->GetPages().at(i)));
            page.SetPageId(pageIds[i]);
            // The middle page gets 0, which stands for no EI. It can thus turn up only where all
            // pages are listed.
            VyZiPageData(page).SetEiId(eiIds[i]);
        }
        // The last argument is the checked-out state; a test below passes false there to take it
        // back. EI 9 sits on the page with id 50.
        document_.SetEiInfo(9, 0, 50, false, true);
        // A definition without lines has no parameters, so these runs open no dialog.
        server_.SetAnswer(kGetQueryDef, LinesAnswer({}));
    }

    // The handle to the document is dropped before the builder that made the document, and both go
    // before the base fixture is torn down.
    void TearDown() override
    {
        document_ = KelDocument();
        builder_.reset();
        QueryExecuterTest::TearDown();
    }

    std::unique_ptr<hs::DocBuilder> builder_;
    KelDocument document_;
};

TEST_F(QueryExecuterDocumentTest, CheckedOutPagesReplaceTheKindOfTheSelection)
{
    // Both items are of kind 6, so the 5 in slot 4 can only come from the document's page. The
    // selection's ids still go out in slot 3.
    ZelCurrentSelection::GetInstance().SetSelection(MakeItems({{6, 42}, {6, 43}}));
    RecordingListener listener;
    ZelQueryExecuter(kUserId).Execute(kQueryId, &listener, 0, false, nullptr);
    const SimRequest sent = SentQuery();
    ASSERT_TRUE(sent.params.has_value());
    EXPECT_EQ(SimValue::String(L"(42,43)"), sent.params->items.at(3));
    EXPECT_EQ(SimValue::Int(5), sent.params->items.at(4)) << "page";
    // Page 30 has an EI too, but that one is not checked out, so 50 stands alone and without
    // parentheses.
    EXPECT_EQ(SimValue::String(L"50"), sent.params->items.at(5));
}

TEST_F(QueryExecuterDocumentTest, ReadOnlyDocumentListsAllItsPages)
{
    // EI 9 stays checked out, so its page is listed twice: 50 comes first as the checked-out page
    // and again at its place among 30, 40, 50. Duplicates are not removed, and page 40 is included
    // although it has no EI.
    document_.SetReadOnly(true);
    RecordingListener listener;
    ZelQueryExecuter(kUserId).Execute(kQueryId, &listener, 0, false, nullptr);
    const SimRequest sent = SentQuery();
    ASSERT_TRUE(sent.params.has_value());
    EXPECT_EQ(SimValue::Empty(), sent.params->items.at(3));
    EXPECT_EQ(SimValue::Int(5), sent.params->items.at(4));
    EXPECT_EQ(SimValue::String(L"(50,30,40,50)"), sent.params->items.at(5)) << "the checked-out page, then all";
}

TEST_F(QueryExecuterDocumentTest, NoCheckedOutPageLeavesTheSelectionsKind)
{
    // Repeats the fixture's call with the last flag off. The document is open but has no page to
    // offer, so slot 5 is empty and the kind falls back to the 6 of the selected item.
    document_.SetEiInfo(9, 0, 50, false, false);
    ZelCurrentSelection::GetInstance().SetSelection(MakeItems({{6, 42}}));
    RecordingListener listener;
    ZelQueryExecuter(kUserId).Execute(kQueryId, &listener, 0, false, nullptr);
    const SimRequest sent = SentQuery();
    ASSERT_TRUE(sent.params.has_value());
    EXPECT_EQ(SimValue::Int(6), sent.params->items.at(4));
    EXPECT_EQ(SimValue::Empty(), sent.params->items.at(5));
}

struct SelectedUserCase
{
    const char* name;
    std::vector<Line> lines;
    std::wstring stored;
    // The user expected from the stored text, not the executer's own; 0 where there is none.
    int userId;
};

void PrintTo(const SelectedUserCase& row, std::ostream* out)
{
    *out << row.name;
}

class SelectedUserTest : public QueryExecuterTest, public ::testing::WithParamInterface<SelectedUserCase>
{
};

TEST_P(SelectedUserTest, ReadsTheFirstStoredValue)
{
    const SelectedUserCase& row = GetParam();
    server_.SetAnswer(kGetQueryDef, LinesAnswer(row.lines));
    ZelQueryExecuter executer(kUserId);
    // Stored before the preparation, so the values are taken from the text and no dialog has to be
    // answered.
    executer.SetParameterValuesText(row.stored);
    std::vector<std::wstring> values;
    EXPECT_TRUE(executer.PrepareParameters(kQueryId, values));
    // The executer's own user still leads the values. The selected user is a separate result and
    // does not replace it.
    EXPECT_EQ(L"101", values.at(0));
    EXPECT_EQ(row.userId, executer.GetSelectedUserId());
}

// In "12,x" the comma parts the values for ?1 and ?2, and the first gives 12. The second text
// starts with one backslash and a colon, which are stripped to the same 12. "abc" is no number and
// gives 0. In the last case the text is a number, but the definition offers no choice of user, so
// the result is 0 as well.
INSTANTIATE_TEST_SUITE_P(
    StoredTexts, SelectedUserTest,
    ::testing::Values(SelectedUserCase{"OlderForm", {{13, 0, 1, L"?1", L"?2"}}, L"12,x", 12},
                      SelectedUserCase{"EscapedForm", {{13, 0, 1, L"?1", L"?2"}}, L"\\:12,x", 12},
                      SelectedUserCase{"NotANumber", {{13, 0, 1, L"?1", L"?2"}}, L"abc", 0},
                      SelectedUserCase{"NoUserChoice", {{6, 0, 2, L"?1", L""}}, L"12", 0}),
    [](const auto& info) { return std::string(info.param.name); });

SimValue QueryRow(int id, std::wstring name)
{
    // The numbers differ by field so that a mix-up shows: id 3 puts 5, 6 and 7 into fields 2 to 4.
    // Fields 7 and 8 hold true and false for the same reason.
    return ValueRow({I(id), S(std::move(name)), I(id + 2), I(id + 3), I(id + 4), I(0), I(0), B(true), B(false), I(0)});
}

struct ChangeCounter : juce::ComboBox::Listener
{
    void comboBoxChanged(juce::ComboBox*) override { ++changes; }
    int changes = 0;
};

TEST_F(QueryExecuterTest, FillsTheComboBoxSortedAndReselectsSilently)
{
    // Sent out of order, with a row of id 0 and one without a name. JUCE reserves item id 0 for
    // "nothing selected", and those two rows must stay out of the box.
    server_.SetAnswer(kGetQueries, ListAnswer({QueryRow(3, L"beta"), QueryRow(1, L"Alpha"), QueryRow(2, L"alpha2"),
                                               QueryRow(0, L"zero"), QueryRow(4, L"")}));
    juce::ComboBox comboBox;
    // Shares its id with "alpha2" but not its text, so the reselection has to go by id.
    comboBox.addItem("previous", 2);
    comboBox.setSelectedId(2, juce::dontSendNotification);
    std::map<int, ZelQueryDefinition> definitions;
    // An entry already there under id 3, which the list must overwrite.
    definitions[3] = ZelQueryDefinition();
    ChangeCounter counter;
    comboBox.addListener(&counter);

    // Differs from the logged-in user, so the 77 in slot 0 can only come from the constructor.
    ZelQueryExecuter executer(77);
    executer.FillQueriesComboBox(comboBox, {6, 4}, &definitions);
    // A JUCE combo box may deliver its change messages asynchronously. The loop has to run before
    // a count of zero proves anything.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(0, counter.changes) << "cleared and reselected without notification";

    ASSERT_EQ(3, comboBox.getNumItems());
    EXPECT_EQ(juce::String("Alpha"), comboBox.getItemText(0));
    EXPECT_EQ(juce::String("alpha2"), comboBox.getItemText(1));
    EXPECT_EQ(juce::String("beta"), comboBox.getItemText(2));
    // The id moved with its text through the sorting: "beta" was sent first and is now last.
    EXPECT_EQ(3, comboBox.getItemId(2));
    EXPECT_EQ(2, comboBox.getSelectedId()) << "the previous selection again";

    ASSERT_EQ(5u, definitions.size()) << "every row, id 0 and the empty name included";
    EXPECT_EQ(L"beta", definitions.at(3).GetName());
    EXPECT_EQ(5, definitions.at(3).GetValue2());
    EXPECT_EQ(6, definitions.at(3).GetValue3());
    EXPECT_EQ(7, definitions.at(3).GetValue4());
    EXPECT_TRUE(definitions.at(3).GetFlag7());
    EXPECT_FALSE(definitions.at(3).GetFlag8());

    const std::vector<SimRequest> sent = RequestsFor(server_, kGetQueries);
    ASSERT_EQ(1u, sent.size());
    const std::vector<SimValue>& slots = sent[0].params->items;
    EXPECT_EQ(SimValue::Int(77), slots.at(0));
    EXPECT_EQ(SimValue::Bool(false), slots.at(1));
    // The kinds go out in the order in which they were passed.
    EXPECT_EQ(SimValue::Array({I(6), I(4)}), slots.at(2));
    EXPECT_EQ(SimValue::Empty(), slots.at(3));

    server_.SetAnswer(kGetQueries, ListAnswer({QueryRow(5, L"gamma")}));
    // The map is optional: with null only the box is filled.
    executer.FillQueriesComboBox(comboBox, {6}, nullptr);
    EXPECT_EQ(1, comboBox.getNumItems());
    EXPECT_EQ(0, comboBox.getSelectedId()) << "no longer listed";

    server_.SetAnswer(kGetQueries, ServerError());
    executer.FillQueriesComboBox(comboBox, {6}, nullptr);
    EXPECT_EQ(0, comboBox.getNumItems()) << "a failed list leaves the box empty";
    // The counter is declared after the box and so is destroyed first. Removing it keeps the box
    // from holding a pointer to it.
    comboBox.removeListener(&counter);
}

} // namespace query_executer_test
