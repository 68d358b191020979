#include "ui/browser/display/ZelItemDisplayObjFunc.h"

#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemObjFunc.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/menu/ZelMenuActionObjFunc.h"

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
constexpr int kObjFuncDragSortColumn = 3;
constexpr int kObjFuncDragPrivilege = 1116;
const char* const kObjFuncDragDescription = "objfunc_VyItemsList";
// Also accepted by the drop; no component of the system drags it.
const char* const kObjFuncTreeDragDescription = "objfunc_ZelItemsTreeView";

int ObjFuncDragSequence(const ZelItem& item)
{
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
    const juce::String description = details.description.toString();
    if (description != kObjFuncDragDescription && description != kObjFuncTreeDragDescription)
        return;
    MoveInContentSequence(target, kObjFuncDragKind, movedItems, before, after, ObjFuncDragSequence);
}

bool ZelItemDisplayObjFunc::CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const
{
    if (sortColumn != kObjFuncDragSortColumn || selected.size() != 1)
        return false;
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(selected.front());
    return object != nullptr
           && ZelPrivileges::GetInstance().HasPrivilege(kObjFuncDragPrivilege, object->GetCEId(),
                                                        object->GetData().listPrivilegeGroupId);
}
