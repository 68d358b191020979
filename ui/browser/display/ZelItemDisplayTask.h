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
    const juce::Path& GetIcon(ZelItem* item) const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
