/*
 * Presents editorial items as a twelve-column table with a coloured stage cell, a popup menu and
 * reordering by drag inside the list. Cell text and comparison run through two parallel switches
 * on the column number; stage names and shown dates are derived again at each call. For a reorder,
 * CanReorder tests the sort column, the selection and the privilege, GetDragDescription supplies
 * the label of the drag, IsInterestedInDrag passes that label on to be matched, and ItemsDropped
 * tests it once more before the items are moved.
 */
#include "ui/browser/display/ZelItemDisplayEI.h"

#include <array>

#include "common/VyDateUtils.h"
#include "session/ZelCEManager.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/menu/ZelMenuActionEI.h"

namespace {

// Has to stay equal to the stage's case number in GetCellText and Compare, because
// GetCellMarkColour uses it to choose the cell that carries the item's colour.
constexpr int kEiStageColumn = 2;

juce::String EiStageName(const ZelItemEi& ei)
{
    // The item's data holds a stage id; its name is looked up for the item's own configuration
    // unit, so both ids are needed.
    return ItemDisplayText(ZelCEManager::GetInstance().GetEiStageName(ei.GetCEId(), ei.GetData().stageId));
}

juce::String EiDay(const std::string& dateTime)
{
    // The time of day is left out: a time on 5 March 2024 shows as 05/03/2024, so two check-ins on
    // one day can look alike in the list and still compare as different.
    return ItemDisplayText(FormatServerDateTime(dateTime, L"%d/%m/%Y"));
}

} // namespace

int ZelItemDisplayEI::GetColumnCount(int) const
{
    return 12;
}

juce::String ZelItemDisplayEI::GetColumnTitle(int column, int) const
{
    // Keep in step with GetColumnCount and the two switches: a missing entry would compile and
    // leave an empty last title, while a thirteenth would not compile.
    static const std::array<juce::String, 12> titles{
        ItemDisplayWord(L"Name"),
        ItemDisplayWord(L"Type"),
        ItemDisplayWord(L"Stage"),
        ItemDisplayWord(L"Publication Instance"),
        ItemDisplayWord(L"Checked out layout by"),
        ItemDisplayWord(L"Checked out content by"),
        ItemDisplayWord(L"Last check in date"),
        ItemDisplayWord(L"Created by"),
        ItemDisplayWord(L"Creation date"),
        ItemDisplayWord(L"ID"),
        ItemDisplayWord(L"Contents sequence"),
        ItemDisplayWord(L"Page Indesign"),
    };
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayEI::GetCellText(ZelItem* item, int column) const
{
    const auto* ei = dynamic_cast<const ZelItemEi*>(item);
    if (ei == nullptr)
        return {};
    const ZelItemEi::Data& data = ei->GetData();
    switch (column)
    {
    case 0: return ItemDisplayText(ei->GetName());
    case 1: return ItemDisplayText(ei->GetTypeName());
    case 2: return EiStageName(*ei);
    case 3: return ItemDisplayText(data.pubInstanceName);
    case 4: return ItemDisplayText(data.layoutCheckedOutBy);
    case 5: return ItemDisplayText(data.contentCheckedOutBy);
    case 6: return EiDay(data.lastCheckinDate);
    case 7: return ItemDisplayText(data.createdBy);
    case 8: return EiDay(data.creationDate);
    case 9: return juce::String(ei->GetId());
    case 10: return juce::String(data.contentsSequence);
    case 11: return juce::String(data.hostPageNumber);
    default: return {};
    }
}

int ZelItemDisplayEI::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemEi*>(a);
    const auto* second = dynamic_cast<const ZelItemEi*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    const ZelItemEi::Data& one = first->GetData();
    const ZelItemEi::Data& other = second->GetData();
    switch (column)
    {
    case 0: return CompareItemTexts(first->GetName(), second->GetName());
    case 1: return CompareItemTexts(first->GetTypeName(), second->GetTypeName());
    // Orders by the stage name the user sees, not by the stage id, at the cost of two name lookups
    // for each comparison.
    case 2: return CompareItemTexts(EiStageName(*first), EiStageName(*second));
    case 3: return CompareItemTexts(one.pubInstanceName, other.pubInstanceName);
    case 4:
        return CompareItemTexts(one.layoutCheckedOutBy, other.layoutCheckedOutBy);
    case 5:
        return CompareItemTexts(one.contentCheckedOutBy, other.contentCheckedOutBy);
    // Compares parsed times because the shown text begins with the day: as text, 02/01/2024 would
    // come before 15/12/2023.
    case 6: return CompareItemNumbers(ParseServerDateTime(one.lastCheckinDate), ParseServerDateTime(other.lastCheckinDate));
    case 7: return CompareItemTexts(one.createdBy, other.createdBy);
    case 8: return CompareItemNumbers(ParseServerDateTime(one.creationDate), ParseServerDateTime(other.creationDate));
    case 9: return CompareItemNumbers(first->GetId(), second->GetId());
    case 10: return CompareItemNumbers(one.contentsSequence, other.contentsSequence);
    case 11: return CompareItemNumbers(one.hostPageNumber, other.hostPageNumber);
    default: return 0;
    }
}

