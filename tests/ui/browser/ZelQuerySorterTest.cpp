#include "ui/browser/ZelQuerySorter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace
{
std::vector<std::wstring> SortedNames(std::vector<std::wstring> names)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ZelQuerySorter sorter;
    int id = 0;
    for (const std::wstring& name : names)
        sorter.Add(name, ++id);
    sorter.Sort();
    std::vector<std::wstring> sorted;
    for (const ZelQuerySorter::Entry& entry : sorter.GetEntries())
        sorted.push_back(entry.name);
    return sorted;
}

TEST(ZelQuerySorterTest, CaseInsensitiveOrderWithPrefixFirst)
{
    EXPECT_EQ(SortedNames({L"beta", L"Alpha", L"alpha2"}), (std::vector<std::wstring>{L"Alpha", L"alpha2", L"beta"}));
    EXPECT_EQ(SortedNames({L"abc", L"ab"}), (std::vector<std::wstring>{L"ab", L"abc"}));
    EXPECT_EQ(SortedNames({}), std::vector<std::wstring>{});
}

TEST(ZelQuerySorterTest, EntriesKeepTheirIds)
{
    ZelQuerySorter sorter;
    sorter.Add(L"zeta", 9);
    sorter.Add(L"Eta", 4);
    sorter.Sort();
    ASSERT_EQ(sorter.GetEntries().size(), 2u);
    EXPECT_EQ(sorter.GetEntries()[0].id, 4);
    EXPECT_EQ(sorter.GetEntries()[1].id, 9);
}
} // namespace
