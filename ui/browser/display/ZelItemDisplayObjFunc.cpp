/*
 * Presents items of kind 4 as four columns with a progress bar, a popup menu and drag reordering
 * by contents sequence. The display methods cast the item first and fall back to an empty, equal
 * or default result when it is of another kind. A reorder depends on CanReorder for the sort
 * column, the single selection and the privilege, then on the drag label, which GetDragDescription
 * supplies and ItemsDropped tests before MoveInContentSequence does the move with
 * ObjFuncDragSequence as its source of sequence numbers.
 */
#include "ui/browser/display/ZelItemDisplayObjFunc.h"

#include <array>

#include "session/ZelPrivileges.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemObjFunc.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/menu/ZelMenuActionObjFunc.h"

int ZelItemDisplayObjFunc::GetColumnCount(int) const
{
    return 4;
}

juce::String ZelItemDisplayObjFunc::GetColumnTitle(int column, int) const
{
    // The last entry is the contents sequence; its index 3 is repeated in both switches, in
    // GetPreferredColumn and in kObjFuncDragSortColumn.
    static const std::array<juce::String, 4> titles{ItemDisplayWord(L"Name"), ItemDisplayWord(L"ID"),
                                                    ItemDisplayWord(L"Publication instance"),
                                                    ItemDisplayWord(L"ContentsSequence")};
    return ItemDisplayColumnTitle(titles, column);
}

int ZelItemDisplayObjFunc::GetColumnWidth(int column, int) const
{
    // The condition groups as (column is 0 or column is 2), so both text columns get 200 and the
    // id and sequence columns get 0.
    return column == 0 || column == 2 ? 200 : 0;
}

juce::String ZelItemDisplayObjFunc::GetCellText(ZelItem* item, int column) const
{
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(item);
    if (object == nullptr)
        return {};
    switch (column)
    {
    case 2: return ItemDisplayText(object->GetData().pubInstanceName);
    case 3: return juce::String(object->GetData().contentsSequence);
    // Columns 0 and 1 arrive here, as does any number outside the table.
    default: return ItemNameOrIdText(*object, column);
    }
}

int ZelItemDisplayObjFunc::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemObjFunc*>(a);
    const auto* second = dynamic_cast<const ZelItemObjFunc*>(b);
    // Items of different kinds count as equal instead of being read as the wrong type.
    if (first == nullptr || second == nullptr)
        return 0;
    switch (column)
    {
    case 2:
        return CompareItemTexts(first->GetData().pubInstanceName,
                                second->GetData().pubInstanceName);
    // Compared as numbers to keep 2 before 10; the drag relies on rows standing in true sequence
    // order.
    case 3: return CompareItemNumbers(first->GetData().contentsSequence, second->GetData().contentsSequence);
    default: return CompareItemNameOrId(*first, *second, column);
    }
}

const std::wstring* ZelItemDisplayObjFunc::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemObjFunc>(item, column);
}

const juce::Path& ZelItemDisplayObjFunc::GetIcon(ZelItem* item) const
{
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(item);
    // The icon depends on the item here: any nonzero iconFlag selects the alternative one. The
    // null test has to stay first, since a null or foreign item takes the ordinary icon below.
    if (object != nullptr && object->GetData().iconFlag != 0)
        return JuceIcons::GetInstance().GetObjFuncAltIcon();
    return JuceIcons::GetInstance().GetIcon(4);
}

void ZelItemDisplayObjFunc::PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const
{
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(item);
    // Neither the configuration unit nor the page stages can be read without the right type, so
    // nothing is painted.
    if (object == nullptr)
        return;
    PaintStageBar(object->GetCEId(), object->GetData().pageStages, g, x, y, width, height);
}

bool ZelItemDisplayObjFunc::HasProgress() const
{
    return true;
}

int ZelItemDisplayObjFunc::GetPreferredColumn() const
{
    // The contents sequence, the same column on which CanReorder insists.
    return 3;
}

void ZelItemDisplayObjFunc::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionObjFunc>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayObjFunc::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionObjFunc>();
}

void ZelItemDisplayObjFunc::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionObjFunc>(commandId, items, modifiers);
}

// Dragging and reordering

namespace {

constexpr int kObjFuncDragKind = 4;
// Has to equal the index of the contents sequence column. Under another sort the neighbours of the
// drop position would not be neighbours in the sequence.
constexpr int kObjFuncDragSortColumn = 3;
constexpr int kObjFuncDragPrivilege = 1116;
const char* const kObjFuncDragDescription = "objfunc_VyItemsList";
// Also accepted by the drop; no component of the system drags it.
const char* const kObjFuncTreeDragDescription = "objfunc_ZelItemsTreeView";

int ObjFuncDragSequence(const ZelItem& item)
{
    // Handed to MoveInContentSequence as a callback; an item of another kind yields 0 and does not
    // throw, because the cast is on a pointer.
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(&item);
    return object != nullptr ? object->GetData().contentsSequence : 0;
}

} // namespace

juce::String ZelItemDisplayObjFunc::GetDragDescription(VyItemsList& list) const
{
    return ItemDragDescription(list, kObjFuncDragDescription);
}

bool ZelItemDisplayObjFunc::IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details,
                                               VyItemsList& target) const
{
    return AcceptReorderDrag(details, target, kObjFuncDragKind, kObjFuncDragDescription);
}

void ZelItemDisplayObjFunc::ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                                         const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after)
{
    // Held in a local because the text is compared twice; either of the two labels lets the move
    // go ahead.
    const juce::String description = details.description.toString();
    if (description != kObjFuncDragDescription && description != kObjFuncTreeDragDescription)
        return;
    MoveInContentSequence(target, kObjFuncDragKind, movedItems, before, after, ObjFuncDragSequence);
}

bool ZelItemDisplayObjFunc::CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const
{
    // Exactly one item may be selected. The test also protects front() below, which needs a vector
    // that is not empty.
    if (sortColumn != kObjFuncDragSortColumn || selected.size() != 1)
        return false;
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(selected.front());
    // Asked last, once the item's type is known, because the privilege depends on that item's
    // configuration unit and list privilege group.
    return object != nullptr
           && ZelPrivileges::GetInstance().HasPrivilege(kObjFuncDragPrivilege, object->GetCEId(),
                                                        object->GetData().listPrivilegeGroupId);
}
