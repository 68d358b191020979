#pragma once
// The item display of instance groups (kind 2).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows instance groups; their popup menu is ZelMenuActionGroupInst's. */
class ZelItemDisplayInstGroup final : public ZelItemDisplay
{
public:
    // Columns: name, start and end dates, stage id, template flag and id. The dates are shown as
    // day-month-year from either of the server's forms but compare as year-month-day only: a
    // day/month/year text compares as time 0.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    /** The start date. */
    int GetPreferredColumn() const override;
    bool GetPreferredColumnFlag() const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
