#pragma once
// The item display of users (kind 13).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows users; no popup-menu action. */
class ZelItemDisplayUser final : public ZelItemDisplay
{
public:
    // Columns: name and id.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
};
