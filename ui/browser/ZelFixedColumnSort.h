#pragma once
// Fixed sort keys per item kind, consulted when an items list is made.

#include <map>
#include <utility>
#include <vector>

/**
    Maps an item kind to its list of sort keys (column index from 0, ascending flag). Nothing in the
    program fills it, so look-ups find none and lists sort by their table header alone.
*/
class ZelFixedColumnSort
{
public:
    using SortKey = std::pair<int, bool>;

    virtual ~ZelFixedColumnSort();

    // Copies the kind's sort keys into `keys` and returns true; false, keys untouched, without.
    bool FindSortKeys(int kind, std::vector<SortKey>& keys) const;

private:
    std::map<int, std::vector<SortKey>> sorts_;
};