const std::wstring* ZelItemDisplayEI::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemEi>(item, column);
}

juce::Colour ZelItemDisplayEI::GetCellMarkColour(ZelItem* item, int column) const
{
    const auto* ei = dynamic_cast<const ZelItemEi*>(item);
    // Other columns, and items that are not editorial items, keep the colour the base class gives.
    if (ei == nullptr || column != kEiStageColumn)
        return ZelItemDisplay::GetCellMarkColour(item, column);
    // Keeps the low 24 bits and forces full opacity: 0x00336699 becomes 0xff336699. Whatever
    // stageColour has in its top byte is dropped, so it cannot make the mark transparent.
    return juce::Colour(0xff000000u | (static_cast<juce::uint32>(ei->GetData().stageColour) & 0x00ffffffu));
}

const juce::Path& ZelItemDisplayEI::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(6);
}

int ZelItemDisplayEI::GetPreferredColumn() const
{
    // The same column as kEiDragSortColumn, the one sort column for which CanReorder can return
    // true.
    return 10;
}

void ZelItemDisplayEI::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionEI>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayEI::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionEI>();
}

void ZelItemDisplayEI::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionEI>(commandId, items, modifiers);
}

// Dragging and reordering

namespace {

constexpr int kEiDragKind = 6;
// A drop changes places in the contents sequence, which matches what the user sees only while the
// rows are sorted by it. Has to follow that column if the columns are renumbered.
constexpr int kEiDragSortColumn = 10;
constexpr int kEiDragPrivilege = 1116;
const char* const kEiDragDescription = "ei_VyItemsList";

int EiDragSequence(const ZelItem& item)
{
    // Casting the address instead of the reference gives null for another kind of item, where a
    // reference cast would throw; such an item counts as sequence 0.
    const auto* ei = dynamic_cast<const ZelItemEi*>(&item);
    return ei != nullptr ? ei->GetContentsSequence() : 0;
}

} // namespace

juce::String ZelItemDisplayEI::GetDragDescription(VyItemsList& list) const
{
    return ItemDragDescription(list, kEiDragDescription);
}

bool ZelItemDisplayEI::IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details,
                                          VyItemsList& target) const
{
    return AcceptReorderDrag(details, target, kEiDragKind, kEiDragDescription);
}

void ZelItemDisplayEI::ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                                    const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after)
{
    // Compares the characters of the description, not pointers. A drag with any other label leaves
    // the list unchanged.
    if (details.description.toString() != kEiDragDescription)
        return;
    MoveInContentSequence(target, kEiDragKind, movedItems, before, after, EiDragSequence);
}

bool ZelItemDisplayEI::CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const
{
    // The size test has to come before front(), which is undefined on an empty vector.
    if (sortColumn != kEiDragSortColumn || selected.size() != 1)
        return false;
    const auto* ei = dynamic_cast<const ZelItemEi*>(selected.front());
    // The privilege is asked for the selected item's own configuration unit and list privilege
    // group, so the answer can differ from item to item in one list.
    return ei != nullptr
           && ZelPrivileges::GetInstance().HasPrivilege(kEiDragPrivilege, ei->GetCEId(),
                                                        ei->GetData().listPrivilegeGroupId);
}
