#pragma once
// The item display of pages (kind 5).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows pages; their popup menu is ZelMenuActionPage's. */
class ZelItemDisplayPage final : public ZelItemDisplay
{
public:
    // Fourteen columns; the stage column (9) is marked with the page's colour. The progress is 100%
    // in green once the page has reached its unit's final stage, else 0% in red, and a bar in the
    // colour of the stage shown.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    int GetColumnWidth(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    /** Opaque page colour in the stage column; no mark elsewhere. */
    juce::Colour GetCellMarkColour(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    /** Column id - 1; 0 for 0. */
    int ColumnIdToIndex(int columnId) const override;
    void PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const override;
    bool HasProgress() const override;
    /** The page-order move: with the user's consent, asks the server to put the moved pages (all
        pages, in the order given) between the neighbours of the drop line that are not among them,
        and applies the answer's update group. Nothing is asked or sent without such a neighbour. */
    void ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                      const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after) override;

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
