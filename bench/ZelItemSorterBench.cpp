// Sorting 20,000 cached binaries by their name column through the item sorter and the kind's
// display, against sorting the same names as juce::String with compareNatural directly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/ZelItemSorter.h"

namespace {

constexpr int kItems = 20000;
constexpr int kBinaryKind = 16;

// A binaries display whose column 0 is the name, compared as the displays compare texts.
class NameColumnDisplay final : public ZelItemDisplay
{
public:
    int Compare(ZelItem* a, ZelItem* b, int column) const override
    {
        if (column != 0)
            return 0;
        return CompareItemTexts(juce::String(a->GetName().c_str()), juce::String(b->GetName().c_str()));
    }
};

// Names like "photo 1234 b.jpg", shuffled the same way every run.
std::vector<std::wstring> MakeNames()
{
    std::vector<std::wstring> names;
    for (int i = 0; i < kItems; ++i)
        names.push_back(L"photo " + std::to_wstring(i * 7919 % kItems) + (i % 2 == 0 ? L" a.jpg" : L" B.jpg"));
    std::mt19937 random(42);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

void BM_ItemSorterByNameColumn(benchmark::State& state)
{
    NameColumnDisplay display;
    SetItemDisplayOverride(kBinaryKind, &display);
    const std::vector<std::wstring> names = MakeNames();
    std::vector<ZelItem*> cached;
    for (int i = 0; i < kItems; ++i) {
        const auto row = SimServerRow::ServerObject(kBinaryKind, i + 1).Text(3, names[static_cast<size_t>(i)]).ToArray();
        cached.push_back(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    }
    ZelItemSorter sorter;
    sorter.SetSortKey(0, true);
    for (auto _ : state) {
        std::vector<ZelItem*> items = cached;
        std::sort(items.begin(), items.end(), ZelItemSorter(sorter));
        benchmark::DoNotOptimize(items.data());
    }
    ZelItem::ReleaseAll(cached);
    SetItemDisplayOverride(kBinaryKind, nullptr);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ItemSorterByNameColumn)->Unit(benchmark::kMillisecond);

void BM_JuceStringsCompareNatural(benchmark::State& state)
{
    std::vector<juce::String> cached;
    for (const std::wstring& name : MakeNames())
        cached.emplace_back(name.c_str());
    for (auto _ : state) {
        std::vector<juce::String> names = cached;
        std::sort(names.begin(), names.end(),
                  [](const juce::String& a, const juce::String& b) { return a.compareNatural(b, false) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_JuceStringsCompareNatural)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
