#pragma once
// The item display of pages (kind 5).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows pages; their popup menu is ZelMenuActionPage's. */
class ZelItemDisplayPage final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;

    // Dragging and reordering
    /** "page_VyItemsList" in table mode when the first selected item is a page; else empty. */
    juce::String GetDragDescription(VyItemsList& list) const override;
    /** A reordering drag of pages inside the target list (AcceptReorderDrag). */
    bool IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target) const override;
    /** Sorted by "Zel number" (column 0), the first selected item a page (any count) and privilege
        35 for its configuration unit and list privilege group. */
    bool CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const override;
};
