/*
 * Add appends and Sort orders the same vector in place, so entries added after a Sort stay at the
 * end until Sort runs again.
 */
#include "ui/browser/ZelQuerySorter.h"

#include "ui/toolkit/VyTextOrder.h"

#include <algorithm>

ZelQuerySorter::~ZelQuerySorter() = default;

void ZelQuerySorter::Add(const std::wstring& name, int id)
{
    entries_.push_back({name, id});
}

void ZelQuerySorter::Sort()
{
    std::sort(entries_.begin(), entries_.end(), &ZelQuerySorter::CompareNames);
}

const std::vector<ZelQuerySorter::Entry>& ZelQuerySorter::GetEntries() const
{
    return entries_;
}

bool ZelQuerySorter::CompareNames(const Entry& a, const Entry& b)
{
    return IsLessIgnoringCase(a.name, b.name);
}
