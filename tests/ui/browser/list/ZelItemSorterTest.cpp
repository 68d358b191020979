// The item sorter over a display comparing by name, group and id: key order, directions, kinds
// without a display, and equal items.

#include "ui/browser/list/ZelItemSorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/browser/CountingItem.h"
#include "ui/browser/list/ListTestDisplay.h"

namespace item_sorter_test {

using list_test::ListTestDisplay;
using list_test::ScopedListDisplay;
using SortKey = ZelItemSorter::SortKey;

constexpr int kSortedKind = 17;

struct SortCase
{
    const char* name;
    std::vector<SortKey> keys;
    std::vector<int> expectedIds;
};

class ItemSorterTest : public ::testing::TestWithParam<SortCase>
{
protected:
    void SetUp() override
    {
        // Groups (id / 100): 1, 1, 2, 2, 3.
        for (const auto& [id, name] : std::vector<std::pair<int, std::wstring>>{
                 {101, L"item10"}, {102, L"Item9"}, {205, L"alpha"}, {203, L"beta"}, {310, L"item2"}})
            items_.push_back(new CountingItem(kSortedKind, id, name));
    }
    void TearDown() override { ZelItem::ReleaseAll(items_); }

    std::vector<int> SortedIds(const ZelItemSorter& sorter)
    {
        std::vector<ZelItem*> sorted = items_;
        std::sort(sorted.begin(), sorted.end(), ZelItemSorter(sorter));
        std::vector<int> ids;
        for (ZelItem* item : sorted)
            ids.push_back(item->GetId());
        return ids;
    }

    ListTestDisplay display_;
    ScopedListDisplay scoped_{kSortedKind, display_};
    std::vector<ZelItem*> items_;
};

TEST_P(ItemSorterTest, SortsByTheKeysInTurn)
{
    ZelItemSorter sorter;
    sorter.SetSortKeys(GetParam().keys);
    EXPECT_EQ(GetParam().expectedIds, SortedIds(sorter));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ItemSorterTest,
    ::testing::Values(SortCase{"NameAscendingIsNaturalWithoutCase", {{0, true}}, {205, 203, 310, 102, 101}},
                      SortCase{"NameDescending", {{0, false}}, {101, 102, 310, 203, 205}},
                      SortCase{"GroupThenNameDescending", {{1, true}, {0, false}}, {101, 102, 203, 205, 310}},
                      SortCase{"GroupDescendingThenName", {{1, false}, {0, true}}, {310, 205, 203, 102, 101}},
                      SortCase{"TiedFirstKeyFallsToTheSecond", {{3, true}, {2, true}}, {101, 102, 203, 205, 310}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemSorterTest, StartsWithColumnZeroDescending)
{
    const ZelItemSorter sorter;
    EXPECT_EQ((std::vector<SortKey>{{0, false}}), sorter.GetSortKeys());
    EXPECT_EQ((std::vector<int>{101, 102, 310, 203, 205}), SortedIds(sorter));
}

TEST_F(ItemSorterTest, SetSortKeyReplacesEveryKey)
{
    ZelItemSorter sorter;
    sorter.SetSortKeys({{1, true}, {0, true}});
    sorter.SetSortKey(2, false);
    EXPECT_EQ((std::vector<SortKey>{{2, false}}), sorter.GetSortKeys());
}

TEST_F(ItemSorterTest, EqualItemsAndKindsWithoutADisplayCompareEqual)
{
    ZelItemSorter sorter;
    sorter.SetSortKey(1, true);
    EXPECT_FALSE(sorter.Compare(items_[0], items_[1])) << "same group";
    EXPECT_FALSE(sorter.Compare(items_[1], items_[0]));

    CountingItem* a = new CountingItem(18, 1, L"a");
    CountingItem* b = new CountingItem(18, 2, L"b");
    sorter.SetSortKey(0, true);
    const int callsBefore = display_.compareCalls;
    EXPECT_FALSE(sorter.Compare(a, b));
    EXPECT_FALSE(sorter.Compare(b, a));
    EXPECT_EQ(callsBefore, display_.compareCalls) << "kind 18 has no display";
    a->Release();
    b->Release();
}

} // namespace item_sorter_test
