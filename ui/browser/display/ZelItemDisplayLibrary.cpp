/*
 * Presents libraries as four columns and hands their popup menu to ZelMenuActionLibrary. Version
 * and check-out user have their own cases in GetCellText and Compare, while name and id fall
 * through to shared helpers. Each query starts from the item passed in, so the class adds no
 * state, and the column numbers are the one thing its methods have to agree on.
 */
#include "ui/browser/display/ZelItemDisplayLibrary.h"

#include <array>

#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemLibrary.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/menu/ZelMenuActionLibrary.h"

namespace {

int LibraryColumnWidth(int column)
{
    // Columns 1 and 2 get 0 from here; a reordering of the columns has to move these two widths
    // along.
    if (column == 0)
        return 165;
    return column == 3 ? 185 : 0;
}

} // namespace

int ZelItemDisplayLibrary::GetColumnCount(int) const
{
    return 4;
}

juce::String ZelItemDisplayLibrary::GetColumnTitle(int column, int) const
{
    // Kept after the first call, so later calls only pick an entry from it.
    static const std::array<juce::String, 4> titles{ItemDisplayWord(L"Name"), ItemDisplayWord(L"ID"),
                                                    ItemDisplayWord(L"Version"), ItemDisplayWord(L"Checked Out By")};
    return ItemDisplayColumnTitle(titles, column);
}

int ZelItemDisplayLibrary::GetColumnWidth(int column, int) const
{
    return LibraryColumnWidth(column);
}

juce::String ZelItemDisplayLibrary::GetCellText(ZelItem* item, int column) const
{
    const auto* library = dynamic_cast<const ZelItemLibrary*>(item);
    // Covers a null item as well as one of another kind, since the cast gives null for both.
    if (library == nullptr)
        return {};
    switch (column)
    {
    case 2: return juce::String(library->GetData().version);
    // Shows the user's name, not a yes or no, so Compare orders this column as text.
    case 3: return ItemDisplayText(library->GetCheckedOutByName());
    default: return ItemNameOrIdText(*library, column);
    }
}

int ZelItemDisplayLibrary::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemLibrary*>(a);
    const auto* second = dynamic_cast<const ZelItemLibrary*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    switch (column)
    {
    // Compared as numbers, so version 9 comes before 10; the cell texts would sort the other way
    // round.
    case 2: return CompareItemNumbers(first->GetData().version, second->GetData().version);
    case 3: return CompareItemTexts(first->GetCheckedOutByName(), second->GetCheckedOutByName());
    default: return CompareItemNameOrId(*first, *second, column);
    }
}

const std::wstring* ZelItemDisplayLibrary::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemLibrary>(item, column);
}

const juce::Path& ZelItemDisplayLibrary::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(0);
}

void ZelItemDisplayLibrary::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionLibrary>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayLibrary::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionLibrary>();
}

void ZelItemDisplayLibrary::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionLibrary>(commandId, items, modifiers);
}
