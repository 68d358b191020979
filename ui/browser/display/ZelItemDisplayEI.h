#pragma once
// The item display of editorial items (kind 6).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows editorial items; their popup menu is ZelMenuActionEI's. */
class ZelItemDisplayEI final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
