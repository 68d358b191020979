#pragma once
// The popup-menu action of adverts (kind 9).

#include "ui/browser/menu/ZelMenuAction.h"

/** Adverts have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionPublicity final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
