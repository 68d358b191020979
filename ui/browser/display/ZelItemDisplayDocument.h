#pragma once
// The item display of documents (kind 7).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows documents; their popup menu is ZelMenuActionDocument's. */
class ZelItemDisplayDocument final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
