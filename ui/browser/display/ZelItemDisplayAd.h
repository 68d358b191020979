#pragma once
// The item display of adverts (kind 9).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows adverts; their popup menu is ZelMenuActionPublicity's. */
class ZelItemDisplayAd final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
