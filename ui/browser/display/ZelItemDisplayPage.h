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
};
