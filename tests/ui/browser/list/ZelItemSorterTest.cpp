// The item sorter over a display comparing by name, group and id: key order, directions, kinds
// without a display, and equal items; and Sort over binaries giving std::sort's order.

#include "ui/browser/list/ZelItemSorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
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

// Binaries (kind 16) named with digit runs, leading zeros, case, white space, punctuation, accents
// and empty names, each name twice (ids from 9101), named so in columns 3 and 5 too.
std::vector<ZelItem*> BinariesNamedTwice()
{
    const std::vector<std::wstring> names = {
        L"item10", L"Item9", L"item9", L"item010", L"item 10", L"item  10", L" item10", L"item10 ",
        L"", L"   ", L"a", L"A", L"b", L"_b", L"-a", L"\u00e9t\u00e9", L"\u00c9t\u00e9", L"x1.05", L"x1.5",
        L"0", L"00", L"007", L"7", L"photo 12 a.jpg", L"photo 12 B.jpg", L"photo 012 a.jpg"};
    std::vector<ZelItem*> items;
    int id = 9101;
    for (int copy = 0; copy < 2; ++copy)
        for (const std::wstring& name : names) {
            const auto row = SimServerRow::ServerObject(16, id++).Text(3, name).Text(5, name).ToArray();
            items.push_back(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
        }
    return items;
}

// Binaries named with digit runs, leading zeros, case, white space, punctuation, accents and empty
// names, each name twice so that equal names meet inside std::sort's partitions, sorted by Sort and
// by std::sort with the sorter: the same order, ties included, for single keys (the names read once
// per item), several keys and other columns, and with an item of the kind but not of its class.
TEST(ItemSorterSortTest, GivesStdSortsOrderTiesIncluded)
{
    constexpr int kBinaryKind = 16;
    std::vector<ZelItem*> items = BinariesNamedTwice();
    ASSERT_EQ(0, std::count(items.begin(), items.end(), nullptr));

    const std::vector<std::vector<SortKey>> keyLists = {
        {{0, true}}, {{0, false}}, {{3, true}}, {{1, false}}, {{0, true}, {1, false}}, {{6, true}}};
    std::mt19937 random(7);
    const auto expectSameOrder = [&](const std::vector<ZelItem*>& unsorted, const char* what) {
        for (const std::vector<SortKey>& keys : keyLists) {
            ZelItemSorter sorter;
            sorter.SetSortKeys(keys);
            std::vector<ZelItem*> expected = unsorted;
            std::sort(expected.begin(), expected.end(), ZelItemSorter(sorter));
            std::vector<ZelItem*> sorted = unsorted;
            sorter.Sort(sorted);
            EXPECT_EQ(expected, sorted) << what << ", first key column " << keys.front().first;
        }
    };
    for (int shuffle = 0; shuffle < 4; ++shuffle) {
        std::shuffle(items.begin(), items.end(), random);
        expectSameOrder(items, "binaries");
    }
    CountingItem* other = new CountingItem(kBinaryKind, 9999, L"item5");
    std::vector<ZelItem*> withOther = items;
    withOther.insert(withOther.begin() + 5, other);
    expectSameOrder(withOther, "an item of the kind but not of its class");
    other->Release();
    ZelItem::ReleaseAll(items);
}

// IsSorted answers whether sorting would put an item of another key in any row: through the names
// (read once per item) and through the display's comparisons, both directions, equal names side by
// side in either order, and a column that ties everything.
TEST(ItemSorterSortTest, IsSortedWhenSortingWouldMoveNoKey)
{
    const std::vector<ZelItem*> items = BinariesNamedTwice();
    ASSERT_EQ(0, std::count(items.begin(), items.end(), nullptr));
    // Sorting moves no key when every row of the sorted copy compares equal to the same row.
    const auto sortingMovesNoKey = [](const ZelItemSorter& sorter, const std::vector<ZelItem*>& arranged) {
        std::vector<ZelItem*> sorted = arranged;
        sorter.Sort(sorted);
        for (size_t i = 0; i < sorted.size(); ++i)
            if (sorter.Compare(sorted[i], arranged[i]) || sorter.Compare(arranged[i], sorted[i]))
                return false;
        return true;
    };
    std::mt19937 random(11);
    for (const std::vector<SortKey>& keys :
         std::vector<std::vector<SortKey>>{{{0, true}}, {{0, false}}, {{1, true}}, {{0, true}, {1, false}}, {{6, true}}}) {
        ZelItemSorter sorter;
        sorter.SetSortKeys(keys);
        std::vector<ZelItem*> sorted = items;
        sorter.Sort(sorted);
        std::vector<std::vector<ZelItem*>> arrangements = {sorted, items, {}, {items.front()}};
        std::vector<ZelItem*> reversed(sorted.rbegin(), sorted.rend());
        arrangements.push_back(reversed);
        for (size_t i = 0; i + 1 < sorted.size(); i += 3) {
            std::vector<ZelItem*> swapped = sorted;
            std::swap(swapped[i], swapped[i + 1]);
            arrangements.push_back(swapped);
        }
        std::vector<ZelItem*> shuffled = items;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        arrangements.push_back(shuffled);
        int inOrder = 0;
        for (const std::vector<ZelItem*>& arranged : arrangements) {
            EXPECT_EQ(sortingMovesNoKey(sorter, arranged), sorter.IsSorted(arranged))
                << "first key column " << keys.front().first << ", " << arranged.size() << " items";
            inOrder += sorter.IsSorted(arranged) ? 1 : 0;
        }
        // The sorted rows, no rows, one row, and for names each pair of equal names swapped; every
        // arrangement when the column ties everything.
        EXPECT_GE(inOrder, 3) << "first key column " << keys.front().first;
        if (keys.front().first == 6)
            EXPECT_EQ(inOrder, static_cast<int>(arrangements.size()));
    }
    ZelItem::ReleaseAll(items);
}

} // namespace item_sorter_test
