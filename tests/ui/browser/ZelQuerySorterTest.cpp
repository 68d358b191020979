/*
 * Checks the order in which the sorter puts names, and that each id moves with its name. Names are
 * added with ids, sorted once and read back from the entries. Case and accents are ignored at
 * first; an accent decides between names that are otherwise equal.
 */
#include "ui/browser/ZelQuerySorter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace
{
std::vector<std::wstring> SortedNames(std::vector<std::wstring> names)
{
    // Wide-character functions such as towlower depend on this locale category for letters outside
    // ASCII. The setting is process-wide and stays in force after the helper returns.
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
    // Without case, Alpha is a prefix of alpha2 and so comes first.
    EXPECT_EQ(SortedNames({L"beta", L"Alpha", L"alpha2"}), (std::vector<std::wstring>{L"Alpha", L"alpha2", L"beta"}));
    EXPECT_EQ(SortedNames({L"abc", L"ab"}), (std::vector<std::wstring>{L"ab", L"abc"}));
    EXPECT_EQ(SortedNames({}), std::vector<std::wstring>{});
}

// Accents and case do not split the list: an accented name sorts with its unaccented neighbours,
// the shorter (a prefix) first; names that differ only in accents put the unaccented one first.
TEST(ZelQuerySorterTest, AccentedNamesSortAmongTheirUnaccentedNeighbours)
{
    struct Case
    {
        std::vector<std::wstring> names;
        std::vector<std::wstring> sorted;
    };
    const Case cases[] = {
        {{L"Articulos de mis paginas", L"Art\u00edculos", L"Zona"}, {L"Art\u00edculos", L"Articulos de mis paginas", L"Zona"}},
        {{L"\u00c1rea", L"Arte", L"Azul"}, {L"\u00c1rea", L"Arte", L"Azul"}},
        {{L"Espa\u00f1a", L"Espana", L"Espanol"}, {L"Espana", L"Espa\u00f1a", L"Espanol"}},
        {{L"\u00c9xito", L"exito", L"Exitos"}, {L"exito", L"\u00c9xito", L"Exitos"}},
        {{L"\u0141\u00f3d\u017a", L"Lodz", L"Lima"}, {L"Lima", L"Lodz", L"\u0141\u00f3d\u017a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedNames(c.names), c.sorted);
}

TEST(ZelQuerySorterTest, EntriesKeepTheirIds)
{
    ZelQuerySorter sorter;
    sorter.Add(L"zeta", 9);
    sorter.Add(L"Eta", 4);
    sorter.Sort();
    ASSERT_EQ(sorter.GetEntries().size(), 2u);
    // Eta sorts before zeta and brings its id 4 to the front, although it was added second.
    EXPECT_EQ(sorter.GetEntries()[0].id, 4);
    EXPECT_EQ(sorter.GetEntries()[1].id, 9);
}
} // namespace
