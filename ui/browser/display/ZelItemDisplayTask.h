#pragma once
// The item display of tasks (kind 12).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows tasks; their popup menu is ZelMenuActionTask's. */
class ZelItemDisplayTask final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
