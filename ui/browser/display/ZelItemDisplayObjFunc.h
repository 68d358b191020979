#pragma once
// The item display of function objects (kind 4).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows function objects; their popup menu is ZelMenuActionObjFunc's. */
class ZelItemDisplayObjFunc final : public ZelItemDisplay
{
public:
    // Columns: name, id, publication instance and contents sequence; the alternative icon when the
    // object's icon flag is set; the progress is the stage-distribution bar of the object's pages.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    int GetColumnWidth(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    void PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const override;
    bool HasProgress() const override;
    /** The contents sequence. */
    int GetPreferredColumn() const override;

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
