#pragma once
// The comparison the items list sorts its items with.

#include <optional>
#include <utility>
#include <vector>

class ZelItem;
class ZelItemDisplay;

/**
    An ordered list of sort keys, each a column of the item kind's display (0-based) and a
    direction. Compare asks the display of the first item's kind for each key in turn and stops at
    the first difference; without a display, or when every key ties, items compare equal (the sort
    is not stable). Starts with column 0 descending. Copyable: the list sorts with a copy. A sorter
    looks the display of a kind up once and keeps it while it lives (a sort compares the same kind
    many times): sort with a fresh copy, as the list does.
*/
class ZelItemSorter
{
public:
    /** Column index (0-based) and ascending flag. */
    using SortKey = std::pair<int, bool>;

    ZelItemSorter();
    virtual ~ZelItemSorter();

    ZelItemSorter(const ZelItemSorter&) = default;
    ZelItemSorter& operator=(const ZelItemSorter&) = default;

    /** The keys become this single key. */
    void SetSortKey(int column, bool ascending);
    void SetSortKeys(const std::vector<SortKey>& keys);
    const std::vector<SortKey>& GetSortKeys() const { return keys_; }

    /** True when a goes before b. */
    bool Compare(ZelItem* a, ZelItem* b) const;
    /** Compare, for std::sort. */
    bool operator()(ZelItem* a, ZelItem* b) const { return Compare(a, b); }

    /** std::sort of the items with a fresh copy of this sorter: the same order, ties included. With
        a single key whose texts the display of the items' one kind gives (GetSortText), the texts
        are read once per item and sorted beside the items, not looked up through the items at
        every comparison. */
    void Sort(std::vector<ZelItem*>& items) const;
    /** True when Sort would find no item before one that precedes it (ties in any order): one
        comparison per neighbouring pair, through the texts as Sort reads them when it would. */
    bool IsSorted(const std::vector<ZelItem*>& items) const;

private:
    const ZelItemDisplay* DisplayOf(int kind) const;

    std::vector<SortKey> keys_;
    mutable std::optional<int> displayKind_;
    mutable const ZelItemDisplay* display_ = nullptr;
};
