#pragma once
// The item display of instance groups (kind 2).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows instance groups; their popup menu is ZelMenuActionGroupInst's. */
class ZelItemDisplayInstGroup final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
