// Filling the browser's items list with a query's rows as a query run does (the list emptied, then
// every row through AddItem, which refuses ids already listed, in one batch of additions), then
// asking whether a tenth of the rows are all and any of them listed; against a vector and a hash
// set of ids doing the same work. The end of the batch, where the view (table rows, thumbnails,
// fitted column widths) takes all the rows at once, is left out of that lap; the third benchmark
// times it too, and BM_ItemsListShowAdded times that end alone: the view's catch-up beside the
// list's own work (BM_ItemsListAddAndAsk, its anchor).
// Removing a tenth of the rows (every tenth, a few of them selected) as a removal notice does (the
// removal, then the view refreshed) from a list sorted by its name column, against a vector and a
// hash set of ids removing the same rows (BM_VectorAndHashSetRemoveAnchor).
// The number of rows is the argument: --sizes=1000,10000,30000 (the default) shows the growth.

#include <benchmark/benchmark.h>

#include "bench/BenchSizes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/list/VyItemsList.h"

namespace {

constexpr int kBinaryKind = 16;

std::vector<ZelItem*> MakeItems(int count)
{
    std::vector<ZelItem*> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto row = SimServerRow::ServerObject(kBinaryKind, i + 1).Text(3, L"photo " + std::to_wstring(i)).ToArray();
        items.push_back(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    }
    return items;
}

std::vector<ZelItem*> EveryTenth(const std::vector<ZelItem*>& items)
{
    std::vector<ZelItem*> some;
    for (size_t i = 0; i < items.size(); i += 10)
        some.push_back(items[i]);
    return some;
}

void ItemsListAddAndAsk(benchmark::State& state, bool showView)
{
    const std::vector<ZelItem*> items = MakeItems(static_cast<int>(state.range(0)));
    const std::vector<ZelItem*> asked = EveryTenth(items);
    VyItemsList list(kBinaryKind, 0, 0, nullptr);
    list.setSize(600, 400);
    // One untimed fill, so that fonts and the table's row components exist before the first lap.
    list.BeginAddingItems();
    for (ZelItem* item : items)
        list.AddItem(item);
    list.EndAddingItems();
    for (auto _ : state) {
        list.Clear();
        list.BeginAddingItems();
        for (ZelItem* item : items)
            list.AddItem(item);
        benchmark::DoNotOptimize(list.ContainsAll(asked));
        benchmark::DoNotOptimize(list.ContainsAny(asked));
        if (!showView)
            state.PauseTiming();
        list.EndAddingItems();
        if (!showView)
            state.ResumeTiming();
    }
    list.Clear();
    ZelItem::ReleaseAll(items);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ItemsListAddAndAsk(benchmark::State& state) { ItemsListAddAndAsk(state, false); }

// The view's catch-up alone: the end of the batch of a query's rows.
void BM_ItemsListShowAdded(benchmark::State& state)
{
    const std::vector<ZelItem*> items = MakeItems(static_cast<int>(state.range(0)));
    VyItemsList list(kBinaryKind, 0, 0, nullptr);
    list.setSize(600, 400);
    list.BeginAddingItems();
    for (ZelItem* item : items)
        list.AddItem(item);
    list.EndAddingItems();
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        list.BeginAddingItems();
        for (ZelItem* item : items)
            list.AddItem(item);
        state.ResumeTiming();
        list.EndAddingItems();
    }
    list.Clear();
    ZelItem::ReleaseAll(items);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<int> IdsOf(const std::vector<ZelItem*>& items)
{
    std::vector<int> ids;
    ids.reserve(items.size());
    for (const ZelItem* item : items)
        ids.push_back(item->GetId());
    return ids;
}

// The removal notice's way: the list's batch removal, or on a list without one (a tree before it),
// one RemoveItemById per id as the notice did then; so the same program measures both. Then the
// view is refreshed, as both views that hear of removals do.
template <typename List>
void RemoveAsANoticeDoes(List& list, const std::vector<int>& ids)
{
    if constexpr (requires { list.RemoveItemsById(ids); }) {
        list.RemoveItemsById(ids);
    } else {
        for (const int id : ids)
            list.RemoveItemById(id);
    }
    list.RefreshView();
}

void BM_ItemsListRemoveTenth(benchmark::State& state)
{
    const std::vector<ZelItem*> items = MakeItems(static_cast<int>(state.range(0)));
    const std::vector<int> removed = IdsOf(EveryTenth(items));
    VyItemsList list(kBinaryKind, 0, 0, nullptr);
    list.setSize(600, 400);
    // Sorted by name, as a user's click on that column header leaves it.
    list.GetTable()->getHeader().setSortColumnId(1, true);
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        list.BeginAddingItems();
        for (ZelItem* item : items)
            list.AddItem(item);
        list.EndAddingItems();
        // Shown in the order of its column, as the items view shows a query's list.
        list.RefreshView();
        // A few rows selected, one of them among the removed.
        for (const int row : {0, 5, static_cast<int>(items.size()) / 2 + 3})
            list.SelectItemById(items[static_cast<size_t>(row) % items.size()]->GetId());
        state.ResumeTiming();
        RemoveAsANoticeDoes(list, removed);
    }
    list.Clear();
    ZelItem::ReleaseAll(items);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(removed.size()));
}

