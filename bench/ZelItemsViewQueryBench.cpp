// A query of the browser over many items, from the call to the rows in the items view's list, as
// the content palette runs it (ZelItemsView::RunQuery: the server call, the answer's decoding, one
// item per row and the lists' views), against the server call alone (BM_QueryCallAnchor: the same
// command with the same answer through ZelServerCall read as an XML tree, its rows counted but not
// read); BM_QueryCallWithIdBookkeeping is that call read with gSOAP's id and href bookkeeping, as
// every call was read before.
//
// BM_ItemsViewQueryServed runs the query as the interactive host's main thread does (an interactive
// host, the host's call waiter, the toolkit's busy hooks) and times when the windows were served:
// the hooks' ticks, each of which reads the display's events and draws the windows' pending
// repaints. Its counters: first_served_ms, the query's start to the first tick (the busy scope
// leaves work shorter than its quiet time alone); longest_unserved_ms, the longest stretch after
// that without a tick, the run's return (the main loop's next turn) included; tail_ms, the last tick
// to the run's return (the lists' views catching up). Each the largest over the repetitions.
//
// The rows are the simulated server's interactive data set with N generated articles (as
// `zel_simserver --items N`), every row of its articles query, as the page-size preference's
// default 0 asks for them; the answer is made once per size and served from memory over a real
// loopback connection. The number of generated articles is the argument: --sizes=3000,30000 (the
// default). A run that has not ended after --deadline=SECONDS (default 600) ends with a message
// naming the case and a core.

#include <benchmark/benchmark.h>

#include "BenchDeadline.h"
#include "BenchFolder.h"
#include "bench/BenchSizes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "host/progress/BusyScope.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "session/KelSSvrProxyConnect.h"
#include "session/ZelHostCallWaiter.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCExecuteQuery.h"
#include "testing/SimEventLog.h"
#include "testing/SimRequest.h"
#include "testing/SimulatedServer.h"
#include "testing/dataset/SimInteractiveCatalogue.h"
#include "testing/dataset/SimInteractiveDataSet.h"
#include "testing/dataset/SimInteractiveServer.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/browser/list/ZelItemsView.h"

namespace {

constexpr int kGetQueryDef = 154;
constexpr int kExecuteQuery = 267;
constexpr int kArticlesQuery = SimInteractiveDataSet::kArticlesQueryId;

// The answers of each size; the benchmark running says which one the server gives.
std::map<std::int64_t, SimAnswer> gQueryAnswers;
std::atomic<std::int64_t> gServedSize{0};

SimRequest Request(int code, std::vector<SimValue> params)
{
    SimRequest request;
    request.operation = "ExecCommand";
    request.commandType = code;
    request.params = SimValue::Array(std::move(params));
    return request;
}

// The data set's answers with `generated` articles: the query's definition and all its rows.
bool MakeAnswers(const std::filesystem::path& scratch, std::int64_t generated, SimAnswer& definition,
                 SimAnswer& rows)
{
    const std::string json = SimInteractiveDataSet::Json(static_cast<int>(generated));
    // The store builds its documents in a host of its own, gone before the client's work begins.
    const SimDocStoreHost host;
    SimDocStore store(scratch);
    SimDocStoreDataSet documents;
    SimInteractiveCatalogue catalogue;
    if (!documents.Load(json, store) || !catalogue.Load(json)) {
        std::cerr << "the interactive data set does not load: " << documents.ErrorText() << catalogue.ErrorText()
                  << "\n";
        return false;
    }
    SimEventLog events;
    SimInteractiveServer server(store, std::move(catalogue), events);
    server.PrepareStore();
    const std::optional<SimAnswer> asked = server.Answer(Request(kGetQueryDef, {SimValue::Int(kArticlesQuery)}));
    const std::optional<SimAnswer> found = server.Answer(Request(
        kExecuteQuery, {SimValue::Int(kArticlesQuery), SimValue::String(L"0"), SimValue::String(L"0"), SimValue::Empty(),
                        SimValue::Empty(), SimValue::Empty(), SimValue::Int(-1), SimValue::Int(0),
                        SimValue::Bool(false), SimValue::Bool(false), SimValue::Array({})}));
    if (!asked || !found || asked->error || found->error) {
        std::cerr << "the interactive data set does not answer its articles query\n";
        return false;
    }
    definition = *asked;
    rows = *found;
    return true;
}

void BM_ItemsViewQuery(benchmark::State& state)
{
    BenchDeadline::SetRunning(__func__ + ("/" + std::to_string(state.range(0))));
    gServedSize = state.range(0);
    ZelItemsView view;
    view.setSize(900, 600);
    const std::vector<ZelItem*> noSelection;
    std::size_t listed = 0;
    for (auto _ : state) {
        int total = 0;
        view.RunQuery(L"", kArticlesQuery, -1, false, &total, &noSelection);
        VyItemsList* list = view.GetList(0);
        listed = list != nullptr ? list->GetItems().size() : 0;
        if (total == 0 || listed == 0) {
            state.SkipWithError("the query listed nothing");
            return;
        }
    }
    view.ClearTabs();
    state.counters["rows"] = static_cast<double>(listed);
}

void BM_ItemsViewQueryServed(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    BenchDeadline::SetRunning(__func__ + ("/" + std::to_string(state.range(0))));
    gServedSize = state.range(0);
    hs::TestHost host;
    host->GetMainLoop().SetInteractive(true);
    ZelHostCallWaiter waiter;
    ZelCallWaiter::Install(&waiter);
    std::vector<Clock::time_point> served;
    hs::BusyScope::SetToolkitHooks({{}, [&] { served.push_back(Clock::now()); }, {}});
    ZelItemsView view;
    view.setSize(900, 600);
    const std::vector<ZelItem*> noSelection;
    const auto ms = [](Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); };
    double first = 0, longest = 0, tail = 0;
    for (auto _ : state) {
        served.clear();
        int total = 0;
        const Clock::time_point start = Clock::now();
        view.RunQuery(L"", kArticlesQuery, -1, false, &total, &noSelection);
        served.push_back(Clock::now());
        if (total == 0) {
            state.SkipWithError("the query listed nothing");
            break;
        }
        first = std::max(first, ms(served.front() - start));
        if (served.size() > 1)
            tail = std::max(tail, ms(served.back() - served[served.size() - 2]));
        for (std::size_t i = 1; i < served.size(); ++i)
            longest = std::max(longest, ms(served[i] - served[i - 1]));
    }
    view.ClearTabs();
    hs::BusyScope::SetToolkitHooks({});
    ZelCallWaiter::Install(nullptr);
    state.counters["first_served_ms"] = first;
    state.counters["longest_unserved_ms"] = longest;
    state.counters["tail_ms"] = tail;
}

