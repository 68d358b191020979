#pragma once
// The item display of editorial items (kind 6).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows editorial items; their popup menu is ZelMenuActionEI's. An editorial item is reordered
    inside its list by dragging it while the list is sorted by its contents sequence. */
class ZelItemDisplayEI final : public ZelItemDisplay
{
public:
    // Columns: name, type, stage (marked with the item's colour), publication instance, the two
    // check-out users, last check-in date, creator, creation date, id, contents sequence and the
    // page number in the host document.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    juce::Colour GetCellMarkColour(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    /** The contents sequence. */
    int GetPreferredColumn() const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;

    // Dragging and reordering
    /** "ei_VyItemsList" in table mode with a selection; else empty. */
    juce::String GetDragDescription(VyItemsList& list) const override;
    /** A reordering drag of editorial items inside the target list (AcceptReorderDrag). */
    bool IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target) const override;
    /** The content-sequence move of an "ei_VyItemsList" drag (MoveInContentSequence). */
    void ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                      const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after) override;
    /** Sorted by "Contents sequence" (column 10), exactly one editorial item selected and privilege
        1116 for its configuration unit and list privilege group. */
    bool CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const override;
};
