#pragma once
// The popup-menu action of publications (kind 1).

#include "ui/browser/menu/ZelMenuAction.h"

/** Publications have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionPublications final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