// The call alone: the same command and answer through ZelServerCall, read as an XML tree (as the
// query path reads it) or, with `treeInput` false, with gSOAP's id and href bookkeeping.
void QueryCall(benchmark::State& state, bool treeInput)
{
    BenchDeadline::SetRunning(__func__ + ("/" + std::to_string(state.range(0))));
    gServedSize = state.range(0);
    for (auto _ : state) {
        ZelServerCall call;
        if (treeInput)
            soap_set_imode(&call.GetConnection(), SOAP_XML_TREE);
        SCExecuteQuery command;
        command.SetIntParam0(kArticlesQuery);
        command.SetBoolParam9(false);
        command.SetIntParam6(-1);
        command.SetIntParam7(0);
        command.SetBoolParam8(false);
        const bool answered = call.Execute(command, nullptr, false);
        soap_clr_imode(&call.GetConnection(), SOAP_XML_TREE);
        if (!answered || command.GetResultCount2() == 0) {
            state.SkipWithError("the call failed");
            return;
        }
        benchmark::DoNotOptimize(command.GetResultCount2());
    }
}

void BM_QueryCallAnchor(benchmark::State& state) { QueryCall(state, true); }
void BM_QueryCallWithIdBookkeeping(benchmark::State& state) { QueryCall(state, false); }

} // namespace

int main(int argc, char** argv)
{
    // The served case opens the host's windows and waits on the X server: a server that stops
    // answering ends the run instead of holding it.
    const BenchDeadline deadline(argc, argv, std::chrono::minutes(10));
    const std::vector<std::int64_t> sizes = BenchSizes(argc, argv, {3000, 30000});
    const juce::ScopedJuceInitialiser_GUI toolkit;
    // A profile folder of our own, with the client configuration pointing at the server.
    const std::filesystem::path home = NewBenchProfile();
    if (home.empty())
        return 1;

    SimAnswer definition;
    for (const std::int64_t size : sizes) {
        SimAnswer rows;
        if (!MakeAnswers(home / ("store-" + std::to_string(size)), size, definition, rows))
            return 1;
        gQueryAnswers[size] = std::move(rows);
    }
    SimulatedServer server;
    if (!server.Start()) {
        std::cerr << "cannot start the simulated server: " << server.ErrorText() << "\n";
        return 1;
    }
    server.SetAnswer(kGetQueryDef, definition);
    server.SetScript(kExecuteQuery, [](const SimRequest&) { return gQueryAnswers.at(gServedSize.load()); });
    {
        std::ofstream config(home / "ZelClient.cfg");
        config << "[HOST]\nHost=127.0.0.1\nPort=" << server.Port() << "\nScheme=http\n";
    }

    for (const std::int64_t size : sizes) {
        benchmark::RegisterBenchmark("BM_ItemsViewQuery", BM_ItemsViewQuery)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_ItemsViewQueryServed", BM_ItemsViewQueryServed)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_QueryCallAnchor", BM_QueryCallAnchor)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_QueryCallWithIdBookkeeping", BM_QueryCallWithIdBookkeeping)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
