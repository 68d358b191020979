// Sorting N cached binaries (the argument: --sizes=2000,20000,200000; 20,000 by default) by their
// name column through the item sorter and the binaries display, as the items list sorts them,
// against sorting the same names as prebuilt juce::Strings with compareNatural directly. Both sort
// a fresh copy of the same shuffled order in every lap.

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSizes.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/list/ZelItemSorter.h"

namespace {

constexpr int kBinaryKind = 16;

// Names like "photo 1234 b.jpg", shuffled the same way every run.
std::vector<std::wstring> MakeNames(int count)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i)
        names.push_back(L"photo " + std::to_wstring(static_cast<std::int64_t>(i) * 7919 % count) +
                        (i % 2 == 0 ? L" a.jpg" : L" B.jpg"));
    std::mt19937 random(42);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

void BM_ItemSorterByNameColumn(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::wstring> names = MakeNames(count);
    std::vector<ZelItem*> cached;
    for (int i = 0; i < count; ++i) {
        const auto row = SimServerRow::ServerObject(kBinaryKind, i + 1).Text(3, names[static_cast<size_t>(i)]).ToArray();
        cached.push_back(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    }
    ZelItemSorter sorter;
    sorter.SetSortKey(0, true);
    for (auto _ : state) {
        std::vector<ZelItem*> items = cached;
        sorter.Sort(items);
        benchmark::DoNotOptimize(items.data());
    }
    ZelItem::ReleaseAll(cached);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_JuceStringsCompareNatural(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<juce::String> cached;
    for (const std::wstring& name : MakeNames(count))
        cached.emplace_back(name.c_str());
    for (auto _ : state) {
        std::vector<juce::String> names = cached;
        std::sort(names.begin(), names.end(),
                  [](const juce::String& a, const juce::String& b) { return a.compareNatural(b, false) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

int main(int argc, char** argv)
{
    for (const std::int64_t size : BenchSizes(argc, argv, {20000})) {
        benchmark::RegisterBenchmark("BM_ItemSorterByNameColumn", BM_ItemSorterByNameColumn)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_JuceStringsCompareNatural", BM_JuceStringsCompareNatural)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
