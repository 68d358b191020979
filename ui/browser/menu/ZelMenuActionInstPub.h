#pragma once
// The popup-menu action of publication instances (kind 3).

#include "ui/browser/menu/ZelMenuAction.h"

/** Publication instances have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionInstPub final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
