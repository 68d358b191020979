#pragma once
// The item display of publications (kind 1).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows publications; their popup menu is ZelMenuActionPublications's. */
class ZelItemDisplayPublication final : public ZelItemDisplay
{
public:
    // Columns: name and id.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
