#pragma once
// The item display of publication instances (kind 3).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows publication instances; their popup menu is ZelMenuActionInstPub's. */
class ZelItemDisplayInstPub final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
