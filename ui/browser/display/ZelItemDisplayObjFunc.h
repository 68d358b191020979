#pragma once
// The item display of function objects (kind 4).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows function objects; their popup menu is ZelMenuActionObjFunc's. */
class ZelItemDisplayObjFunc final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;

    // Dragging and reordering
    /** "objfunc_VyItemsList" in table mode with a selection; else empty. */
    juce::String GetDragDescription(VyItemsList& list) const override;
    /** A reordering drag of function objects inside the target list (AcceptReorderDrag). */
    bool IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target) const override;
    /** The content-sequence move (MoveInContentSequence) of an "objfunc_VyItemsList" or
        "objfunc_ZelItemsTreeView" drag. */
    void ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                      const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after) override;
    /** Sorted by "ContentsSequence" (column 3), exactly one function object selected and privilege
        1116 for its configuration unit and list privilege group. */
    bool CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const override;
};
