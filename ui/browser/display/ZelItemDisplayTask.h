#pragma once
// The item display of tasks (kind 12).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows tasks; their popup menu is ZelMenuActionTask's. */
class ZelItemDisplayTask final : public ZelItemDisplay
{
public:
    // Columns: name, identity code, realization, accepted state, assigner, receptor, the two wanted
    // dates, the obsolete flag and the id.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    /** Italic at height 12 for a task nobody has been given (receptor id 0); else the base font. */
    juce::Font GetCellFont(ZelItem* item, int column) const override;
    /** The shown columns, and three sort keys beyond them: 11 the order value (a value below 1
        sorts as itself, any other as 2147483647 minus it), 12 and 13 the two further sort ints. */
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;

    // Reassignment by dragging tasks from one user's list to another's
    /** "task_VyItemsList_<instance number>" in table mode when the first selected item is a task;
        else empty. */
    juce::String GetDragDescription(VyItemsList& list) const override;
    /** A task drag from another task list in table mode onto this one: CanAcceptTaskDrop with the
        first item of the current selection; the answer goes to the target's drop marker. */
    bool IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target) const override;
    /** Gives every moved task of another list to the target's user (SCAssignTask); a refusal of the
        server names the task in a message. When a task moved, both lists run their queries again. */
    void ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                      const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after) override;
    /** The first item of the current selection is a task, the lists differ, the target has a user
        other than the task's receptor and the user holds privilege 1009. */
    static bool CanAcceptTaskDrop(const VyItemsList& source, const VyItemsList& target);

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
