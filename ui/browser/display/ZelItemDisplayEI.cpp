#include "ui/browser/display/ZelItemDisplayEI.h"

#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/menu/ZelMenuActionEI.h"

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
constexpr int kEiDragSortColumn = 10;
constexpr int kEiDragPrivilege = 1116;
const char* const kEiDragDescription = "ei_VyItemsList";

int EiDragSequence(const ZelItem& item)
{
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
    if (details.description.toString() != kEiDragDescription)
        return;
    MoveInContentSequence(target, kEiDragKind, movedItems, before, after, EiDragSequence);
}

bool ZelItemDisplayEI::CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const
{
    if (sortColumn != kEiDragSortColumn || selected.size() != 1)
        return false;
    const auto* ei = dynamic_cast<const ZelItemEi*>(selected.front());
    return ei != nullptr
           && ZelPrivileges::GetInstance().HasPrivilege(kEiDragPrivilege, ei->GetCEId(),
                                                        ei->GetData().listPrivilegeGroupId);
}
