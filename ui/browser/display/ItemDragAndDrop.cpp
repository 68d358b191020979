/*
 * Covers a reordering drag from start to finish. ItemDragDescription supplies the text that marks
 * the drag, AcceptReorderDrag compares that text and the source while hovering, and
 * MoveInContentSequence sends the move to the server. The new order reaches the items through the
 * returned update group, not by a local change.
 */
#include "ui/browser/display/ItemDragAndDrop.h"

#include "session/ZelServerCall.h"
#include "soap/Commands/SCModifyContentSequence.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/browser/list/VyItemsList.h"

juce::String ItemDragDescription(const VyItemsList& list, const juce::String& description, int firstKind)
{
    if (list.GetDisplayMode() != 0)
        return {};
    std::vector<ZelItem*> selected;
    list.GetSelectedItems(selected);
    if (selected.empty())
        return {};
    // Only the first selected item is tested; a firstKind of 0 admits any kind.
    if (firstKind != 0 && selected.front()->GetKind() != firstKind)
        return {};
    return description;
}

bool AcceptReorderDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target, int kind,
                       const juce::String& description)
{
    if (target.GetDisplayMode() != 0 || details.description.toString() != description)
        return false;
    juce::Component* source = details.sourceComponent.get();
    // The drag must come from the target's own view, so a list showing the same kind elsewhere is
    // refused.
    if (source == nullptr || source != target.GetView())
        return false;
    const auto* table = dynamic_cast<juce::TableListBox*>(source);
    const auto* sourceList = table != nullptr ? dynamic_cast<VyItemsList*>(table->getModel()) : nullptr;
    if (sourceList == nullptr || sourceList->GetItemKind() != kind || !sourceList->CanReorderSelection())
        return false;
    target.SetDropMarker(true, true);
    return true;
}

namespace {

// Absent or of the kind.
bool IsNeighbourOfKind(const ZelItem* neighbour, int kind)
{
    return neighbour == nullptr || neighbour->GetKind() == kind;
}

// The id whose place the moved item takes; at least one neighbour is there.
int ContentSequenceReference(const ZelItem& moved, const ZelItem* before, const ZelItem* after, bool forwards,
                             ItemContentsSequence contentsSequence)
{
    if (before == nullptr)
        return after->GetId();
    if (after == nullptr)
        return before->GetId();
    // Sorted forwards, moving sequence 2 between 4 and 5 gives 2 < 4, so it takes the place of 4;
    // moving 5 between 1 and 2 takes the place of 2. Sorted backwards the neighbours swap roles:
    // moving 2 between 5 and 4 again yields 4.
    const bool movedBelowBefore = contentsSequence(moved) < contentsSequence(*before);
    if (forwards)
        return movedBelowBefore ? before->GetId() : after->GetId();
    return movedBelowBefore ? after->GetId() : before->GetId();
}

} // namespace

void MoveInContentSequence(VyItemsList& target, int kind, const std::vector<ZelItem*>& moved, ZelItem* before,
                           ZelItem* after, ItemContentsSequence contentsSequence)
{
    if (moved.size() != 1 || moved.front() == nullptr || moved.front()->GetKind() != kind)
        return;
    // At either end of the list one neighbour is null, which is fine; with both null there is no
    // place to refer to.
    if ((before == nullptr && after == nullptr) || !IsNeighbourOfKind(before, kind) || !IsNeighbourOfKind(after, kind))
        return;
    const ZelItem& item = *moved.front();
    const int movedId = item.GetId();
    // Dropped next to itself, the item would not move, so no server call is made.
    if ((before != nullptr && before->GetId() == movedId) || (after != nullptr && after->GetId() == movedId))
        return;
    const int reference = ContentSequenceReference(item, before, after, target.IsSortedForwards(), contentsSequence);
    {
        ZelServerCall call;
        SCModifyContentSequence command;
        command.SetIntParam0(item.GetKind());
        command.SetIntParam1(movedId);
        command.SetIntParam2(reference);
        if (call.Execute(command) && !command.HasError())
            ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
    }
    // Reached after a failed call too. It uses the id copied earlier, so item is not touched once
    // the update has been applied.
    target.SelectItemById(movedId);
}
