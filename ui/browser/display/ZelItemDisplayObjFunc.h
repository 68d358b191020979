#pragma once
// The item display of function objects (kind 4).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows function objects; their popup menu is ZelMenuActionObjFunc's. */
class ZelItemDisplayObjFunc final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
