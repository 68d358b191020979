#pragma once
// The item display of libraries (kind 8).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows libraries; their popup menu is ZelMenuActionLibrary's. */
class ZelItemDisplayLibrary final : public ZelItemDisplay
{
public:
    // Columns: name, id, version and the name of the user who has it checked out.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    /** 165 for the name, 185 for the fourth column. */
    int GetColumnWidth(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
