#pragma once
// The comparison the items list sorts its items with.

#include <utility>
#include <vector>

class ZelItem;

/**
    An ordered list of sort keys, each a column of the item kind's display (0-based) and a
    direction. Compare asks the display of the first item's kind for each key in turn and stops at
    the first difference; without a display, or when every key ties, items compare equal (the sort
    is not stable). Starts with column 0 descending. Copyable: the list sorts with a copy.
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

private:
    std::vector<SortKey> keys_;
};
