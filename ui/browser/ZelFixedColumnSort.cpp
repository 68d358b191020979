/*
 * Looks a kind up in a map and copies its sort keys out, replacing what the caller's vector held.
 */
#include "ui/browser/ZelFixedColumnSort.h"

ZelFixedColumnSort::~ZelFixedColumnSort() = default;

bool ZelFixedColumnSort::FindSortKeys(int kind, std::vector<SortKey>& keys) const
{
    const auto found = sorts_.find(kind);
    if (found == sorts_.end())
        return false;
    keys = found->second;
    return true;
}
