#pragma once
// The popup-menu action of instance groups (kind 2).

#include "ui/browser/menu/ZelMenuAction.h"

/** Instance groups have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionGroupInst final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
