#pragma once
// The item display of publications (kind 1).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows publications; their popup menu is ZelMenuActionPublications's. */
class ZelItemDisplayPublication final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
