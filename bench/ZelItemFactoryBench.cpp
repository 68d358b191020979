// The item factory over 10,000 result rows whose items are all cached (the refresh path), against
// only building the same rows' server-object views.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"

namespace {

// Measures what the item factory costs on top of wrapping a result row. Both benchmarks build the
// same rows before timing and make a new view of each row in each pass. The first hands the view
// to the factory while a held reference to each item keeps it cached; the second only reads one
// field of it.
constexpr int kRows = 10000;

// Page rows with the texts, numbers and lists a query result carries.
std::vector<std::unique_ptr<vys__array>> MakePageRows()
{
    std::vector<std::unique_ptr<vys__array>> rows;
    for (int id = 1; id <= kRows; ++id) {
        // Ids from 1 to 10,000 give each row an item of its own, while field 19 cycles through 1
        // to 16: id 15 gives 16 and id 16 gives 1.
        rows.push_back(SimServerRow::ServerObject(5, id)
                           .Text(2, L"observations")
                           .Int(3, 4)
                           .Int(12, 1)
                           .DateTime(13, "2024-05-06T07:08:09")
                           .Int(16, id)
                           .Int(19, id % 16 + 1)
                           .Text(26, L"Daily 2024-05-06")
                           .Text(27, L"news.indd")
                           .Text(29, L"12")
                           .Rows(30, {SimServerRow(2).Int(0, 7), SimServerRow(2).Int(0, 9)})
                           .Rows(38, {SimServerRow(5).Int(0, 1).Text(1, L"Web").Bool(2, true)})
                           .Int(42, 0)
                           .ToArray());
    }
    return rows;
}

void BM_FactoryRefreshOfCachedItems(benchmark::State& state)
{
    const auto rows = MakePageRows();
    // These references must last until the loop is over; without them, the release in the loop
    // could drop an item's last reference and the next pass would no longer measure cached items.
    std::vector<ZelItem*> held;
    for (const auto& row : rows)
        held.push_back(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    for (auto _ : state) {
        for (const auto& row : rows) {
            // The view is a temporary that lives until the end of this statement, long enough for
            // the factory to read it.
            ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false);
            benchmark::DoNotOptimize(item);
            item->Release();
        }
    }
    ZelItem::ReleaseAll(held);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FactoryRefreshOfCachedItems)->Unit(benchmark::kMillisecond);

void BM_ServerObjectViewsOnly(benchmark::State& state)
{
    const auto rows = MakePageRows();
    for (auto _ : state) {
        for (const auto& row : rows) {
            std::unique_ptr<SOBase> view = SOBase::CreateFromRow(row.get());
            // Reading a field gives the view a use, so building it is not optimised away.
            benchmark::DoNotOptimize(view->GetIntField1());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ServerObjectViewsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
