// Filling the browser's items list with a query's rows, as the query executer does (every row
// through AddItem, which refuses ids already listed), then asking whether a tenth of the rows are
// all and any of them listed; against a vector and a hash set of ids doing the same work. The
// argument is the number of rows: run 1000/10000/30000 to see the growth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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

void BM_ItemsListAddAndAsk(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    const std::vector<ZelItem*> items = MakeItems(static_cast<int>(state.range(0)));
    const std::vector<ZelItem*> asked = EveryTenth(items);
    for (auto _ : state) {
        auto list = std::make_unique<VyItemsList>(kBinaryKind, 0, 0, nullptr);
        for (ZelItem* item : items)
            list->AddItem(item);
        benchmark::DoNotOptimize(list->ContainsAll(asked));
        benchmark::DoNotOptimize(list->ContainsAny(asked));
    }
    ZelItem::ReleaseAll(items);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ItemsListAddAndAsk)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(30000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_VectorAndHashSetAnchor)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
