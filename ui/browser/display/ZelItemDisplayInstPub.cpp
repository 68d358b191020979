/*
 * Presents publication instances as four columns with a progress bar, a popup menu and a drag
 * label. Name and id are handled by the shared helpers, while the stage name and identity code
 * have their own cases in both GetCellText and Compare. HasProgress announces the bar and
 * PaintProgress draws it from the stages of the instance's pages. The class supplies the source
 * side of a drag but adds no drop or reorder handling of its own.
 */
#include "ui/browser/display/ZelItemDisplayInstPub.h"

#include <array>

#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemPubInstance.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/display/ItemDragAndDrop.h"

#include "ui/browser/menu/ZelMenuActionInstPub.h"

int ZelItemDisplayInstPub::GetColumnCount(int) const
{
    return 4;
}

juce::String ZelItemDisplayInstPub::GetColumnTitle(int column, int) const
{
    // The size has to agree with GetColumnCount, and the order with the cases for columns 2 and 3
    // below.
    static const std::array<juce::String, 4> titles{ItemDisplayWord(L"Name"), ItemDisplayWord(L"ID"),
                                                    ItemDisplayWord(L"Stage"), ItemDisplayWord(L"Identity code")};
    return ItemDisplayColumnTitle(titles, column);
}

int ZelItemDisplayInstPub::GetColumnWidth(int column, int) const
{
    return column == 0 ? 200 : 0;
}

juce::String ZelItemDisplayInstPub::GetCellText(ZelItem* item, int column) const
{
    const auto* instance = dynamic_cast<const ZelItemPubInstance*>(item);
    if (instance == nullptr)
        return {};
    switch (column)
    {
    case 2: return ItemDisplayText(instance->GetStageName());
    case 3: return ItemDisplayText(instance->GetData().identityCode);
    // Receives columns 0 and 1 and also any number outside the table.
    default: return ItemNameOrIdText(*instance, column);
    }
}

int ZelItemDisplayInstPub::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemPubInstance*>(a);
    const auto* second = dynamic_cast<const ZelItemPubInstance*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    switch (column)
    {
    // Orders by the stage name shown in the cell, so stages come in text order and not in the
    // order of their ids.
    case 2: return CompareItemTexts(first->GetStageName(), second->GetStageName());
    case 3:
        return CompareItemTexts(first->GetData().identityCode,
                                second->GetData().identityCode);
    default: return CompareItemNameOrId(*first, *second, column);
    }
}

const std::wstring* ZelItemDisplayInstPub::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemPubInstance>(item, column);
}

const juce::Path& ZelItemDisplayInstPub::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(3);
}

void ZelItemDisplayInstPub::PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const
{
    const auto* instance = dynamic_cast<const ZelItemPubInstance*>(item);
    // Nothing is drawn for a null item or another kind, so the area keeps what was painted before.
    if (instance == nullptr)
        return;
    PaintStageBar(instance->GetCEId(), instance->GetData().pageStages, g, x, y, width, height);
}

bool ZelItemDisplayInstPub::HasProgress() const
{
    // Answers for the whole display without looking at an item; PaintProgress has to cope with
    // items that it cannot draw.
    return true;
}

juce::String ZelItemDisplayInstPub::GetDragDescription(VyItemsList& list) const
{
    // The 3 is the item kind that the first selected item must have, the kind of publication
    // instances.
    return ItemDragDescription(list, "InstPub_VyItemsList", 3);
}

void ZelItemDisplayInstPub::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionInstPub>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayInstPub::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionInstPub>();
}

void ZelItemDisplayInstPub::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionInstPub>(commandId, items, modifiers);
}
