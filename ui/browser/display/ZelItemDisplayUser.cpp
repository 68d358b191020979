/*
 * Presents users as a two-column list of name and id, leaving text and comparison to the shared
 * name-or-id helpers.
 */
#include "ui/browser/display/ZelItemDisplayUser.h"

#include <array>

#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemUser.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"

// Goes together with the two titles below and the two columns the helpers tell apart.
int ZelItemDisplayUser::GetColumnCount(int) const
{
    return 2;
}

juce::String ZelItemDisplayUser::GetColumnTitle(int column, int) const
{
    static const std::array<juce::String, 2> titles{ItemDisplayWord(L"Name"), ItemDisplayWord(L"ID")};
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayUser::GetCellText(ZelItem* item, int column) const
{
    const auto* user = dynamic_cast<const ZelItemUser*>(item);
    // An item that is null or not a user gives an empty cell.
    return user != nullptr ? ItemNameOrIdText(*user, column) : juce::String();
}

int ZelItemDisplayUser::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemUser*>(a);
    const auto* second = dynamic_cast<const ZelItemUser*>(b);
    // Both items have to be users; otherwise they count as equal and neither is read.
    if (first == nullptr || second == nullptr)
        return 0;
    return CompareItemNameOrId(*first, *second, column);
}

const std::wstring* ZelItemDisplayUser::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemUser>(item, column);
}

const juce::Path& ZelItemDisplayUser::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(13);
}
