/*
 * Presents documents in an item list as four columns and hands their popup menu to
 * ZelMenuActionDocument. Titles, widths, cell texts and comparisons are picked by the same
 * zero-based column number, so a column that is added or moved has to change in each of those
 * methods and in the count together. Name and id go through the shared name-or-id helpers, and the
 * class adds no state of its own.
 */
#include "ui/browser/display/ZelItemDisplayDocument.h"

#include <array>

#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemDocument.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/menu/ZelMenuActionDocument.h"

namespace {

int DocumentColumnWidth(int column)
{
    if (column == 0)
        return 165;
    return column == 3 ? 185 : 0;
}

} // namespace

int ZelItemDisplayDocument::GetColumnCount(int) const
{
    return 4;
}

juce::String ZelItemDisplayDocument::GetColumnTitle(int column, int) const
{
    // Built on the first call and then kept, so the words pass through ItemDisplayWord once. The
    // array size has to agree with GetColumnCount.
    static const std::array<juce::String, 4> titles{ItemDisplayWord(L"Name"), ItemDisplayWord(L"ID"),
                                                    ItemDisplayWord(L"Version"), ItemDisplayWord(L"Checked Out")};
    return ItemDisplayColumnTitle(titles, column);
}

int ZelItemDisplayDocument::GetColumnWidth(int column, int) const
{
    return DocumentColumnWidth(column);
}

juce::String ZelItemDisplayDocument::GetCellText(ZelItem* item, int column) const
{
    // The cast gives null both for a null item and for an item of another kind; either way the
    // cell stays empty.
    const auto* document = dynamic_cast<const ZelItemDocument*>(item);
    if (document == nullptr)
        return {};
    switch (column)
    {
    case 2: return juce::String(document->GetData().version);
    case 3: return ItemDisplayWord(document->GetData().checkedOut ? L"Yes" : L"No");
    default: return ItemNameOrIdText(*document, column);
    }
}

int ZelItemDisplayDocument::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemDocument*>(a);
    const auto* second = dynamic_cast<const ZelItemDocument*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    switch (column)
    {
    case 2: return CompareItemNumbers(first->GetData().version, second->GetData().version);
    // Compares the flag itself, so the order does not depend on the words Yes and No that the cell
    // shows.
    case 3: return CompareItemNumbers(first->GetData().checkedOut, second->GetData().checkedOut);
    default: return CompareItemNameOrId(*first, *second, column);
    }
}

const std::wstring* ZelItemDisplayDocument::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemDocument>(item, column);
}

const juce::Path& ZelItemDisplayDocument::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(0);
}

void ZelItemDisplayDocument::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionDocument>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayDocument::CreateMenuAction() const
{
    // Has to name the same action class as ShowPopupMenu and ExecuteMenuCommand; the caller owns
    // the new object.
    return std::make_unique<ZelMenuActionDocument>();
}

void ZelItemDisplayDocument::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionDocument>(commandId, items, modifiers);
}