// The anchor: the same rows removed from a vector beside a hash set of their ids, each released.
void BM_VectorAndHashSetRemoveAnchor(benchmark::State& state)
{
    const std::vector<ZelItem*> items = MakeItems(static_cast<int>(state.range(0)));
    const std::vector<int> removed = IdsOf(EveryTenth(items));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ZelItem*> listed;
        std::unordered_set<int> ids;
        for (ZelItem* item : items) {
            ids.insert(item->GetId());
            item->Retain();
            listed.push_back(item);
        }
        state.ResumeTiming();
        std::unordered_set<int> removing;
        for (const int id : removed)
            if (ids.erase(id) != 0)
                removing.insert(id);
        std::vector<ZelItem*> gone;
        std::erase_if(listed, [&](ZelItem* item) {
            if (removing.count(item->GetId()) == 0)
                return false;
            gone.push_back(item);
            return true;
        });
        ZelItem::ReleaseAll(gone);
        benchmark::DoNotOptimize(listed.data());
        state.PauseTiming();
        ZelItem::ReleaseAll(listed);
        state.ResumeTiming();
    }
    ZelItem::ReleaseAll(items);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(removed.size()));
}
void BM_ItemsListAddAndAskThenShow(benchmark::State& state) { ItemsListAddAndAsk(state, true); }

// The anchor: the same rows into a vector beside a hash set of their ids, retained once each.
void BM_VectorAndHashSetAnchor(benchmark::State& state)
{
    const std::vector<ZelItem*> items = MakeItems(static_cast<int>(state.range(0)));
    const std::vector<ZelItem*> asked = EveryTenth(items);
    for (auto _ : state) {
        std::vector<ZelItem*> listed;
        std::unordered_set<int> ids;
        for (ZelItem* item : items) {
            if (!ids.insert(item->GetId()).second)
                continue;
            item->Retain();
            listed.push_back(item);
        }
        const auto has = [&](ZelItem* item) { return ids.count(item->GetId()) != 0; };
        benchmark::DoNotOptimize(std::all_of(asked.begin(), asked.end(), has));
        benchmark::DoNotOptimize(std::any_of(asked.begin(), asked.end(), has));
        ZelItem::ReleaseAll(listed);
    }
    ZelItem::ReleaseAll(items);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}  // namespace

int main(int argc, char** argv)
{
    // The toolkit for the whole program: its fonts are loaded once, not once per benchmark run.
    const juce::ScopedJuceInitialiser_GUI toolkit;
    for (const std::int64_t size : BenchSizes(argc, argv, {1000, 10000, 30000})) {
        benchmark::RegisterBenchmark("BM_ItemsListAddAndAsk", BM_ItemsListAddAndAsk)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_VectorAndHashSetAnchor", BM_VectorAndHashSetAnchor)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ItemsListAddAndAskThenShow", BM_ItemsListAddAndAskThenShow)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ItemsListShowAdded", BM_ItemsListShowAdded)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ItemsListRemoveTenth", BM_ItemsListRemoveTenth)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_VectorAndHashSetRemoveAnchor", BM_VectorAndHashSetRemoveAnchor)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
