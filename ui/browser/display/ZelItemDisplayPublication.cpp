/*
 * Presents publications as a two-column list of name and id and connects them to their popup menu.
 * Text and comparison both go through shared name-or-id helpers, so the titles here have to keep
 * the column order those helpers use. An item of another type yields empty text and compares as
 * equal.
 */
#include "ui/browser/display/ZelItemDisplayPublication.h"

#include <array>

#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemPublication.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"

#include "ui/browser/menu/ZelMenuActionPublications.h"

// Has to match the number of titles in GetColumnTitle.
int ZelItemDisplayPublication::GetColumnCount(int) const
{
    return 2;
}

juce::String ZelItemDisplayPublication::GetColumnTitle(int column, int) const
{
    // Translated on the first call and reused from then on.
    static const std::array<juce::String, 2> titles{ItemDisplayWord(L"Name"), ItemDisplayWord(L"ID")};
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayPublication::GetCellText(ZelItem* item, int column) const
{
    const auto* publication = dynamic_cast<const ZelItemPublication*>(item);
    return publication != nullptr ? ItemNameOrIdText(*publication, column) : juce::String();
}

int ZelItemDisplayPublication::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemPublication*>(a);
    const auto* second = dynamic_cast<const ZelItemPublication*>(b);
    // A null pointer also fails the cast, so a sort can meet such items without reading them.
    if (first == nullptr || second == nullptr)
        return 0;
    return CompareItemNameOrId(*first, *second, column);
}

const std::wstring* ZelItemDisplayPublication::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemPublication>(item, column);
}

const juce::Path& ZelItemDisplayPublication::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(1);
}

void ZelItemDisplayPublication::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionPublications>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayPublication::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPublications>();
}

// Has to name the same menu class as ShowPopupMenu, or a command chosen in one menu would run in
// another.
void ZelItemDisplayPublication::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPublications>(commandId, items, modifiers);
}
