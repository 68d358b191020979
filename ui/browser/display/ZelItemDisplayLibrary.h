#pragma once
// The item display of libraries (kind 8).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows libraries; their popup menu is ZelMenuActionLibrary's. */
class ZelItemDisplayLibrary final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
